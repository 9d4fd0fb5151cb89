#pragma once
// One program started in a pseudo-terminal of its own, driven from the master side, and the
// kernel's accounts of it under /proc: processor time and wake-ups, write calls and bytes
// written, peak resident memory.

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/cycle_screen.h"
#include "bench/screen_mirror.h"

namespace brindlex::bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class PtySession {
 public:
  // Starts `path` with TERM (`term`) and a UTF-8 locale set, in a new 80 by 25 pseudo-terminal
  // that is its controlling terminal; with `ignoreHangUp`, with SIGHUP ignored as under nohup.
  explicit PtySession(const std::string& path, bool ignoreHangUp = false,
                      const std::string& term = "xterm-256color")
      : screen_(ScreenWidth, ScreenHeight) {
    winsize size{};
    size.ws_row = ScreenHeight;
    size.ws_col = ScreenWidth;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      setenv("TERM", term.c_str(), 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      if (ignoreHangUp) signal(SIGHUP, SIG_IGN);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Ends the program if it still runs (SIGTERM, then SIGKILL), reading what it sends meanwhile
  // so that it is never stuck on a full terminal.
  ~PtySession() {
    if (!reaped_) {
      kill(pid_, SIGTERM);
      const Clock::time_point limit = Clock::now() + milliseconds(1000);
      while (!Reap() && Clock::now() < limit) ReadOnce(10);
      if (!reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    if (master_ >= 0) close(master_);
  }

  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }
  const ScreenMirror& Screen() const { return screen_; }
  std::size_t BytesReceived() const { return received_; }
  bool Ended() const { return ended_; }

  void Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t count = write(master_, bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) throw std::runtime_error("cannot write to the terminal");
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  // The terminal goes away: the master side is closed, and the kernel hangs up the program's
  // terminal.
  void CloseTerminal() {
    close(master_);
    master_ = -1;
  }

  // Polls every `interval` until the program has ended, reaping it; its wait status, or nothing
  // when `limit` passes first.
  std::optional<int> WaitForEnd(milliseconds limit, std::chrono::microseconds interval) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (!Reap()) {
      if (Clock::now() >= deadline) return std::nullopt;
      const timespec pause{0, static_cast<long>(interval.count()) * 1000};
      nanosleep(&pause, nullptr);
    }
    return status_;
  }

  // Reads until `done(Screen())` holds and returns the time of the read that made it so;
  // nothing when `limit` passes first or the program has gone.
  template <class Predicate>
  std::optional<Clock::time_point> WaitFor(Predicate done, milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (!done(screen_)) {
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
      if (left.count() < 0 || ended_) return std::nullopt;
      ReadOnce(static_cast<int>(left.count()) + 1);
    }
    return lastRead_;
  }

  // Reads whatever arrives during `duration`; returns how many bytes that was.
  std::size_t Pump(milliseconds duration) {
    const std::size_t before = received_;
    const Clock::time_point end = Clock::now() + duration;
    for (Clock::time_point now = Clock::now(); now < end && !ended_; now = Clock::now()) {
      ReadOnce(static_cast<int>(std::chrono::duration_cast<milliseconds>(end - now).count()) + 1);
    }
    return received_ - before;
  }

  // Reads until nothing has arrived for `quiet`, or `limit` has passed.
  void Settle(milliseconds quiet, milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end && !ended_) {
      if (Pump(quiet) == 0) return;
    }
  }

 private:
  // Waits up to `timeout` ms for output and takes one read of it.
  void ReadOnce(int timeout) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeout) <= 0) return;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    lastRead_ = Clock::now();
    if (count > 0) {
      received_ += static_cast<std::size_t>(count);
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
    } else if (count == 0 || errno != EINTR) {
      ended_ = true;  // EIO: the program and everything it started has let go of the terminal
    }
  }

  bool Reap() {
    if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  bool ended_ = false;
  Clock::time_point started_;
  Clock::time_point lastRead_;
  std::size_t received_ = 0;
  ScreenMirror screen_;
};

// ---------------------------------------------------------------------------------------------
// The kernel's accounts of a process.

// The numbers of one line of a /proc file after `label`, e.g. "wchar:".
inline std::uint64_t ProcField(const std::string& path, std::string_view label) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(label, 0) == 0) return std::stoull(line.substr(label.size()));
  }
  throw std::runtime_error("no " + std::string(label) + " in " + path);
}

inline std::vector<std::string> TaskFolders(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::vector<std::string> folders;
  if (DIR* folder = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] != '.') folders.push_back(tasks + "/" + entry->d_name);
    }
    closedir(folder);
  }
  return folders;
}

struct ProcessorSample {
  std::uint64_t nanoseconds = 0;  // on a processor, all threads
  std::uint64_t wakeups = 0;      // times put on a processor, all threads
};

// From schedstat (nanoseconds) where the kernel keeps it, else from stat (clock ticks) and
// the context switch counts.
inline ProcessorSample SampleProcessor(pid_t pid) {
  ProcessorSample sample;
  for (const std::string& task : TaskFolders(pid)) {
    std::ifstream schedstat(task + "/schedstat");
    std::uint64_t onProcessor = 0, waiting = 0, slices = 0;
    if (schedstat >> onProcessor >> waiting >> slices) {
      sample.nanoseconds += onProcessor;
      sample.wakeups += slices;
      continue;
    }
    std::ifstream stat(task + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    std::uint64_t user = 0, system = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
      if (index == 14) user = std::stoull(field);
      if (index == 15) system = std::stoull(field);
    }
    sample.nanoseconds += (user + system) * 1'000'000'000 / sysconf(_SC_CLK_TCK);
    sample.wakeups += ProcField(task + "/status", "voluntary_ctxt_switches:") +
                      ProcField(task + "/status", "nonvoluntary_ctxt_switches:");
  }
  return sample;
}

struct WriteCounts {
  std::uint64_t bytes = 0;  // passed to write calls, to any file
  std::uint64_t calls = 0;  // write system calls
};

inline WriteCounts ReadWriteCounts(pid_t pid) {
  const std::string io = "/proc/" + std::to_string(pid) + "/io";
  return {ProcField(io, "wchar:"), ProcField(io, "syscw:")};
}

inline std::uint64_t PeakResidentKiB(pid_t pid) {
  return ProcField("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
}

}  // namespace brindlex::bench
