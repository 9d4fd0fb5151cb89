// Batch benchmark: `brindlex-calc -` on a large input, standard input from a file and both
// outputs to files, as a script would run it. For input whose every line gives a warning and
// for input without any, it prints the median over several runs of: lines per second, the
// processor time, the write calls made, and the peak resident memory. Then the memory that the
// length of the input costs: the peak for one short line, for 10 M short lines and for one line
// of 100 MB ("1 1 1 ..."), each beside the first.
//
// With --wine EXE, instead: the Windows program under wine (WINEPREFIX from the environment),
// 100,000 lines through cmd's redirections, both outputs to files, either or both to NUL.
//
// Usage: batch_bench [PROGRAM] [--runs N] [--lines N] [--wine EXE]
// PROGRAM defaults to the brindlex-calc of the same build tree; 7 runs of 1,000,000 lines each
// (3 runs of each memory figure). From the top of the source:
//   cmake --preset default && cmake --build --preset default -j8 && build/bench/batch_bench

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_run.h"
#include "support/system/process_figures.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string program = BRINDLEX_CALC_PATH;
  int runs = 7;
  long lines = 1'000'000;
  std::string wine;  // a brindlex-calc.exe to time under wine instead
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    const bool hasValue = index + 1 < argc;
    if (argument == "--runs" && hasValue) {
      options.runs = std::max(1, std::atoi(argv[++index]));
    } else if (argument == "--lines" && hasValue) {
      options.lines = std::max(1L, std::atol(argv[++index]));
    } else if (argument == "--wine" && hasValue) {
      options.wine = argv[++index];
    } else if (argument.rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: batch_bench [PROGRAM] [--runs N] [--lines N] [--wine EXE]\n");
      std::exit(2);
    } else {
      options.program = argument;
    }
  }
  return options;
}

struct RunFigures {
  double seconds = 0;
  double cpuSeconds = 0;
  double writeCalls = 0;
  double peakKiB = 0;
  double outputBytes = 0;
  double errorBytes = 0;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "batch_bench: %s\n", what.c_str());
  std::exit(1);
}

// An unnamed file of `lines` copies of `line`, then `end`. Written piece by piece: a program
// forked from this one would count memory held here as its own peak.
int InputFile(const std::string& line, long lines, const std::string& end = "") {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) Fail("cannot make the input file");
  for (long number = 0; number < lines; ++number) std::fputs(line.c_str(), file);
  std::fputs(end.c_str(), file);
  if (std::fflush(file) != 0) Fail("cannot write the input file");
  return dup(fileno(file));  // the FILE itself stays open to the end of the benchmark
}

// The write calls that a process made, read while it is a zombie (waited for with WNOWAIT).
double WriteCallsOf(pid_t child) {
  const std::optional<brindlex::testing::WriteCounts> writes =
      brindlex::testing::ReadWriteCounts(child);
  return writes ? static_cast<double>(writes->calls) : -1;
}

RunFigures RunOnce(const std::string& program, int input) {
  lseek(input, 0, SEEK_SET);
  std::FILE* output = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  if (output == nullptr || errors == nullptr) Fail("cannot make the output files");
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(input, 0);
    dup2(fileno(output), 1);
    dup2(fileno(errors), 2);
    execl(program.c_str(), program.c_str(), "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  siginfo_t ended{};
  if (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) != 0) Fail("no child");
  RunFigures figures;
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.writeCalls = WriteCallsOf(child);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) Fail("the program failed: " + program);
  figures.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                       usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  figures.peakKiB = static_cast<double>(usage.ru_maxrss);
  figures.outputBytes = static_cast<double>(lseek(fileno(output), 0, SEEK_END));
  figures.errorBytes = static_cast<double>(lseek(fileno(errors), 0, SEEK_END));
  std::fclose(output);
  std::fclose(errors);
  return figures;
}

