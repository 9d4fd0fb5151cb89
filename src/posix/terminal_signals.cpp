#include "posix/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#ifdef __linux__
#include <sys/signalfd.h>
#endif
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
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
// The stops: each gives the terminal back and stops the process by that same signal, so that the
// shell tells which it was ("Stopped (tty input)" for SIGTTIN).
constexpr int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// The ones that do not end the process: the break request, the stops and the continue, and a
// change of the window's size, after which the screen is repainted.
constexpr int OtherAsyncSignals[] = {SIGINT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};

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
// The signal mask the process had before the take-over, put back with the dispositions.
sigset_t previousMask;
// The stops that the wait holds off and acts on itself (see ActOnHeldStops), those of them
// that the process was not started with ignored, and the descriptor that is readable while one
// of them waits (-1 where the system has none: the handlers serve alone there).
sigset_t waitedStops;
int stopWatchFd = -1;

// What the handlers need, all set before the first handler is installed.
int terminalFd = -1;
termios foundModes{};
termios programModes{};
char leaveBytes[MaxLeaveBytes];
std::size_t leaveLength = 0;
int wakeReadFd = -1;
int wakeWriteFd = -1;
pid_t ownPid = 0;  // for StopBy, whose stop is one system call, not the four of raise
// Set while the program's settings are (or are about to be) in force: whoever clears it gives
// the terminal back, so that happens once however the endings overlap. An int, as word-sized
// atomics are lock-free on every target, byte-sized ones not on all.
std::atomic<int> takenOver{0};
// The break request of SIGINT, until ReadKeys takes it. An int, for the same reason.
std::atomic<int> interrupted{0};
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t resumedInput = 0;
// The continues so far, counted by OnContinue; and whether a stop is at work, during which a
// continue is only counted (the stop takes the terminal over again itself).
volatile std::sig_atomic_t continues = 0;
volatile std::sig_atomic_t stopping = 0;
alignas(16) char crashStack[64 * 1024];

static_assert(std::atomic<int>::is_always_lock_free, "the handlers claim takenOver, interrupted");

// How long the leave bytes may wait for room on a terminal that has stopped reading: long enough
// for one that is only slow (a remote link draining a large frame), short enough that an ending
// is never held up noticeably. Beyond it the rest of them is dropped.
constexpr int LeaveMilliseconds = 100;

std::int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes as much of `bytes` as the terminal takes within `milliseconds`, never blocking beyond
// that: the descriptor is made non-blocking for the while (it is the program's own opening of
// the terminal, so no other process shares the flag) and room is waited for in poll.
void WriteWithin(int fd, const char* bytes, std::size_t length, int milliseconds) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return;
  const std::int64_t deadline = MonotonicMilliseconds() + milliseconds;
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    const std::int64_t left = deadline - MonotonicMilliseconds();
    if (written == 0 || errno != EAGAIN || left <= 0) break;  // gone, or no room in time
    pollfd terminal{fd, POLLOUT, 0};
    poll(&terminal, 1, static_cast<int>(left));
  }
  fcntl(fd, F_SETFL, flags);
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

void OnStop(int signal);

bool Install(int signal, void (*handler)(int), int flags = 0);

// The disposition a stop signal gets: its handler, but on Linux SIGTSTP, which stays at its
// default action and held off for good, and is acted on in the wait (see ActOnHeldStops).
void (*StoppedBy(int signal))(int) {
#ifdef __linux__
  if (signal == SIGTSTP) return SIG_DFL;
#endif
  (void)signal;
  return OnStop;
}

void AllowContinues(bool allowed) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGCONT);
  sigprocmask(allowed ? SIG_UNBLOCK : SIG_BLOCK, &set, nullptr);
}

