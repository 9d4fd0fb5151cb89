// Size benchmark: the dialogue started in pseudo-terminals of ever larger sizes, up to the
// largest the program serves and beyond it. For each size it prints, median over several
// runs: the time from the start to the first prompt on the terminal (or, for a size refused,
// to the end of the program), the bytes the terminal received until then, the peak resident
// memory, and how the program ended after the break key (Ctrl+\) was sent; each in a terminal
// with background-colour erase and in one without.
//
// Usage: size_bench [PROGRAM] [--runs N]
// PROGRAM defaults to the brindlex-calc of the same build tree; 5 runs of each size. From the
// top of the source:
//   cmake --preset default && cmake --build --preset default -j8 && build/bench/size_bench

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_run.h"
#include "support/system/process_probe.h"
#include "support/system/pseudo_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
  int width;
  int height;
};

// 80 by 25, a large window on a large display, the largest the program serves, one beyond it
// and the largest a terminal can report.
constexpr Size Sizes[] = {{80, 25},     {640, 200},   {1024, 1024},
                          {2048, 2048}, {2049, 2048}, {65535, 65535}};
// A terminal with background-colour erase, whose blank cells cost nothing to draw, and one
// without, where the first frame draws every cell.
constexpr const char* Terms[] = {"xterm-256color", "screen"};

// The prompt as the renderer sends it: the row's text from its first letter on, in one run.
const std::string Prompt = "Original image width ?";
// How long a run may take before it counts as a failure.
constexpr std::chrono::seconds RunLimit(120);

struct RunFigures {
  double milliseconds = 0;  // to the first prompt, or to the end when there is none
  double bytes = 0;         // received by then
  double peakKiB = 0;
  bool prompted = false;
  int status = 0;  // as a shell reports it
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "size_bench: %s\n", what.c_str());
  std::exit(1);
}

RunFigures RunOnce(const std::string& program, Size size, const char* term) {
  brindlex::testing::PseudoTerminal pty(size.width, size.height);
  brindlex::testing::StartOptions options;
  options.environment = {std::string("TERM=") + term, "LC_ALL=C.UTF-8"};
  const Clock::time_point start = Clock::now();
  const pid_t child = brindlex::testing::StartOnTerminal(pty, {program}, options);
  if (child < 0) Fail("cannot start " + program);
  const int master = pty.Master();
  RunFigures figures;
  std::string received;
  bool breakSent = false;
  for (;;) {
    if (Clock::now() - start > RunLimit) Fail("a run took too long");
    pollfd terminal{master, POLLIN, 0};
    if (poll(&terminal, 1, 100) < 0) continue;
    char buffer[1 << 16];
    const ssize_t count = (terminal.revents & POLLIN) ? read(master, buffer, sizeof buffer) : 0;
    if (count > 0) {
      // Only the tail can hold the start of a prompt cut in two.
      const std::size_t keep = std::min(received.size(), Prompt.size());
      received.erase(0, received.size() - keep);
      received.append(buffer, static_cast<std::size_t>(count));
      figures.bytes += static_cast<double>(count);
      if (!figures.prompted && received.find(Prompt) != std::string::npos) {
        figures.prompted = true;
        figures.milliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      }
    } else if (count < 0 || (terminal.revents & POLLHUP) != 0) {
      break;  // the program has ended and closed the terminal
    }
    if (figures.prompted && !breakSent) {
      const char breakKey = 0x1c;
      if (write(master, &breakKey, 1) != 1) Fail("cannot send the break key");
      breakSent = true;
    }
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!figures.prompted) {
    figures.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  figures.peakKiB = static_cast<double>(usage.ru_maxrss);
  figures.status = brindlex::testing::ShellStatus(status);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = BRINDLEX_CALC_PATH;
  int runs = 5;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument == "--runs" && index + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++index]));
    } else if (argument.rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: size_bench [PROGRAM] [--runs N]\n");
      return 2;
    } else {
      program = argument;
    }
  }
  std::printf("terminal sizes: median of %d runs, %s\n", runs, program.c_str());
  for (const char* term : Terms) {
    for (const Size size : Sizes) {
      std::vector<double> milliseconds, bytes, peak;
      RunFigures last;
      for (int run = 0; run < runs; ++run) {
        last = RunOnce(program, size, term);
        milliseconds.push_back(last.milliseconds);
        bytes.push_back(last.bytes);
        peak.push_back(last.peakKiB);
      }
      using brindlex::bench::Median;
      std::printf("%-14s %5d x %-5d  %s %8.1f ms  %9.0f bytes  peak %7.0f KiB  status %d\n", term,
                  size.width, size.height, last.prompted ? "first prompt" : "refused in  ",
                  Median(milliseconds), Median(bytes), Median(peak), last.status);
      std::fflush(stdout);
    }
  }
  return 0;
}
