#include "support/system/process_probe.h"

#include <sys/wait.h>

#include <optional>
#include <string>

#include "support/system/poll_until.h"
#include "support/system/process_figures.h"

namespace brindlex::testing {
namespace {

// A process ends or falls asleep within microseconds: look often.
constexpr std::chrono::milliseconds PollInterval(2);

// The process state (R, S, Z, ...); empty once the process is gone.
std::string StateOf(int pid) {
  const std::optional<ProcessStat> stat = ReadStat(pid);
  return stat ? stat->state : std::string();
}

}  // namespace

bool ProcessGone(int pid) {
  const std::string state = StateOf(pid);
  return state.empty() || state == "Z" || state == "X";
}

bool AwaitProcessGone(int pid, std::chrono::milliseconds timeout) {
  return PollUntil(
      timeout, [&] { return ProcessGone(pid); }, PollInterval);
}

bool AwaitAsleep(int pid, std::chrono::milliseconds timeout) {
  bool asleep = false;
  PollUntil(
      timeout,
      [&] {
        asleep = StateOf(pid) == "S";
        return asleep || ProcessGone(pid);
      },
      PollInterval);
  return asleep;
}

int ShellStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace brindlex::testing
