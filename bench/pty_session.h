#pragma once
// One program started in a pseudo-terminal of its own, driven from the master side, and the
// kernel's accounts of it under /proc: processor time and wake-ups, write calls and bytes
// written, peak resident memory.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/cycle_screen.h"
#include "support/reference/terminal_emulator.h"
#include "support/system/process_figures.h"
#include "support/system/pseudo_terminal.h"

namespace brindlex::bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testing::TerminalEmulator;

class PtySession {
 public:
  // Starts `path` with TERM (`term`) and a UTF-8 locale set, in a new 80 by 25 pseudo-terminal
  // that is its controlling terminal; with `ignoreHangUp`, with SIGHUP ignored as under nohup.
  explicit PtySession(const std::string& path, bool ignoreHangUp = false,
                      const std::string& term = "xterm-256color")
      : pty_(ScreenWidth, ScreenHeight),
        screen_(TerminalEmulator::Lenient(ScreenWidth, ScreenHeight)) {
    testing::StartOptions options;
    options.environment = {"TERM=" + term, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    options.hangUpIgnored = ignoreHangUp;
    started_ = Clock::now();
    pid_ = testing::StartOnTerminal(pty_, {path}, options);
    if (pid_ < 0) throw std::runtime_error("cannot start " + path + " on a pseudo-terminal");
    master_ = pty_.Master();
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
  }

  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }
  const TerminalEmulator& Screen() const { return screen_; }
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

  // Sends `bytes` as a terminal sends a paste: as fast as the program takes them, reading what
  // it draws meanwhile so that neither side waits for the other. `after` is called once
  // `afterBytes` have gone, if the paste gets that far. Returns how many bytes went before the
  // program ended (all of them when it did not).
  template <class Then>
  std::size_t Paste(std::string_view bytes, std::size_t afterBytes, Then after) {
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    std::size_t sent = 0;
    bool called = false;
    while (sent < bytes.size() && !ended_ && !Reap()) {
      if (!called && sent >= afterBytes) {
        called = true;
        after();
      }
      pollfd ready{master_, POLLIN | POLLOUT, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      if ((ready.revents & POLLIN) != 0) ReadOnce(0);
      if ((ready.revents & POLLOUT) == 0) continue;
      const ssize_t count = write(master_, bytes.data() + sent, bytes.size() - sent);
      if (count > 0) sent += static_cast<std::size_t>(count);
      if (count < 0 && errno != EAGAIN && errno != EINTR) break;
    }
    fcntl(master_, F_SETFL, flags);
    return sent;
  }

  // The terminal goes away: the master side is closed, and the kernel hangs up the program's
  // terminal.
  void CloseTerminal() {
    pty_.CloseMaster();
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

  testing::PseudoTerminal pty_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  bool ended_ = false;
  Clock::time_point started_;
  Clock::time_point lastRead_;
  std::size_t received_ = 0;
  TerminalEmulator screen_;
};

// The kernel's accounts of a process.
using testing::PeakResidentKiB;
using testing::ProcessorSample;
using testing::ReadWriteCounts;
using testing::SampleProcessor;
using testing::WriteCounts;

}  // namespace brindlex::bench
