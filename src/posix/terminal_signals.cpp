#include "posix/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/break_request.h"

namespace brindlex {
namespace {

// Ended by these, the process gives the terminal back and then dies by the same signal.
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
// Raised by a fault in the program itself; handled on their own stack, so that even a stack
// overflow gives the terminal back.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The ones that arrive from outside at any moment; a handler holds them off while it runs.
constexpr int AsyncSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};

// What the handlers need, all set before the first handler is installed.
int terminalFd = -1;
termios foundModes{};
termios programModes{};
char leaveBytes[256];
std::size_t leaveLength = 0;
int wakeReadFd = -1;
int wakeWriteFd = -1;
volatile std::sig_atomic_t takenOver = 0;
volatile std::sig_atomic_t continued = 0;
alignas(16) char crashStack[64 * 1024];

void WriteFully(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone: nothing more to give back
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void Wake() {
  const char byte = 0;
  // A full pipe already holds a wake; the byte is not needed then.
  [[maybe_unused]] const ssize_t ignored = write(wakeWriteFd, &byte, 1);
}

void EnterProgramMode() {
  if (tcsetattr(terminalFd, TCSANOW, &programModes) == 0) takenOver = 1;
}

// Raw mode again and a repaint at the next frame; the wait wakes so that it happens at once.
void ResumeProgramMode() {
  EnterProgramMode();
  continued = 1;
  Wake();
}

sigset_t AsyncSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : AsyncSignals) sigaddset(&set, signal);
  return set;
}

void Install(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = AsyncSignalSet();
  action.sa_flags = SA_RESTART | flags;
  sigaction(signal, &action, nullptr);
}

// Takes the default action of `signal` on this process now (it ends or stops it).
void RaiseDefault(int signal) {
  Install(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

bool Ignored(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

void OnInterrupt(int) {
  const int savedErrno = errno;
  RaiseBreak();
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

void InstallHandlers() {
  // A signal that the process was started with ignored (nohup, a background job) stays ignored.
  if (!Ignored(SIGINT)) Install(SIGINT, OnInterrupt);
  for (const int signal : EndingSignals) {
    if (!Ignored(signal)) Install(signal, OnEnding);
  }
  if (!Ignored(SIGTSTP)) Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);

  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  sigaltstack(&stack, nullptr);
  for (const int signal : CrashSignals) Install(signal, OnEnding, SA_ONSTACK);
}

bool OpenWakePipe() {
  int ends[2];
  if (pipe(ends) != 0) return false;
  for (const int end : ends) {
    fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(end, F_SETFL, O_NONBLOCK);
  }
  wakeReadFd = ends[0];
  wakeWriteFd = ends[1];
  return true;
}

}  // namespace

bool TakeOverTerminal(int fd, const termios& found, const termios& program,
                      std::string_view leave) {
  if (leave.size() > sizeof leaveBytes || !OpenWakePipe()) return false;
  terminalFd = fd;
  foundModes = found;
  programModes = program;
  leaveLength = leave.size();
  std::memcpy(leaveBytes, leave.data(), leaveLength);
  InstallHandlers();
  // Whatever way the process leaves, the terminal goes back; GiveBackTerminal does it once.
  std::atexit(GiveBackTerminal);

  // TCSANOW: keys typed before the start stay in the terminal's queue for the program.
  while (tcsetattr(fd, TCSANOW, &program) != 0) {
    if (errno != EINTR) return false;
  }
  takenOver = 1;
  return true;
}

void GiveBackTerminal() {
  if (!takenOver) return;
  takenOver = 0;
  WriteFully(terminalFd, leaveBytes, leaveLength);
  tcsetattr(terminalFd, TCSANOW, &foundModes);
}

int WakeDescriptor() {
  return wakeReadFd;
}

void DrainWakes() {
  char bytes[64];
  while (read(wakeReadFd, bytes, sizeof bytes) > 0) {
  }
}

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

void HoldSignals() {
  const sigset_t set = AsyncSignalSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void EndBySignal(int signal) {
  HoldSignals();
  GiveBackTerminal();
  RaiseDefault(signal);
  _exit(128 + signal);
}

}  // namespace brindlex
