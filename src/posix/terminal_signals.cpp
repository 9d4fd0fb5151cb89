#include "posix/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace brindlex {
namespace {

// Ended by these from outside, the process gives the terminal back and then dies by the same
// signal: every signal whose default action ends the process, but SIGINT (the break request),
// the crash signals below and the real-time signals (known only at run time, see
// ForEachEndingSignal). Which ones end by default differs between systems: SIGIO, for one, is
// ignored by default on the BSDs.
constexpr int EndingSignals[] = {
    SIGTERM,   SIGHUP,    SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
    SIGUSR2,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef __linux__
    SIGIO,     SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
// Raised by the program's own doing (a fault, a breakpoint, a system call that the system
// refuses); handled on their own stack, so that even a stack overflow gives the terminal back,
// and handled whatever disposition the process was started with, as the system delivers them
// whatever it is.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// The ones that do not end the process: the break request, the stop and the continue, and a
// change of the window's size, after which the screen is repainted.
constexpr int OtherAsyncSignals[] = {SIGINT, SIGTSTP, SIGCONT, SIGWINCH};

// Calls `visit` with each of EndingSignals and each real-time signal.
template <typename Visit>
void ForEachEndingSignal(Visit visit) {
  for (const int signal : EndingSignals) visit(signal);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
#endif
}

// The dispositions of every signal that gets a handler, as they were before, by signal number,
// and the signals in the order they were read: put back when the terminal cannot be taken over
// after all.
struct sigaction previousActions[NSIG];
int handledSignals[NSIG];
std::size_t handledCount = 0;
stack_t previousStack{};
// The signals that arrive from outside at any moment (all but the crash signals): a handler
// holds them off while it runs, and HoldSignals for good. Made before any handler is installed.
sigset_t asyncSignals;

// What the handlers need, all set before the first handler is installed.
int terminalFd = -1;
termios foundModes{};
termios programModes{};
char leaveBytes[256];
std::size_t leaveLength = 0;
int wakeReadFd = -1;
int wakeWriteFd = -1;
// Set while the program's settings are (or are about to be) in force: whoever clears it gives
// the terminal back, so that happens once however the endings overlap. An int, as word-sized
// atomics are lock-free on every target, byte-sized ones not on all.
std::atomic<int> takenOver{0};
// The break request of SIGINT, until ReadKeys takes it. An int, for the same reason.
std::atomic<int> interrupted{0};
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t resumedInput = 0;
alignas(16) char crashStack[64 * 1024];

static_assert(std::atomic<int>::is_always_lock_free, "the handlers claim takenOver, interrupted");

void WriteFully(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone: nothing more to give back
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Settings put in force whatever signal comes meanwhile: tcsetattr may be interrupted.
bool SetModes(const termios& modes) {
  while (tcsetattr(terminalFd, TCSANOW, &modes) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void Wake() {
  const char byte = 0;
  // A full pipe already holds a wake; the byte is not needed then.
  [[maybe_unused]] const ssize_t ignored = write(wakeWriteFd, &byte, 1);
}

// Marked before the switch: an ending that comes in between gives back a terminal that may
// already be in raw mode, rather than leave it so.
void EnterProgramMode() {
  takenOver.store(1);
  if (!SetModes(programModes)) takenOver.store(0);
}

// Raw mode again and a repaint at the next frame; the wait wakes so that it happens at once.
void ResumeProgramMode() {
  EnterProgramMode();
  continued = 1;
  resumedInput = 1;
  Wake();
}

void MakeAsyncSignalSet() {
  sigemptyset(&asyncSignals);
  for (const int signal : OtherAsyncSignals) sigaddset(&asyncSignals, signal);
  ForEachEndingSignal([](int signal) { sigaddset(&asyncSignals, signal); });
}

bool Install(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = asyncSignals;
  action.sa_flags = SA_RESTART | flags;
  return sigaction(signal, &action, nullptr) == 0;
}

// Takes the default action of `signal` on this process now (it ends or stops it). Afterwards,
// if the process goes on (continued after a stop), the signal is held off again as it was, so
// that a second one waits for the running handler to return instead of nesting in it.
void RaiseDefault(int signal) {
  if (!Install(signal, SIG_DFL)) return;  // the caller ends the process by _exit
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigset_t held;
  sigprocmask(SIG_UNBLOCK, &set, &held);
  raise(signal);
  sigprocmask(SIG_SETMASK, &held, nullptr);
}

void OnInterrupt(int) {
  const int savedErrno = errno;
  interrupted.store(1, std::memory_order_relaxed);
  Wake();
  errno = savedErrno;
}

void OnEnding(int signal) {
  GiveBackTerminal();
  RaiseDefault(signal);
  _exit(128 + signal);  // only if the signal did not end the process after all
}

// The stop of ncurses: the terminal given back, then stopped by the default action, and taken
// over again when continued.
void OnStop(int) {
  const int savedErrno = errno;
  GiveBackTerminal();
  RaiseDefault(SIGTSTP);
  // Continued, or never stopped: an orphaned process group ignores a stop from the terminal.
  // The same call succeeded at the take-over, and sigaction fails only for a signal that cannot
  // be caught, so its result needs no look here.
  Install(SIGTSTP, OnStop);
  ResumeProgramMode();
  errno = savedErrno;
}

// Also after SIGSTOP, which gives the program no chance to give the terminal back first.
void OnContinue(int) {
  const int savedErrno = errno;
  ResumeProgramMode();
  errno = savedErrno;
}

// The terminal has redrawn, cut or moved what it showed to fit the new size; the program keeps
// its own size, and the next frame repaints everything so that the screen is its own again. The
// wait wakes so that this happens at once.
void OnResize(int) {
  const int savedErrno = errno;
  resized = 1;
  Wake();
  errno = savedErrno;
}

// Reads the disposition that `signal` has now, to be put back.
bool Remember(int signal) {
  if (sigaction(signal, nullptr, &previousActions[signal]) != 0) return false;
  handledSignals[handledCount++] = signal;
  return true;
}

void RestoreHandlers() {
  for (std::size_t index = 0; index < handledCount; ++index) {
    const int signal = handledSignals[index];
    sigaction(signal, &previousActions[signal], nullptr);
  }
  sigaltstack(&previousStack, nullptr);
}

// A signal that the process was started with ignored (nohup, a background job, a caller that
// ignores SIGPIPE) stays ignored.
bool InstallUnlessIgnored(int signal, void (*handler)(int)) {
  if (previousActions[signal].sa_handler == SIG_IGN) return true;
  return Install(signal, handler);
}

bool RememberAll() {
  handledCount = 0;
  bool remembered = true;
  for (const int signal : OtherAsyncSignals) remembered = remembered && Remember(signal);
  ForEachEndingSignal([&](int signal) { remembered = remembered && Remember(signal); });
  for (const int signal : CrashSignals) remembered = remembered && Remember(signal);
  return remembered && sigaltstack(nullptr, &previousStack) == 0;
}

bool InstallHandlers() {
  MakeAsyncSignalSet();
  if (!RememberAll()) return false;

  bool installed = InstallUnlessIgnored(SIGINT, OnInterrupt);
  ForEachEndingSignal(
      [&](int signal) { installed = installed && InstallUnlessIgnored(signal, OnEnding); });
  installed = installed && InstallUnlessIgnored(SIGTSTP, OnStop);
  installed = installed && Install(SIGCONT, OnContinue);
  installed = installed && Install(SIGWINCH, OnResize);

  // Without a stack of their own the crash handlers still serve every crash but an overflow.
  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  const int crashFlags = sigaltstack(&stack, nullptr) == 0 ? SA_ONSTACK : 0;
  for (const int signal : CrashSignals) {
    installed = installed && Install(signal, OnEnding, crashFlags);
  }
  if (!installed) RestoreHandlers();
  return installed;
}

void CloseWakePipe() {
  for (int* end : {&wakeReadFd, &wakeWriteFd}) {
    if (*end >= 0) close(*end);
    *end = -1;
  }
}

// Non-blocking at both ends: a handler must never wait on a full pipe, nor DrainWakes on an
// empty one.
bool OpenWakePipe() {
  int ends[2];
  if (pipe(ends) != 0) return false;
  wakeReadFd = ends[0];
  wakeWriteFd = ends[1];
  for (const int end : ends) {
    const int flags = fcntl(end, F_GETFL);
    if (flags < 0 || fcntl(end, F_SETFL, flags | O_NONBLOCK) != 0 ||
        fcntl(end, F_SETFD, FD_CLOEXEC) != 0) {
      CloseWakePipe();
      return false;
    }
  }
  return true;
}

// `what` failed just now, for the caller: its words and the system's reason (errno).
bool Failed(std::string* failure, const char* what) {
  if (failure != nullptr) *failure = std::string(what) + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool TakeOverTerminal(int fd, const termios& found, const termios& program, std::string_view leave,
                      std::string* failure) {
  if (leave.size() > sizeof leaveBytes) {
    errno = E2BIG;
    return Failed(failure, "cannot keep the bytes that end the program's screen");
  }
  if (!OpenWakePipe()) return Failed(failure, "cannot make the wake-up pipe");
  terminalFd = fd;
  foundModes = found;
  programModes = program;
  leaveLength = leave.size();
  std::memcpy(leaveBytes, leave.data(), leaveLength);
  if (!InstallHandlers()) {
    const int reason = errno;
    CloseWakePipe();
    errno = reason;
    return Failed(failure, "cannot install the signal handlers");
  }
  // TCSANOW: keys typed before the start stay in the terminal's queue for the program.
  EnterProgramMode();
  // Whatever way the process leaves, the terminal goes back; GiveBackTerminal does it once. The
  // hook comes last, as it cannot be taken back.
  const char* what = nullptr;
  if (takenOver.load() == 0) {
    what = "cannot set the settings of the terminal";
  } else if (std::atexit(GiveBackTerminal) != 0) {
    errno = ENOMEM;
    what = "cannot register the exit hook";
  }
  if (what != nullptr) {
    const int reason = errno;
    GiveBackTerminal();
    RestoreHandlers();
    CloseWakePipe();
    errno = reason;
    return Failed(failure, what);
  }
  return true;
}

void GiveBackTerminal() {
  if (takenOver.exchange(0) == 0) return;
  WriteFully(terminalFd, leaveBytes, leaveLength);
  SetModes(foundModes);
}

int WakeDescriptor() {
  return wakeReadFd;
}

void DrainWakes() {
  char bytes[64];
  while (read(wakeReadFd, bytes, sizeof bytes) > 0) {
  }
}

bool TakeInterrupt() {
  return interrupted.exchange(0) != 0;
}

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

bool TakeResized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool TakeResumedInput() {
  if (!resumedInput) return false;
  resumedInput = 0;
  return true;
}

void HoldSignals() {
  sigprocmask(SIG_BLOCK, &asyncSignals, nullptr);
}

void EndBySignal(int signal) {
  HoldSignals();
  GiveBackTerminal();
  RaiseDefault(signal);
  _exit(128 + signal);
}

}  // namespace brindlex
