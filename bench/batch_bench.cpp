// Batch benchmark: `brindlex-calc -` on a large input, standard input from a file and both
// outputs to files, as a script would run it. For input whose every line gives a warning and
// for input without any, it prints the median over several runs of: lines per second, the
// processor time, the write calls made, and the peak resident memory.
//
// Usage: batch_bench [PROGRAM] [--runs N] [--lines N]
// PROGRAM defaults to the brindlex-calc of the same build tree; 7 runs of 1,000,000 lines each.
// From the top of the source:
//   cmake --preset default && cmake --build --preset default -j8 && build/bench/batch_bench

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
    } else if (argument.rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: batch_bench [PROGRAM] [--runs N] [--lines N]\n");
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

// An unnamed file of `lines` copies of `line`.
int InputFile(const std::string& line, long lines) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) Fail("cannot make the input file");
  for (long number = 0; number < lines; ++number) std::fputs(line.c_str(), file);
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

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::printf("batch: %ld lines a run, median of %d runs, %s\n", options.lines, options.runs,
              options.program.c_str());
  Report(options, "no warnings", "1920 1080\n");
  Report(options, "all warnings", "640 480\n");
  return 0;
}
