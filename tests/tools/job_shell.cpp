// A shell's job control in miniature, for tests of stopping and continuing a program:
//
//   job_shell [--hands-off] <folder> <command> [arguments...]
//
// Runs the command as the terminal's foreground job in a process group of its own (so that a
// stop signal really stops it) and writes its pid to <folder>/job-pid. Each time the job stops
// (the n-th time), the job shell takes the terminal back, writes the number of the signal that
// stopped it to <folder>/signal-<n> and the terminal's settings as `stty -g` shows them to
// <folder>/stopped-<n>, and waits for the file <folder>/continue-<n>. Then it draws over the
// screen as a shell would and continues the job: in front, the terminal given back to it, as
// `fg` does; or in the background, as `bg` does, when that file says "bg". Then it writes
// <folder>/continued-<n>. It ends as the job ended: the same status, or the same signal.
//
// With --hands-off it leaves the stops to whoever sends them, as a supervisor does: the job
// keeps the terminal, and the shell only waits for its end.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string folder;
int tty = -1;

void WriteFileWhole(const std::string& name, const std::string& contents) {
  const std::string path = folder + "/" + name;
  if (FILE* file = std::fopen((path + ".part").c_str(), "w")) {
    std::fputs(contents.c_str(), file);
    std::fclose(file);
    std::rename((path + ".part").c_str(), path.c_str());
  }
}

void RecordSettings(const std::string& name) {
  const std::string path = folder + "/" + name;
  const std::string command =
      "stty -g >'" + path + ".part' && mv '" + path + ".part' '" + path + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "job_shell: stty failed\n");
}

void AwaitFile(const std::string& name) {
  const std::string path = folder + "/" + name;
  struct stat status {};
  while (stat(path.c_str(), &status) != 0) usleep(10000);
}

std::string ReadFileWhole(const std::string& name) {
  std::ifstream file(folder + "/" + name);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Draw(const char* text) {
  const std::string bytes = text;
  if (write(tty, bytes.data(), bytes.size()) < 0) std::perror("job_shell: write");
}

[[noreturn]] void EndAs(int waitStatus) {
  tcsetpgrp(tty, getpgrp());
  if (WIFSIGNALED(waitStatus)) {
    signal(WTERMSIG(waitStatus), SIG_DFL);
    raise(WTERMSIG(waitStatus));
  }
  std::exit(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 1);
}

}  // namespace

int main(int argc, char** argv) {
  const bool handsOff = argc > 1 && std::strcmp(argv[1], "--hands-off") == 0;
  if (handsOff) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: job_shell [--hands-off] <folder> <command> [arguments...]\n");
    return 2;
  }
  folder = argv[1];
  tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) {
    std::perror("job_shell: /dev/tty");
    return 1;
  }
  // A shell in the background may still hand the terminal on.
  signal(SIGTTOU, SIG_IGN);

  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(tty, getpgrp());
    // As a shell starts its jobs: the stops at their default action, whatever the shell was
    // started with (tmux starts its panes with SIGTTIN and SIGTTOU ignored).
    for (const int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) signal(stop, SIG_DFL);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(tty, job);
  WriteFileWhole("job-pid", std::to_string(job));
  if (handsOff) {
    int waitStatus = 0;
    while (waitpid(job, &waitStatus, 0) < 0) {
    }
    EndAs(waitStatus);
  }

  for (int stops = 1;; ++stops) {
    int waitStatus = 0;
    while (waitpid(job, &waitStatus, WUNTRACED) < 0) {
    }
    if (!WIFSTOPPED(waitStatus)) EndAs(waitStatus);
    tcsetpgrp(tty, getpgrp());
    WriteFileWhole("signal-" + std::to_string(stops), std::to_string(WSTOPSIG(waitStatus)));
    RecordSettings("stopped-" + std::to_string(stops));
    AwaitFile("continue-" + std::to_string(stops));
    const bool background = ReadFileWhole("continue-" + std::to_string(stops)) == "bg";
    Draw(background ? "\r\n[1]+  Stopped\r\n\x1b[1;7m$ bg\r\n"
                    : "\r\n[1]+  Stopped\r\n\x1b[1;7m$ fg\r\n");
    if (!background) tcsetpgrp(tty, job);
    kill(-job, SIGCONT);
    WriteFileWhole("continued-" + std::to_string(stops), "");
  }
}
