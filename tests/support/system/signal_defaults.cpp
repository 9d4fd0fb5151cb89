/*
 * Finds a signal's default action by forking a child that raises it and reading the wait status.
 * The list of ending signals takes one such probe per signal number except SIGKILL, and is then
 * kept for the life of the process. A well-formed list in a file spares those forks; otherwise the
 * probed list is returned.
 */
#include "support/system/signal_defaults.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>

namespace brindlex::testing {

DefaultAction DefaultActionOf(int signal) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // A core pattern that pipes to a program ignores the zero size limit, but not this.
    prctl(PR_SET_DUMPABLE, 0);
    std::signal(signal, SIG_DFL);
    // The mask is inherited across fork: a blocked signal would stay pending and the child would
    // exit with 0, read as GoesOn.
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    raise(signal);
    _exit(0);
  }
  int status = 0;
  // Without WUNTRACED this would wait forever on a stopped child.
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return DefaultAction::Stops;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == signal) return DefaultAction::Ends;
  return DefaultAction::GoesOn;
}

const std::vector<int>& SignalsEndingByDefault() {
  static const std::vector<int> signals = [] {
    std::vector<int> ending;
    for (int signal = 1; signal < NSIG; ++signal) {
      if (signal != SIGKILL && DefaultActionOf(signal) == DefaultAction::Ends) {
        ending.push_back(signal);
      }
    }
    return ending;
  }();
  return signals;
}

std::vector<int> SignalsEndingByDefault(const std::string& file) {
  std::ifstream in(file);
  std::vector<int> signals;
  // Only signal numbers, each above the last (so at most NSIG - 2 of them, and never SIGKILL),
  // to the end of the file; anything else is not such a list.
  for (int signal = 0; in >> signal;) {
    const int last = signals.empty() ? 0 : signals.back();
    if (signal <= last || signal >= NSIG || signal == SIGKILL) return SignalsEndingByDefault();
    signals.push_back(signal);
  }
  // For "1 2 x" reading fails at x, before the end of the file, so eof() is false.
  if (signals.empty() || !in.eof()) return SignalsEndingByDefault();
  return signals;
}

std::string SignalName(int signal) {
#ifdef SIGRTMIN
  if (signal == SIGRTMIN) return "RTMIN";
  if (signal > SIGRTMIN && signal <= SIGRTMAX) return "RTMIN_" + std::to_string(signal - SIGRTMIN);
#endif
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 32)
  if (const char* name = sigabbrev_np(signal)) return name;
#endif
  return "SIGNAL_" + std::to_string(signal);
}

}  // namespace brindlex::testing
