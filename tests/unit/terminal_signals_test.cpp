// Taking over a terminal and giving it back, on a pseudo-terminal of the test's own. A take-over
// either succeeds as a whole or leaves nothing of itself behind; the terminal is given back once,
// with the leave bytes first, however many endings ask for it. The cases that succeed run in a
// child process, since a successful take-over lasts to the end of its process.

#include "posix/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "posix/posix_terminal.h"
#include "posix/raw_mode.h"
#include "support/system/pseudo_terminal.h"
#include "support/system/signal_defaults.h"

namespace brindlex {
namespace {

using testing::PseudoTerminal;

// Every signal that a take-over may give a handler: all but the two that cannot be caught and
// the ones the C library keeps for itself (between the classic signals and SIGRTMIN).
std::vector<int> CatchableSignals() {
  std::vector<int> signals;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP) continue;
#ifdef SIGRTMIN
    if (signal > SIGSYS && signal < SIGRTMIN) continue;
#endif
    signals.push_back(signal);
  }
  return signals;
}

const std::string Leave = "<leave>";

// Leave bytes of `size` in an order that shows a byte lost or moved.
std::string LeaveOfSize(std::size_t size) {
  std::string leave;
  for (std::size_t index = 0; index < size; ++index) leave += static_cast<char>('a' + index % 26);
  return leave;
}

// What the process has that a take-over changes: dispositions, alternate stack, descriptors.
struct ProcessState {
  std::vector<void (*)(int)> handlers;
  void* stack = nullptr;
  int stackFlags = 0;
  std::vector<int> descriptors;
};

ProcessState StateNow() {
  ProcessState state;
  for (const int signal : CatchableSignals()) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    state.handlers.push_back(action.sa_handler);
  }
  stack_t stack{};
  sigaltstack(nullptr, &stack);
  state.stack = stack.ss_sp;
  state.stackFlags = stack.ss_flags;
  for (int fd = 0; fd < 1024; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) state.descriptors.push_back(fd);
  }
  return state;
}

// A pseudo-terminal pair; the program's side is its terminal, the test reads what it was sent
// from the master side.
struct Pty {
  PseudoTerminal pair;
  const int master = pair.Master();
  const int terminal = pair.Terminal();

  termios Settings() const {
    termios settings{};
    tcgetattr(terminal, &settings);
    return settings;
  }

