/*
 * Each call reads the text files under /proc afresh and keeps nothing between calls. ProcField
 * picks one labelled number and ReadStat splits the unlabelled stat line; the functions for a
 * whole process build a path from the pid or add up over the folders that TaskFolders lists. As
 * threads may end between listing and reading, a total is no snapshot of one moment.
 */
#include "support/system/process_figures.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace brindlex::testing {
namespace {

std::string ProcFolder(pid_t pid) {
  return "/proc/" + std::to_string(pid);
}

std::optional<std::uint64_t> ContextSwitches(const std::string& task) {
  const std::optional<std::uint64_t> voluntary =
      ProcField(task + "/status", "voluntary_ctxt_switches:");
  const std::optional<std::uint64_t> involuntary =
      ProcField(task + "/status", "nonvoluntary_ctxt_switches:");
  if (!voluntary || !involuntary) return std::nullopt;
  return *voluntary + *involuntary;
}

}  // namespace

std::optional<std::uint64_t> ProcField(const std::string& path, std::string_view label) {
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    // Only a line that starts with the label counts, so "voluntary_ctxt_switches:" does not match
    // the nonvoluntary line. stoull skips the blanks in front and stops at a unit such as kB, but
    // throws when no number follows.
    if (line.rfind(label, 0) == 0) return std::stoull(line.substr(label.size()));
  }
  return std::nullopt;
}

std::optional<ProcessStat> ReadStat(const std::string& statPath) {
  std::ifstream file(statPath);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The name stands in parentheses after the pid and may hold any byte: the last ')' ends it.
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  // A file that cannot be opened gives an empty text and ends here.
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  ProcessStat stat;
  // "7 (a) b) S 1" gives the name "a) b" and leaves " S 1" for the fields.
  stat.name = text.substr(open + 1, close - open - 1);
  // From field 3 on: state, parent, ..., utime (14), stime (15).
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 3) stat.state = field;
    if (index == 4) stat.parent = static_cast<pid_t>(std::stol(field));
    if (index == 14) stat.userTicks = std::stoull(field);
    if (index == 15) stat.systemTicks = std::stoull(field);
  }
  // Only the state is required; a shorter line leaves the later figures at zero.
  if (stat.state.empty()) return std::nullopt;
  return stat;
}

std::optional<ProcessStat> ReadStat(pid_t pid) {
  return ReadStat(ProcFolder(pid) + "/stat");
}

std::vector<std::string> TaskFolders(pid_t pid) {
  const std::string tasks = ProcFolder(pid) + "/task";
  std::vector<std::string> folders;
  if (DIR* folder = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] != '.') folders.push_back(tasks + "/" + entry->d_name);
    }
    closedir(folder);
  }
  return folders;
}

std::optional<std::uint64_t> TimesWoken(pid_t pid) {
  const std::vector<std::string> tasks = TaskFolders(pid);
  if (tasks.empty()) return std::nullopt;
  std::uint64_t woken = 0;
  for (const std::string& task : tasks) {
    const std::optional<std::uint64_t> switches = ContextSwitches(task);
    // One unreadable thread voids the whole sum, as a total without it would look like fewer
    // wake-ups.
    if (!switches) return std::nullopt;
    woken += *switches;
  }
  return woken;
}

ProcessorSample SampleProcessor(pid_t pid) {
  ProcessorSample sample;
  for (const std::string& task : TaskFolders(pid)) {
    std::ifstream schedstat(task + "/schedstat");
    std::uint64_t onProcessor = 0, waiting = 0, slices = 0;
    if (schedstat >> onProcessor >> waiting >> slices) {
      sample.nanoseconds += onProcessor;
      sample.wakeups += slices;
      continue;
    }
    const std::optional<ProcessStat> stat = ReadStat(task + "/stat");
    // A thread that has gone is left out of the sample, unlike in TimesWoken.
    if (!stat) continue;
    const auto ticksPerSecond = static_cast<std::uint64_t>(sysconf(_SC_CLK_TCK));
    // Multiplying first keeps parts of a second: 3 ticks at 100 per second give 30,000,000 ns,
    // where dividing first would give 0.
    sample.nanoseconds += (stat->userTicks + stat->systemTicks) * 1'000'000'000 / ticksPerSecond;
    sample.wakeups += ContextSwitches(task).value_or(0);
  }
  return sample;
}

std::optional<WriteCounts> ReadWriteCounts(pid_t pid) {
  const std::string io = ProcFolder(pid) + "/io";
  const std::optional<std::uint64_t> bytes = ProcField(io, "wchar:");
  const std::optional<std::uint64_t> calls = ProcField(io, "syscw:");
  if (!bytes || !calls) return std::nullopt;
  return WriteCounts{*bytes, *calls};
}

std::optional<std::uint64_t> PeakResidentKiB(pid_t pid) {
  return ProcField(ProcFolder(pid) + "/status", "VmHWM:");
}

}  // namespace brindlex::testing
