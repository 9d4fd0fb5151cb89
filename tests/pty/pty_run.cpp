// pty_run WIDTH HEIGHT COMMAND [ARGUMENT...]: runs COMMAND on a new pseudo-terminal of that
// size, as its controlling terminal, its standard input and its standard error; copies what is
// drawn on the terminal to standard output and exits with the command's status (128 + n when
// signal n ended it). Nothing is ever written to the terminal's input: the command sees no keys
// but its own.
//
// It gives a program that needs a console of its own (a Windows program under wine) one where
// the test runner only offers pipes. wine makes the console from the terminal on standard input
// and takes its size from the one on standard error; standard output stays the wrapper's, so
// that the runner reads the program's text as written, not as a console draws it. A host
// program, built by the host's compiler also in a cross build.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/system/pseudo_terminal.h"

namespace {

// After the command has ended, output still on its way is copied until this much silence.
constexpr int DrainMilliseconds = 300;

void CopyOut(const char* bytes, ssize_t length) {
  while (length > 0) {
    const ssize_t written = write(STDOUT_FILENO, bytes, static_cast<size_t>(length));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= written;
  }
}

// Copies one chunk; false once the terminal has no writer left (or fails).
bool CopyChunk(int master, int timeoutMilliseconds) {
  pollfd watched{master, POLLIN, 0};
  const int ready = poll(&watched, 1, timeoutMilliseconds);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[4096];
  const ssize_t count = read(master, buffer, sizeof buffer);
  if (count < 0 && errno == EINTR) return true;
  if (count <= 0) return false;
  CopyOut(buffer, count);
  return true;
}

int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pty_run WIDTH HEIGHT COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "pty_run: no pseudo-terminal of %s by %s\n", argv[1], argv[2]);
    return 2;
  }
  brindlex::testing::PseudoTerminal pty(width, height);
  if (!pty.Opened()) {
    std::perror("pty_run: no pseudo-terminal");
    return 2;
  }
  brindlex::testing::StartOptions options;
  options.outputOnTerminal = false;
  const pid_t child = brindlex::testing::StartOnTerminal(
      pty, std::vector<std::string>(argv + 3, argv + argc), options);
  if (child < 0) {
    std::perror("pty_run: fork");
    return 2;
  }
  const int master = pty.Master();
  int status = 0;
  for (;;) {
    if (!CopyChunk(master, 100)) break;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) {
      // Helpers that the command started may keep the terminal open: copy what is on its way,
      // then stop at the first silence.
      pollfd watched{master, POLLIN, 0};
      while (poll(&watched, 1, DrainMilliseconds) > 0 && CopyChunk(master, 0)) {
      }
      return StatusOf(status);
    }
  }
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return StatusOf(status);
}
