#pragma once
// What the kernel tells under /proc about a process that a test or a benchmark started: its
// state and parent, its processor time and wake-ups, its writes, its peak memory. Linux only.
// Each reader gives nothing once the process is gone (or the kernel keeps no such figure).

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlex::testing {

// The number after `label` (e.g. "wchar:") at the start of a line of a /proc file.
std::optional<std::uint64_t> ProcField(const std::string& path, std::string_view label);

// Fields of /proc/<pid>/stat: the command name (which may hold blanks and parentheses), the
// state (R, S, Z, ...), the parent, and the processor time in user and system mode, in clock
// ticks.
struct ProcessStat {
  std::string name;
  std::string state;
  pid_t parent = 0;
  std::uint64_t userTicks = 0;
  std::uint64_t systemTicks = 0;
};
std::optional<ProcessStat> ReadStat(const std::string& statPath);
std::optional<ProcessStat> ReadStat(pid_t pid);

// The folders /proc/<pid>/task/<tid> of the process's threads.
std::vector<std::string> TaskFolders(pid_t pid);

// How often the process has been put on a processor so far, over all its threads, from the
// context switch counts (voluntary and involuntary) of each thread's status. It stays the same
// for as long as nothing wakes the process.
std::optional<std::uint64_t> TimesWoken(pid_t pid);

struct ProcessorSample {
  std::uint64_t nanoseconds = 0;  // on a processor, all threads
  std::uint64_t wakeups = 0;      // times put on a processor, all threads
};

// From schedstat (nanoseconds, time slices) where the kernel keeps it, else from stat (clock
// ticks) and the context switch counts; zero once the process is gone.
ProcessorSample SampleProcessor(pid_t pid);

struct WriteCounts {
  std::uint64_t bytes = 0;  // passed to write calls, to any file
  std::uint64_t calls = 0;  // write system calls
};
std::optional<WriteCounts> ReadWriteCounts(pid_t pid);

// VmHWM: the most memory the process has held resident, in KiB.
std::optional<std::uint64_t> PeakResidentKiB(pid_t pid);

}  // namespace brindlex::testing