void Report(const Options& options, const char* name, const std::string& line) {
  const int input = InputFile(line, options.lines);
  std::vector<double> seconds, cpu, writes, peak, outputBytes, errorBytes;
  for (int run = 0; run < options.runs; ++run) {
    const RunFigures figures = RunOnce(options.program, input);
    seconds.push_back(figures.seconds);
    cpu.push_back(figures.cpuSeconds);
    writes.push_back(figures.writeCalls);
    peak.push_back(figures.peakKiB);
    outputBytes.push_back(figures.outputBytes);
    errorBytes.push_back(figures.errorBytes);
  }
  close(input);
  using brindlex::bench::Median;
  const double lines = static_cast<double>(options.lines);
  std::printf(
      "%-14s %9.0f lines/s  %6.3f s  cpu %6.3f s  %7.0f writes  peak %6.0f KiB"
      "  out %.1f MB  err %.1f MB\n",
      name, lines / Median(seconds), Median(seconds), Median(cpu), Median(writes), Median(peak),
      Median(outputBytes) / 1e6, Median(errorBytes) / 1e6);
}

// The median peak memory, in KiB, of `brindlex-calc -` on `copies` copies of `text`, then
// `end`.
double PeakKiB(const Options& options, const std::string& text, long copies,
               const std::string& end = "") {
  const int input = InputFile(text, copies, end);
  std::vector<double> peak;
  for (int run = 0; run < std::min(options.runs, 3); ++run) {
    peak.push_back(RunOnce(options.program, input).peakKiB);
  }
  close(input);
  return brindlex::bench::Median(peak);
}

void ReportMemory(const Options& options) {
  const double oneLine = PeakKiB(options, "1920 1080\n", 1);
  const double shortLines = PeakKiB(options, "1920 1080\n", 10'000'000);
  const double hugeLine = PeakKiB(options, "1 ", 50'000'000, "\n");
  std::printf("peak memory, median of %d runs:\n", std::min(options.runs, 3));
  std::printf("  one short line       %8.0f KiB\n", oneLine);
  std::printf("  10 M short lines     %8.0f KiB  %+8.0f KiB beside one line\n", shortLines,
              shortLines - oneLine);
  std::printf("  one line of 100 MB   %8.0f KiB  %+8.0f KiB beside one line\n", hugeLine,
              hugeLine - oneLine);
}

// A named file of `lines` copies of `line`, for wine's cmd to open by its name.
std::string NamedInputFile(const std::string& line, long lines) {
  char name[] = "/tmp/batch_bench_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) Fail("cannot make the input file");
  std::string text;
  for (long number = 0; number < lines; ++number) text += line;
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    Fail("cannot write the input file");
  }
  close(fd);
  return name;
}

// The host's path as wine's drive Z: names it.
std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:";
  for (const char c : path) windows += c == '/' ? '\\' : c;
  return windows;
}

// Seconds for one run of `command` in wine's cmd, from start to end.
double WineSeconds(const std::string& command) {
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("WINEDEBUG", "-all", 1);
    execlp("wine", "wine", "cmd", "/c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) Fail("wine failed: " + command);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Where a console counts as a terminal, each line is written on its own; anything else, the
// null device too, takes the pieces.
void ReportWine(const Options& options) {
  constexpr long Lines = 100'000;
  const std::string input = NamedInputFile("640 480\n", Lines);
  const std::string output = input + ".out";
  const std::string errors = input + ".err";
  const std::string program = WindowsPath(options.wine) + " - < " + WindowsPath(input);
  struct Way {
    const char* name;
    std::string redirections;
  };
  const Way ways[] = {
      {"both to files", " > " + WindowsPath(output) + " 2> " + WindowsPath(errors)},
      {"results to NUL", " > NUL 2> " + WindowsPath(errors)},
      {"messages to NUL", " > " + WindowsPath(output) + " 2> NUL"},
      {"both to NUL", " > NUL 2> NUL"},
  };
  std::printf("under wine: %ld lines that each give a warning, median of %d runs, %s\n", Lines,
              options.runs, options.wine.c_str());
  for (const Way& way : ways) {
    std::vector<double> seconds;
    for (int run = 0; run < options.runs; ++run) {
      seconds.push_back(WineSeconds(program + way.redirections));
    }
    std::printf("  %-16s %6.2f s\n", way.name, brindlex::bench::Median(seconds));
  }
  for (const std::string& name : {input, output, errors}) unlink(name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (!options.wine.empty()) {
    ReportWine(options);
    return 0;
  }
  std::printf("batch: %ld lines a run, median of %d runs, %s\n", options.lines, options.runs,
              options.program.c_str());
  Report(options, "no warnings", "1920 1080\n");
  Report(options, "all warnings", "640 480\n");
  ReportMemory(options);
  return 0;
}
