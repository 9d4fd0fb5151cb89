// Ending benchmark: how soon the calculator ends when its terminal goes away, and what it
// costs while it waits until then. It starts the program in a pseudo-terminal of its own,
// brings it to one of its two waits (the number entry with "64" typed, the answer wait after
// 640 and 480), lets it wait, then closes the terminal. For each wait, with SIGHUP delivered
// and with SIGHUP ignored (so that only the terminal itself can tell), it prints
//   - processor time and wake-ups while it waited, per second,
//   - the time from the close of the terminal to the end of the program, median and maximum,
//   - how it ended.
//
// Usage: ending_bench [PROGRAM] [--runs N] [--wait SECONDS] [--term NAME]
// PROGRAM defaults to the brindlex-calc of the same build tree; from the top of the source:
//   cmake -S . -B build && cmake --build build -j"$(nproc)" && build/bench/ending_bench
// It takes about 20 seconds with the defaults (15 runs of each of the 4 cases, waits of 0.3 s).

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_run.h"
#include "bench/cycle_screen.h"
#include "bench/pty_session.h"

namespace {

using namespace brindlex::bench;

// The time the program may take to end before the run counts as a failure.
constexpr milliseconds EndLimit(5000);
// How often the end is looked for: the resolution of the time to end.
constexpr std::chrono::microseconds EndPoll(50);

enum class Wait { Entry, Answer };

struct Case {
  Wait wait;
  bool hangUpIgnored;
};

struct RunFigures {
  double cpu = 0;      // ms of processor per s of waiting
  double wakeups = 0;  // per s of waiting
  double endMs = 0;    // from the close of the terminal to the end
  std::string how;     // how it ended
};

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return signal == SIGHUP ? "by SIGHUP" : "by signal " + std::to_string(signal);
  }
  return "status " + std::to_string(WEXITSTATUS(status));
}

void AwaitRow(PtySession& session, std::string_view text, const char* what) {
  const std::string row(VisibleText(text));
  if (!session.WaitFor([&](const TerminalEmulator& screen) { return screen.FindRow(row) != 0; },
                       milliseconds(5000))) {
    throw std::runtime_error(std::string("timed out waiting for ") + what);
  }
}

void ReachWait(PtySession& session, Wait wait) {
  AwaitRow(session, WidthPrompt, "the first prompt");
  if (wait == Wait::Entry) {
    session.Send("64");
    AwaitRow(session, std::string(WidthPrompt) + "64", "the echo of 64");
  } else {
    session.Send(CycleKeys);
    AwaitRow(session, RestartQuestion, "the question");
  }
  // What the last key drew is read, so the program has nothing left to write.
  session.Settle(milliseconds(20), milliseconds(1000));
}

RunFigures Run(const RunOptions& options, const Case& ending) {
  PtySession session(options.program, ending.hangUpIgnored, options.term);
  ReachWait(session, ending.wait);

  RunFigures figures;
  const ProcessorSample before = SampleProcessor(session.Pid());
  const Clock::time_point start = Clock::now();
  session.Pump(milliseconds(options.waitMilliseconds));
  const ProcessorSample after = SampleProcessor(session.Pid());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.cpu = static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e6 / seconds;
  figures.wakeups = static_cast<double>(after.wakeups - before.wakeups) / seconds;

  const Clock::time_point closed = Clock::now();
  session.CloseTerminal();
  const std::optional<int> status = session.WaitForEnd(EndLimit, EndPoll);
  if (!status) throw std::runtime_error("still running 5 s after the terminal went away");
  figures.endMs = std::chrono::duration<double, std::milli>(Clock::now() - closed).count();
  figures.how = HowItEnded(*status);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const RunOptions options =
      ParseRunOptions(argc, argv, {BRINDLEX_CALC_PATH, 15, 300, 0},
                      "ending_bench [PROGRAM] [--runs N] [--wait SECONDS] [--term NAME]");
  std::printf(
      "program: %s\nmedians over %d runs of each case; waits of %.1f s; the end looked"
      " for every %lld us\n\n",
      options.program.c_str(), options.runs, options.waitMilliseconds / 1000.0,
      static_cast<long long>(EndPoll.count()));
  std::printf("%-14s %-10s %12s %12s %12s %12s  %s\n", "wait", "SIGHUP", "ms cpu / s", "wakes / s",
              "end ms (med)", "end ms (max)", "ended");

  const Case cases[] = {
      {Wait::Entry, false}, {Wait::Entry, true}, {Wait::Answer, false}, {Wait::Answer, true}};
  for (const Case& ending : cases) {
    std::vector<double> cpu, wakeups, endMs;
    std::string how;
    try {
      for (int run = 0; run < options.runs; ++run) {
        const RunFigures figures = Run(options, ending);
        cpu.push_back(figures.cpu);
        wakeups.push_back(figures.wakeups);
        endMs.push_back(figures.endMs);
        if (how.empty()) how = figures.how;
        if (figures.how != how) how += ", once " + figures.how;
      }
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "ending_bench: %s\n", failure.what());
      return 1;
    }
    std::printf("%-14s %-10s %12.3f %12.2f %12.2f %12.2f  %s\n",
                ending.wait == Wait::Entry ? "number entry" : "answer wait",
                ending.hangUpIgnored ? "ignored" : "delivered", Median(cpu), Median(wakeups),
                Median(endMs), *std::max_element(endMs.begin(), endMs.end()), how.c_str());
  }
  return 0;
}
