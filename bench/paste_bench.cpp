// Paste benchmark: what a flood of keys costs the program. It starts the calculator in a
// pseudo-terminal of its own, waits for the width prompt, then pastes a large block of digits
// ended by Enter into the entry, as a terminal pastes (as fast as the program takes the
// bytes). For each size it prints, each a median over several runs:
//   - the peak resident memory at the prompt before the paste and once the program has
//     answered (the height prompt is shown), and the growth between them,
//   - the processor time from the start of the paste to the answer, and per key pasted,
//   - with SIGINT sent a quarter of the way into the paste: the time from the signal to the end
//     of the program.
//
// Usage: paste_bench [PROGRAM] [--runs N]
// PROGRAM defaults to the brindlex-calc of the same build tree; from the top of the source:
//   cmake --preset default && cmake --build --preset default -j8 && build/bench/paste_bench
// It takes about a minute with the defaults (3 runs of 1 MiB and of 16 MiB).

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

constexpr milliseconds AnswerLimit(120000);
constexpr std::chrono::microseconds EndPoll(50);

struct RunFigures {
  double idlePeakKiB = 0;
  double pastedPeakKiB = 0;
  double cpuSeconds = 0;
  double breakMs = 0;
};

void AwaitRow(PtySession& session, std::string_view text, const char* what) {
  const std::string row(VisibleText(text));
  const auto shown = session.WaitFor(
      [&](const TerminalEmulator& screen) { return screen.FindRow(row) != 0; }, AnswerLimit);
  if (!shown) throw std::runtime_error(std::string("the program never showed ") + what);
}

double PeakKiB(const PtySession& session) {
  const auto peak = PeakResidentKiB(session.Pid());
  if (!peak) throw std::runtime_error("no peak memory figure");
  return static_cast<double>(*peak);
}

// The paste into the width entry, up to the answer: the height prompt.
void MeasureAnswer(const std::string& program, const std::string& paste, RunFigures& run) {
  PtySession session(program);
  AwaitRow(session, WidthPrompt, "the width prompt");
  session.Settle(milliseconds(20), milliseconds(500));
  run.idlePeakKiB = PeakKiB(session);
  const ProcessorSample before = SampleProcessor(session.Pid());
  session.Paste(paste, paste.size(), [] {});
  AwaitRow(session, HeightPrompt, "the height prompt after the paste");
  const ProcessorSample after = SampleProcessor(session.Pid());
  run.cpuSeconds = static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e9;
  run.pastedPeakKiB = PeakKiB(session);
}

// SIGINT a quarter of the way into the paste: how soon the program ends.
void MeasureBreak(const std::string& program, const std::string& paste, RunFigures& run) {
  PtySession session(program);
  AwaitRow(session, WidthPrompt, "the width prompt");
  Clock::time_point signalled;
  session.Paste(paste, paste.size() / 4, [&] {
    signalled = Clock::now();
    kill(session.Pid(), SIGINT);
  });
  if (!session.WaitForEnd(AnswerLimit, EndPoll)) throw std::runtime_error("no end after SIGINT");
  run.breakMs = std::chrono::duration<double, std::milli>(Clock::now() - signalled).count();
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions defaults;
  defaults.program = BRINDLEX_CALC_PATH;
  defaults.runs = 3;
  const RunOptions options =
      ParseRunOptions(argc, argv, defaults, "paste_bench [PROGRAM] [--runs N]");
  std::printf(
      "program: %s\nmedians over %d runs; a paste of digits and Enter into the width entry\n\n",
      options.program.c_str(), options.runs);
  std::printf("%-10s %14s %14s %12s %12s %14s %16s\n", "paste", "idle peak KiB", "pasted peak KiB",
              "growth KiB", "CPU s", "CPU ns per key", "SIGINT to end ms");
  try {
    for (const std::size_t mebibytes : {1u, 16u}) {
      const std::size_t size = mebibytes * 1024 * 1024;
      const std::string paste = std::string(size - 1, '7') + "\r";
      std::vector<double> idle, pasted, growth, cpu, perKey, breakMs;
      for (int index = 0; index < options.runs; ++index) {
        RunFigures run;
        MeasureAnswer(options.program, paste, run);
        MeasureBreak(options.program, paste, run);
        idle.push_back(run.idlePeakKiB);
        pasted.push_back(run.pastedPeakKiB);
        growth.push_back(run.pastedPeakKiB - run.idlePeakKiB);
        cpu.push_back(run.cpuSeconds);
        perKey.push_back(run.cpuSeconds * 1e9 / static_cast<double>(size));
        breakMs.push_back(run.breakMs);
      }
      std::printf("%-10s %14.0f %14.0f %12.0f %12.3f %14.1f %16.2f\n",
                  (std::to_string(mebibytes) + " MiB").c_str(), Median(idle), Median(pasted),
                  Median(growth), Median(cpu), Median(perKey), Median(breakMs));
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "paste_bench: %s\n", failure.what());
    return 1;
  }
}