  // Everything sent so far (the child has ended or given the terminal back).
  std::string Sent() const {
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    std::string sent;
    char buffer[256];
    ssize_t count;
    while ((count = read(master, buffer, sizeof buffer)) > 0) sent.append(buffer, count);
    fcntl(master, F_SETFL, flags);
    return sent;
  }
};

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Runs `body` in a child process and returns its wait status. The body's exit status is the
// number of the first check that failed, 0 when all held; the child leaves by exit(), so that
// its exit hooks run, and a crash leaves no core file.
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// SIGINT is the break request: the terminal stays the program's, the edge's flag is raised once
// per signal for ReadKeys to take, and the wait wakes.
TEST(TakeOverTerminalTest, InterruptRaisesTheBreakOnceAndWakesTheWait) {
  Pty pty;
  ASSERT_GE(pty.terminal, 0);
  const termios found = pty.Settings();
  const termios program = RawModeOf(found);
  const int status = InChild([&] {
    if (!TakeOverTerminal(pty.terminal, found, program, Leave)) return 1;
    if (TakeInterrupt()) return 2;
    raise(SIGINT);
    if (!SameSettings(pty.Settings(), program)) return 3;
    if (!TakeInterrupt()) return 4;
    if (TakeInterrupt()) return 5;
    pollfd wake{WakeDescriptor(), POLLIN, 0};
    if (poll(&wake, 1, 0) != 1) return 6;
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A take-over that fails says what failed and leaves nothing of itself behind: the signal
// dispositions, the alternate stack and the open descriptors are as before.
TEST(TakeOverTerminalTest, FailingHalfWaySaysWhatFailedAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    bool descriptorsLeft;  // false: the limit on open descriptors is reached
    bool inputClosed;      // standard input closed: descriptor 0 is the first free one
    std::string leave;
    const char* failure;
  };
  const Case cases[] = {
      // Not a terminal: the settings cannot be set, after the pipe is open and the handlers in.
      {"not a terminal", true, false, Leave, "cannot set the settings of the terminal: "},
      // The same, started with standard input closed: the wake-up pipe gets descriptor 0, which
      // is closed again like any other.
      {"not a terminal, standard input closed", true, true, Leave,
       "cannot set the settings of the terminal: "},
      // No descriptor for the wake-up pipe (ulimit -n).
      {"no descriptors", false, false, Leave, "cannot make the wake-up pipe: Too many open files"},
      // More leave bytes than there is room for: the first thing to fail.
      {"leave too long", true, false, LeaveOfSize(MaxLeaveBytes + 1),
       "cannot keep the bytes that end the program's screen: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int input = c.inputClosed ? dup(0) : -1;
    if (c.inputClosed) {
      ASSERT_GE(input, 0);
      ASSERT_EQ(close(0), 0);
    }
    const termios found{};
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const ProcessState before = StateNow();
    if (!c.descriptorsLeft) {
      // Descriptors are taken lowest first: below the first free one, none is left.
      int firstFree = 0;
      while (std::find(before.descriptors.begin(), before.descriptors.end(), firstFree) !=
             before.descriptors.end()) {
        ++firstFree;
      }
      rlimit reached = limit;
      reached.rlim_cur = static_cast<rlim_t>(firstFree);
      ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &reached), 0);
    }
    std::string failure;
    const bool taken = TakeOverTerminal(ends[0], found, RawModeOf(found), c.leave, &failure);
    setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_FALSE(taken);
    EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
    const ProcessState after = StateNow();
    EXPECT_EQ(after.handlers, before.handlers);
    EXPECT_EQ(after.stack, before.stack);
    EXPECT_EQ(after.stackFlags, before.stackFlags);
    EXPECT_EQ(after.descriptors, before.descriptors);
    if (c.inputClosed) {
      EXPECT_EQ(fcntl(0, F_GETFD), -1) << "descriptor 0 left open";
      ASSERT_EQ(dup2(input, 0), 0);
      close(input);
    }
    close(ends[0]);
    close(ends[1]);
  }
}

// Given back once, the leave bytes first and whole: the longest leave that is kept as well.
TEST(TakeOverTerminalTest, GivesTheTerminalBackOnceWithTheLeaveBytesFirst) {
  for (const std::string& leave : {Leave, LeaveOfSize(MaxLeaveBytes)}) {
    SCOPED_TRACE(std::to_string(leave.size()) + " leave bytes");
    Pty pty;
    ASSERT_GE(pty.terminal, 0);
    const termios found = pty.Settings();
    const termios program = RawModeOf(found);
    const int status = InChild([&] {
      if (!TakeOverTerminal(pty.terminal, found, program, leave)) return 1;
      if (!SameSettings(pty.Settings(), program)) return 2;
      GiveBackTerminal();
      if (!SameSettings(pty.Settings(), found)) return 3;
      GiveBackTerminal();
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(pty.Sent(), leave) << "given back once, the exit hook included";
    EXPECT_TRUE(SameSettings(pty.Settings(), found));
  }
}

// Every signal but the stops and the break request (SIGINT) does to a program that has taken
// the terminal over what its default action does to any process: it ends the process by that
// signal, or the process goes on. Either way the terminal is given back once: by the handler
// on the way (a crash such as SIGSEGV or SIGABRT, an ending signal such as SIGTERM), or by the
// exit hook at the end.
TEST(TakeOverTerminalTest, EverySignalEndsTheProgramAsByDefaultAndTheTerminalComesBack) {
  for (const int signal : CatchableSignals()) {
    if (signal == SIGINT || signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU) continue;
    SCOPED_TRACE(testing::SignalName(signal));
    const testing::DefaultAction expected = testing::DefaultActionOf(signal);
    ASSERT_NE(expected, testing::DefaultAction::Stops);
    Pty pty;
    ASSERT_GE(pty.terminal, 0);
    const termios found = pty.Settings();
    const int status = InChild([&] {
      if (!TakeOverTerminal(pty.terminal, found, RawModeOf(found), Leave)) return 1;
      raise(signal);
      return 0;
    });
    if (expected == testing::DefaultAction::Ends) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(pty.Sent(), Leave);
    EXPECT_TRUE(SameSettings(pty.Settings(), found));
  }
}

// A signal that the process was started with ignored (nohup, a caller that ignores SIGPIPE)
// stays ignored: the program goes on, and the disposition is still the one it found. The crash
// signals are the exception: the system delivers those whatever the disposition.
TEST(TakeOverTerminalTest, SignalsIgnoredAtTheStartStayIgnored) {
  constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
  for (const int signal : testing::SignalsEndingByDefault()) {
    if (std::find(std::begin(CrashSignals), std::end(CrashSignals), signal) !=
        std::end(CrashSignals)) {
      continue;
    }
    SCOPED_TRACE(testing::SignalName(signal));
    Pty pty;
    ASSERT_GE(pty.terminal, 0);
    const termios found = pty.Settings();
    const int status = InChild([&] {
      std::signal(signal, SIG_IGN);
      if (!TakeOverTerminal(pty.terminal, found, RawModeOf(found), Leave)) return 1;
      raise(signal);
      struct sigaction action {};
      sigaction(signal, nullptr, &action);
      return action.sa_handler == SIG_IGN ? 0 : 2;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(pty.Sent(), Leave) << "given back once, by the exit hook";
  }
}

// The part of the program's wait that acts on a stop; returns whether the stop descriptor
// said that one waited.
bool ActOnStopInTheWait() {
  HoldStopsForWait();
  pollfd stop{StopDescriptor(), POLLIN, 0};
  const bool seen = StopDescriptor() >= 0 && poll(&stop, 1, 0) == 1;
  ActOnHeldStops();
  return seen;
}

// Stopped while the program runs, it gives the terminal back; where no one could continue it
// (an orphaned process group, here a session of its own) the stop is dropped and the program
// takes the terminal over again and asks for a repaint. Another stop does the same again.
TEST(TakeOverTerminalTest, StopWithoutJobControlTakesTheTerminalOverAgain) {
  Pty pty;
  ASSERT_GE(pty.terminal, 0);
  const termios found = pty.Settings();
  const termios program = RawModeOf(found);
  const int status = InChild([&] {
    if (setsid() < 0) return 1;
    if (!TakeOverTerminal(pty.terminal, found, program, Leave)) return 2;
    for (int stop = 0; stop < 2; ++stop) {
      raise(SIGTSTP);
      // Where the system can watch stops, one sent before the wait waits for it.
      if (!ActOnStopInTheWait() && StopDescriptor() >= 0) return 6;
      if (!SameSettings(pty.Settings(), program)) return 3;
      if (!TakeContinued()) return 4;
      if (TakeContinued()) return 5;
    }
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(pty.Sent(), Leave + Leave + Leave) << "each stop and the exit give it back";
  EXPECT_TRUE(SameSettings(pty.Settings(), found));
}

// Deeper and deeper until the stack runs out; the volatile frame keeps every call's own.
volatile bool keepRecursing = true;
int Recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (!keepRecursing) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

// A crash the handlers serve on a stack of their own: even a stack overflow gives the terminal
// back, the leave bytes first, and the process dies by SIGSEGV.
TEST(TakeOverTerminalTest, StackOverflowGivesTheTerminalBack) {
  Pty pty;
  ASSERT_GE(pty.terminal, 0);
  const termios found = pty.Settings();
  const int status = InChild([&] {
    if (!TakeOverTerminal(pty.terminal, found, RawModeOf(found), Leave)) return 1;
    return Recurse(0) == 0 ? 2 : 3;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(pty.Sent(), Leave);
  EXPECT_TRUE(SameSettings(pty.Settings(), found));
}

// An Esc whose deadline has passed by the time the wait begins (the program was busy after the
// ESC came): the wait returns at once, and the next read gives the Esc key. The child has a
// few seconds; a wait that never returns ends it by SIGALRM.
TEST(PosixTerminalTest, WaitAfterTheEscDeadlineReturnsAtOnce) {
  Pty pty;
  ASSERT_GE(pty.terminal, 0);
  ASSERT_EQ(write(pty.master, "\x1b", 1), 1);
  const int status = InChild([&] {
    if (setsid() < 0 || ioctl(pty.terminal, TIOCSCTTY, 0) != 0) return 1;
    std::string failure;
    const std::unique_ptr<PosixTerminal> terminal = PosixTerminal::Open(failure);
    if (!terminal || !terminal->TakeOver(failure)) return 2;
    alarm(5);
    KeyQueue keys(8);
    terminal->WaitForInput();
    terminal->ReadKeys(keys);
    if (!keys.Empty()) return 3;  // the ESC is held for its deadline
    usleep(3 * KeyDecoder::EscTimeoutMilliseconds * 1000);
    terminal->WaitForInput();
    terminal->ReadKeys(keys);
    if (keys.Empty()) return 4;
    return keys.Pop() == KeyCode{EscCharacter, 1} ? 0 : 5;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A read that fails (EIO: the program is in the background and SIGTTIN was ignored when it
// started) ends the program at the read, as a hang-up does, and does not wait for a hang-up that
// may never come. Its terminal is handed to another process group in the same session after the
// take-over; both stops were ignored at the start, so the settings can still be given back.
TEST(PosixTerminalTest, ReadErrorEndsTheProgramAtTheRead) {
  Pty pty;
  ASSERT_GE(pty.terminal, 0);
  ASSERT_EQ(write(pty.master, "x", 1), 1);
  const int status = InChild([&] {
    if (setsid() < 0 || ioctl(pty.terminal, TIOCSCTTY, 0) != 0) return 1;
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);
    alarm(5);
    std::fflush(nullptr);
    const pid_t front = fork();
    if (front == 0) {
      // Holds the front for the while; the session's end hangs it up.
      setpgid(0, 0);
      alarm(5);
      for (;;) pause();
    }
    if (front < 0 || (setpgid(front, front) != 0 && errno != EACCES)) return 2;
    std::string failure;
    const std::unique_ptr<PosixTerminal> terminal = PosixTerminal::Open(failure);
    if (!terminal || !terminal->TakeOver(failure)) return 3;
    if (tcsetpgrp(pty.terminal, front) != 0) return 4;
    KeyQueue keys(8);
    terminal->ReadKeys(keys);
    return 5;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

// A stop, then a continue before the program's wait comes to the stop (as when both are sent
// while a frame is written): the continue cancels the stop. The program, in a process group of
// its own that its parent can continue, is never stopped, and the terminal stays its own.
TEST(TakeOverTerminalTest, ContinueBeforeTheWaitCancelsTheStop) {
#ifndef __linux__
  GTEST_SKIP() << "the stops are watched from the wait on Linux only";
#endif
  Pty pty;
  ASSERT_GE(pty.terminal, 0);
  const termios found = pty.Settings();
  const termios program = RawModeOf(found);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (setpgid(0, 0) != 0) _exit(1);
    if (!TakeOverTerminal(pty.terminal, found, program, Leave)) _exit(2);
    raise(SIGTSTP);
    raise(SIGCONT);
    if (ActOnStopInTheWait()) _exit(3);
    _exit(SameSettings(pty.Settings(), program) ? 0 : 4);
  }
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(child, SIGCONT);
    waitpid(child, &status, 0);
    FAIL() << "stopped by the stop that the continue came after";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace brindlex