// Stops the process by `signal`'s default action unless a continue has come since the count
// stood at `before`, and returns whether one has (the one that continued the stop, or one that
// made it moot). Called with every asynchronous signal held off but SIGCONT, which OnContinue
// then counts. The kernel throws a pending SIGCONT away whenever a stop signal is sent, so a
// continue that waited, held off, while a plain raise sent the stop would be lost and leave the
// process stopped for good. Here the stop is sent held off; from then on a continue throws it
// away instead. A continue that came before is counted: the kernel hands a waiting signal over
// on the return from every system call, and one is made just before the stop is sent. Only a
// continue that comes between the two (the return from one call and the entry into the next,
// a microsecond or so) can still be lost: the kernel has no call that sends a stop only when no
// continue waits. So this serves only where the wait cannot act on the stop itself (see
// StopByWaiting).
bool StopBy(int signal, int before) {
  sigset_t pending;
  sigpending(&pending);
  kill(ownPid, signal);
  const auto continuedSince = [before] { return continues != before; };
  if (continuedSince()) {
    // The stop, held off, is thrown away: a pending signal set to be ignored is discarded.
    Install(signal, SIG_IGN);
  } else if (Install(signal, SIG_DFL)) {
    // Orphaned, the process group ignores a stop from the terminal: the kernel drops it then.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    sigprocmask(SIG_BLOCK, &set, nullptr);
  }
  // The same call succeeded at the take-over, and sigaction fails only for a signal that cannot
  // be caught, so its result needs no look here.
  Install(signal, OnStop);
  return continuedSince();
}

// Continued in the background (a shell's bg), the program must not take the terminal from the
// job in front. The system's own check decides, in the same step as the stop: with SIGTTOU let
// through at its default action, a background process that sets the terminal's settings is
// stopped by SIGTTOU before anything changes, and the call is made again at each continue until
// the process is in front. A shell puts the job in front before it sends the continue, so that
// continue cannot come before the stop and be thrown away by it, as it could were the stop sent
// after a look at who is in front. The settings set are those the terminal has: in front,
// nothing changes. (A SIGTTOU from outside in these few calls stops the process by its default
// action, with the terminal as it is: given back after a stop, raw after a SIGSTOP.) Unless
// SIGTTOU was ignored when the program started: then the system lets the settings be changed
// from the background, and so does the program.
void AwaitTheFront() {
  if (previousActions[SIGTTOU].sa_handler == SIG_IGN) return;
  Install(SIGTTOU, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTTOU);
  termios now{};
  const bool read = tcgetattr(terminalFd, &now) == 0;
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  if (read) SetModes(now);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  Install(SIGTTOU, StoppedBy(SIGTTOU));
}

// Raw mode again and a repaint at the next frame; the wait wakes so that it happens at once.
void ResumeProgramMode() {
  EnterProgramMode();
  continued = 1;
  resumedInput = 1;
  Wake();
}

// Stops the process by `signal` (none: 0) unless a continue has come since the count stood at
// `before`, then takes the terminal over again once the process is in front.
void StopThenResume(int signal, int before) {
  stopping = 1;
  AllowContinues(true);
  if (signal != 0) StopBy(signal, before);
  AwaitTheFront();
  AllowContinues(false);
  stopping = 0;
  ResumeProgramMode();
}

// On Linux, the stops that the process was not started with ignored are watched through a
// signalfd (never read: reading would take the signal away), and SIGTSTP is held off from now
// on. Elsewhere nothing is watched, and the handlers serve every stop.
bool WatchStops() {
  sigemptyset(&waitedStops);
#ifdef __linux__
  for (const int signal : StopSignals) {
    if (previousActions[signal].sa_handler != SIG_IGN) sigaddset(&waitedStops, signal);
  }
  stopWatchFd = signalfd(-1, &waitedStops, SFD_NONBLOCK | SFD_CLOEXEC);
  if (stopWatchFd < 0) return false;
  if (sigismember(&waitedStops, SIGTSTP) == 1) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_BLOCK, &set, nullptr);
  }
#endif
  return true;
}

