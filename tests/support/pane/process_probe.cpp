#include "support/pane/process_probe.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/pane/poll_until.h"

namespace brindlex::testing {
namespace {

// A process ends or falls asleep within microseconds: look often.
constexpr std::chrono::milliseconds PollInterval(2);

std::string ProcFolder(int pid) {
  return "/proc/" + std::to_string(pid);
}

// The process state, field 3 of /proc/<pid>/stat, which follows the command name; that name
// may itself hold blanks and parentheses. Empty once the process is gone.
std::string StateOf(int pid) {
  std::ifstream file(ProcFolder(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return {};
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return {};
  std::istringstream fields(line.substr(nameEnd + 1));
  std::string state;
  fields >> state;
  return state;
}

// The number after `label` in a /proc status file; nothing when the line is missing.
std::optional<long> StatusField(const std::filesystem::path& status, std::string_view label) {
  std::ifstream file(status);
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(label, 0) == 0) return std::stol(line.substr(label.size()));
  }
  return std::nullopt;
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

std::optional<long> TimesWoken(int pid) {
  std::error_code failure;
  std::filesystem::directory_iterator tasks(ProcFolder(pid) + "/task", failure);
  if (failure) return std::nullopt;
  long woken = 0;
  for (const std::filesystem::directory_entry& task : tasks) {
    const std::filesystem::path status = task.path() / "status";
    const std::optional<long> voluntary = StatusField(status, "voluntary_ctxt_switches:");
    const std::optional<long> involuntary = StatusField(status, "nonvoluntary_ctxt_switches:");
    if (!voluntary || !involuntary) return std::nullopt;
    woken += *voluntary + *involuntary;
  }
  return woken;
}

std::optional<ProcessIo> IoOf(int pid) {
  const std::filesystem::path io = ProcFolder(pid) + "/io";
  const std::optional<long> bytesRead = StatusField(io, "rchar:");
  const std::optional<long> writeCalls = StatusField(io, "syscw:");
  if (!bytesRead || !writeCalls) return std::nullopt;
  return ProcessIo{*bytesRead, *writeCalls};
}

}  // namespace brindlex::testing
