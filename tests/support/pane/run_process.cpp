#include "support/pane/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/system/process_probe.h"

extern char** environ;

namespace brindlex::testing {
namespace {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) result.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    // Comparing with the "=" included keeps a change to PATH from also removing an entry such as
    // PATHEXT=x.
    std::erase_if(result, [&](const std::string& entry) {
      return entry.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (change.find('=') != std::string::npos) result.push_back(change);
  }
  return result;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive the result and stay
// unmodified. The closing null is what exec needs to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both pipes until both are closed or the deadline passes.
bool Collect(int outputFd, int errorFd, ProcessResult& result,
             std::chrono::steady_clock::time_point deadline) {
  pollfd pipes[2] = {{outputFd, POLLIN, 0}, {errorFd, POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Waiting on both pipes at once keeps the child from blocking on one full pipe while the other
    // is being read.
    const int ready = poll(pipes, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    for (int index = 0; index < 2; ++index) {
      if (pipes[index].fd < 0 || pipes[index].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = read(pipes[index].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[index]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        pipes[index].fd = -1;
        --open;
      }
    }
  }
  return true;
}

// Starts the child with posix_spawn, which shares the parent's memory until the program is
// loaded (vfork's way) instead of copying its page tables, as fork does: tests call tmux through
// here many times a second, and a sanitized test program's page tables are large. Returns -1
// when the program cannot be started.
pid_t Spawn(std::vector<char*>& argv, std::vector<char*>& envp, const ProcessOptions& options,
            FILE* inputFile, int outputFd, int errorFd) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    throw std::runtime_error("RunProcess: no spawn");
  }
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    throw std::runtime_error("RunProcess: no spawn");
  }
  // As after fork and exec, the child keeps the signal mask and the signals ignored; it gets a
  // session of its own when asked.
  short flags = 0;
  if (options.newSession) flags |= POSIX_SPAWN_SETSID;
  int failed = posix_spawnattr_setflags(&attributes, flags);
  if (options.inputClosed) {
    failed |= posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
  } else if (inputFile != nullptr) {
    failed |= posix_spawn_file_actions_adddup2(&actions, fileno(inputFile), STDIN_FILENO);
  } else {
    failed |= posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  failed |= posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  failed |= posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  pid_t child = -1;
  if (failed == 0 &&
      posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
    child = -1;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("RunProcess: no spawn");
  return child;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& command, const ProcessOptions& options) {
  std::vector<std::string> arguments = command;
  std::vector<std::string> environment = EnvironmentWith(options.environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  int output[2];
  int errors[2];
  if (pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) {
    throw std::runtime_error("RunProcess: no pipe");
  }
  // The input waits in an unlinked file, so the child reads it at its own pace.
  FILE* inputFile = nullptr;
  if (options.input) {
    inputFile = std::tmpfile();
    if (inputFile == nullptr ||
        std::fwrite(options.input->data(), 1, options.input->size(), inputFile) !=
            options.input->size() ||
        std::fflush(inputFile) != 0) {
      throw std::runtime_error("RunProcess: no file for the input");
    }
    std::rewind(inputFile);
  }
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  const pid_t child = Spawn(argv, envp, options, inputFile, output[1], errors[1]);
  close(output[1]);
  close(errors[1]);
  if (inputFile != nullptr) std::fclose(inputFile);
  ProcessResult result;
  if (child < 0) {
    // Nothing was started (no such program, or not runnable): as a shell reports it.
    close(output[0]);
    close(errors[0]);
    result.status = 127;
    return result;
  }
  result.timedOut = !Collect(output[0], errors[0], result, deadline);
  if (result.timedOut) kill(child, SIGKILL);
  close(output[0]);
  close(errors[0]);
  int waitStatus = 0;
  while (waitpid(child, &waitStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timedOut = true;
      kill(child, SIGKILL);
      waitpid(child, &waitStatus, 0);
      break;
    }
    usleep(2000);
  }
  result.status = ShellStatus(waitStatus);
  return result;
}

}  // namespace brindlex::testing