// Gives the terminal back and stops the process by `signal`, which waits, held off, sent from
// outside; then takes the terminal over again. Called from the wait with every asynchronous
// signal held off.
//
// No continue can be lost here, as the stop is the sender's own signal, never one sent anew:
// the kernel throws every waiting stop signal away when a SIGCONT is sent, and every waiting
// SIGCONT when a stop signal is sent. Let through at its default action, the waiting signal
// stops the process on the return from sigprocmask; if a continue came at any moment since it
// was sent, the kernel has thrown it away already and nothing stops. (A handler cannot do this:
// it runs once the signal is taken, and must send a stop of its own, which throws away a
// continue that comes just before it; and SIGSTOP would do the same.) The continue itself waits,
// held off, and is counted in StopThenResume.
void StopByWaiting(int signal) {
  GiveBackTerminal();
  Install(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  Install(signal, StoppedBy(signal));
  StopThenResume(0, continues);
}

void MakeAsyncSignalSet() {
  sigemptyset(&asyncSignals);
  for (const int signal : OtherAsyncSignals) sigaddset(&asyncSignals, signal);
  ForEachEndingSignal([](int signal) { sigaddset(&asyncSignals, signal); });
}

bool Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = asyncSignals;
  action.sa_flags = SA_RESTART | flags;
  return sigaction(signal, &action, nullptr) == 0;
}

// Takes the default action of `signal` on this process now (it ends the process).
void RaiseDefault(int signal) {
  if (!Install(signal, SIG_DFL)) return;  // the caller ends the process by _exit
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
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

// The stop of ncurses: the terminal given back, then stopped by the same signal, and taken over
// again when continued (or at once, when never stopped: the continue came first, or the process
// group is orphaned). SIGCONT is held off from the delivery of the stop to the reading of the
// count, so a continue counts only when it came after the stop.
void OnStop(int signal) {
  const int savedErrno = errno;
  const int before = continues;
  GiveBackTerminal();
  StopThenResume(signal, before);
  errno = savedErrno;
}

// Also after SIGSTOP, which gives the program no chance to give the terminal back first.
void OnContinue(int) {
  const int savedErrno = errno;
  continues = continues + 1;
  if (stopping == 0) StopThenResume(0, 0);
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
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  if (stopWatchFd >= 0) close(stopWatchFd);
  stopWatchFd = -1;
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
  return remembered && sigaltstack(nullptr, &previousStack) == 0 &&
         sigprocmask(SIG_BLOCK, nullptr, &previousMask) == 0;
}

bool InstallHandlers() {
  MakeAsyncSignalSet();
  if (!RememberAll()) return false;

  bool installed = InstallUnlessIgnored(SIGINT, OnInterrupt);
  ForEachEndingSignal(
      [&](int signal) { installed = installed && InstallUnlessIgnored(signal, OnEnding); });
  for (const int signal : StopSignals) {
    installed = installed && InstallUnlessIgnored(signal, StoppedBy(signal));
  }
  installed = installed && Install(SIGCONT, OnContinue);
  installed = installed && WatchStops();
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
  ownPid = getpid();
  // Bound now, not at its first call in StopBy, which must follow the system call before it at
  // once (a lazily bound symbol runs the dynamic linker first).
  kill(ownPid, 0);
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

// In an order that cannot hang on a terminal that has stopped reading: the settings first (put in
// force at once, never waiting for output to drain), then the leave bytes within a short bound.
void GiveBackTerminal() {
  if (takenOver.exchange(0) == 0) return;
  SetModes(foundModes);
  WriteWithin(terminalFd, leaveBytes, leaveLength, LeaveMilliseconds);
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

int StopDescriptor() {
  return stopWatchFd;
}

void HoldStopsForWait() {
  sigprocmask(SIG_BLOCK, &waitedStops, nullptr);
}

void ActOnHeldStops() {
  sigset_t before;
  sigprocmask(SIG_BLOCK, &asyncSignals, &before);
  for (const int signal : StopSignals) {
    // Read again for each: a continue throws away every stop that waits.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&waitedStops, signal) == 1 && sigismember(&pending, signal) == 1) {
      StopByWaiting(signal);
    }
  }
  // SIGTSTP stays held off; SIGTTIN and SIGTTOU are let through again, so that a read or a
  // write from the background stops the process as a shell expects, rather than fail.
  sigset_t after = before;
  sigdelset(&after, SIGTTIN);
  sigdelset(&after, SIGTTOU);
  sigprocmask(SIG_SETMASK, &after, nullptr);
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
