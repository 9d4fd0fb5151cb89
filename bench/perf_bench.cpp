// Performance benchmark: starts the calculator in a pseudo-terminal of its own, drives it as a
// user would and prints, each a median over several runs, how far it is from the physical
// limit of an interactive program:
//   1. processor time while it waits (at the answer wait and in the number entry),
//   2. terminal traffic for one whole cycle, bytes and write calls,
//   3. start-up time to the first prompt and peak resident memory,
//   4. key echo latency.
// The floor program (perf_floor) runs in the same harness beside it: it does the least that
// shows the same screens, so its figures are the limits where no other limit is exact.
//
// Usage: perf_bench [PROGRAM] [--runs N] [--wait SECONDS] [--keys N] [--term NAME]
// PROGRAM defaults to the brindlex-calc of the same build tree, NAME (the TERM both programs see)
// to xterm-256color, a terminal with background-colour erase; from the top of the source:
//   cmake -S . -B build && cmake --build build -j"$(nproc)" && build/bench/perf_bench
// It takes about a minute with the defaults (7 runs, waits of 2 s, 300 keys).

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "bench/bench_run.h"
#include "bench/cycle_screen.h"
#include "bench/pty_session.h"

namespace {

using namespace brindlex::bench;

constexpr int ExtraStartsPerRun = 4;

// The release build, with the C++ runtime linked in, is held to tighter start-up and memory
// targets than a build that loads the runtime's shared libraries.
#ifdef BRINDLEX_SELF_CONTAINED
constexpr double StartupRatioTarget = 1.3;
constexpr double PeakKiBTarget = 2048;
#else
constexpr double StartupRatioTarget = 2;
constexpr double PeakKiBTarget = 4096;
#endif

const std::string FloorProgram = BRINDLEX_PERF_FLOOR_PATH;

// What one run of a program shows. Everything is a double so that medians come out alike.
struct RunFigures {
  double answerCpu = 0;  // ms of processor per s of waiting
  double entryCpu = 0;
  double answerWakeups = 0;  // per s of waiting
  double entryWakeups = 0;
  double idleBytes = 0;     // sent to the terminal during both waits
  double bytesWritten = 0;  // one cycle, from the start
  double writeCalls = 0;
  double bytesArrived = 0;  // as read on the master side
  double startupMs = 0;
  double peakKiB = 0;
  double echoMedianMs = 0;
  double echoP99Ms = 0;
  double keyCpuUs = 0;      // processor time per key typed at the prompt (digit or erase)
  std::string screenFault;  // how the screen after the cycle differs, empty when it does not
};

double Milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * values.size()));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::string Trimmed(std::string_view text) {
  return std::string(VisibleText(text));
}

[[noreturn]] void Fail(const PtySession& session, const std::string& what) {
  std::string message =
      what + (session.Ended() ? " (the program has ended)" : "") + "; the screen shows:\n";
  for (int row = 1; row <= ScreenHeight; ++row) message += "  |" + session.Screen().Row(row) + "\n";
  throw std::runtime_error(message);
}

Clock::time_point Expect(PtySession& session,
                         const std::function<bool(const TerminalEmulator&)>& done,
                         const std::string& what) {
  const std::optional<Clock::time_point> at = session.WaitFor(done, milliseconds(5000));
  if (!at) Fail(session, "timed out waiting for " + what);
  return *at;
}

std::function<bool(const TerminalEmulator&)> Shows(std::string text) {
  return [text](const TerminalEmulator& screen) { return screen.FindRow(text) != 0; };
}

// Processor time and wake-ups of the program over `wait` of doing nothing, after a moment
// for it to settle into its wait.
void MeasureWait(PtySession& session, int waitMilliseconds, double& cpu, double& wakeups,
                 double& idleBytes) {
  session.Pump(milliseconds(100));
  const ProcessorSample before = SampleProcessor(session.Pid());
  const Clock::time_point start = Clock::now();
  idleBytes += static_cast<double>(session.Pump(milliseconds(waitMilliseconds)));
  const ProcessorSample after = SampleProcessor(session.Pid());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  cpu = static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e6 / seconds;
  wakeups = static_cast<double>(after.wakeups - before.wakeups) / seconds;
}

// Types 640 and 480, each key waited for on the screen, through to the restart question.
void TypeCycle(PtySession& session) {
  const std::string_view prompts[] = {WidthPrompt, HeightPrompt};
  std::size_t entry = 0;
  std::string typed;
  for (const char key : CycleKeys) {
    session.Send(std::string_view(&key, 1));
    if (key != '\r') {
      typed += key;
      Expect(session, Shows(std::string(prompts[entry]) + typed), "the echo of " + typed);
      continue;
    }
    typed.clear();
    const std::string next = Trimmed(++entry < 2 ? prompts[entry] : RestartQuestion);
    Expect(session, Shows(next), "\"" + next + "\"");
  }
  session.Settle(milliseconds(50), milliseconds(2000));
}

// How the screen differs from the one the cycle should leave, empty when it does not.
std::string ScreenFault(const TerminalEmulator& screen) {
  for (int row = 1; row <= ScreenHeight; ++row) {
    const std::string want =
        row <= static_cast<int>(CycleRows.size()) ? Trimmed(CycleRows[row - 1]) : std::string();
    if (screen.Row(row) != want) {
      return "row " + std::to_string(row) + " shows \"" + screen.Row(row) + "\", not \"" + want +
             "\"";
    }
  }
  if (screen.CursorRow() != CycleCursorRow || screen.CursorColumn() != 1) {
    return "the cursor is at row " + std::to_string(screen.CursorRow()) + ", column " +
           std::to_string(screen.CursorColumn());
  }
  return "";
}

// Types a digit and erases it again, `keys` times, at the width prompt; each key is sent
// when the previous one's effect is on the screen.
void MeasureEcho(PtySession& session, int keys, RunFigures& figures) {
  const std::string prompt = Trimmed(WidthPrompt);
  const int row = session.Screen().FindRow(prompt);
  std::vector<double> latencies;
  const ProcessorSample before = SampleProcessor(session.Pid());
  for (int index = 0; index < keys; ++index) {
    const std::string digit(1, static_cast<char>('1' + index % 9));
    const Clock::time_point sent = Clock::now();
    session.Send(digit);
    const Clock::time_point shown = Expect(
        session,
        [&](const TerminalEmulator& screen) { return screen.Row(row) == prompt + " " + digit; },
        "the echo of " + digit);
    latencies.push_back(Milliseconds(shown - sent));
    session.Send("\x7f");
    Expect(
        session, [&](const TerminalEmulator& screen) { return screen.Row(row) == prompt; },
        "the erase of " + digit);
  }
  const ProcessorSample after = SampleProcessor(session.Pid());
  figures.keyCpuUs = static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e3 / (2 * keys);
  figures.echoMedianMs = Median(latencies);
  figures.echoP99Ms = Percentile(latencies, 0.99);
}

// One run: start, one cycle, the answer wait, "y", the number entry's wait, key echo.
RunFigures Run(const std::string& path, const RunOptions& options) {
  RunFigures figures;
  PtySession session(path, false, options.term);
  const Clock::time_point prompted =
      Expect(session, Shows(Trimmed(WidthPrompt)), "the first prompt");
  figures.startupMs = Milliseconds(prompted - session.Started());

  TypeCycle(session);
  figures.screenFault = ScreenFault(session.Screen());
  const std::optional<WriteCounts> written = ReadWriteCounts(session.Pid());
  const std::optional<std::uint64_t> peak = PeakResidentKiB(session.Pid());
  if (!written || !peak) Fail(session, "the kernel's figures of the program");
  figures.bytesWritten = static_cast<double>(written->bytes);
  figures.writeCalls = static_cast<double>(written->calls);
  figures.bytesArrived = static_cast<double>(session.BytesReceived());
  figures.peakKiB = static_cast<double>(*peak);
  MeasureWait(session, options.waitMilliseconds, figures.answerCpu, figures.answerWakeups,
              figures.idleBytes);

  session.Send("y");
  Expect(
      session,
      [prompt = Trimmed(WidthPrompt)](const TerminalEmulator& screen) {
        return screen.Row(4) == prompt && screen.Row(5).empty() && screen.Row(2) != "";
      },
      "the next cycle's first prompt");
  MeasureWait(session, options.waitMilliseconds, figures.entryCpu, figures.entryWakeups,
              figures.idleBytes);
  MeasureEcho(session, options.keys, figures);
  return figures;
}

// Milliseconds from the fork to the first prompt on the screen.
double StartUp(const std::string& path, const std::string& term) {
  PtySession session(path, false, term);
  return Milliseconds(Expect(session, Shows(Trimmed(WidthPrompt)), "the first prompt") -
                      session.Started());
}

std::string ProcessorModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

void PrintMachine(const RunOptions& options) {
  utsname system{};
  uname(&system);
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  std::printf("machine: %u processors, %s, Linux %s; %s\n", std::thread::hardware_concurrency(),
              ProcessorModel().c_str(), system.release, date);
  std::printf("program: %s\nfloor:   %s\nTERM:    %s\n", options.program.c_str(),
              FloorProgram.c_str(), options.term.c_str());
  std::printf("medians over %d runs; waits of %.1f s; %d keys echoed per run\n\n", options.runs,
              options.waitMilliseconds / 1000.0, options.keys);
  std::fflush(stdout);
}

struct Row {
  const char* figure;
  double program;
  double floor;
  std::string limit;
  std::string target;
  bool met;
};

void PrintTable(const std::vector<Row>& rows) {
  std::printf("%-44s %10s %10s  %-16s %-14s %s\n", "figure", "program", "floor", "limit", "target",
              "met");
  for (const Row& row : rows) {
    std::printf("%-44s %10.3f %10.3f  %-16s %-14s %s\n", row.figure, row.program, row.floor,
                row.limit.c_str(), row.target.c_str(), row.met ? "yes" : "NO");
  }
}

std::string Number(double value, int decimals = 0) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const RunOptions options =
      ParseRunOptions(argc, argv, {BRINDLEX_CALC_PATH, 7, 2000, 300},
                      "perf_bench [PROGRAM] [--runs N] [--wait SECONDS] [--keys N] [--term NAME]");
  PrintMachine(options);

  std::vector<RunFigures> program, floor;
  std::vector<double> programStarts, floorStarts;
  try {
    // One start of each first, not counted, so that both runs find the files they load in
    // the page cache alike.
    StartUp(options.program, options.term);
    StartUp(FloorProgram, options.term);
    for (int run = 1; run <= options.runs; ++run) {
      std::fprintf(stderr, "run %d of %d\r", run, options.runs);
      program.push_back(Run(options.program, options));
      floor.push_back(Run(FloorProgram, options));
      // A start takes milliseconds and varies more than the rest: more starts, interleaved.
      for (int start = 0; start < ExtraStartsPerRun; ++start) {
        programStarts.push_back(StartUp(options.program, options.term));
        floorStarts.push_back(StartUp(FloorProgram, options.term));
      }
    }
    std::fprintf(stderr, "\n");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "\nperf_bench: %s", failure.what());
    return 1;
  }

  auto median = [](const std::vector<RunFigures>& runs, double RunFigures::*field) {
    std::vector<double> values;
    for (const RunFigures& run : runs) values.push_back(run.*field);
    return Median(values);
  };
  auto both = [&](double RunFigures::*field) {
    return std::pair(median(program, field), median(floor, field));
  };

  const TrafficFloor traffic = CycleTrafficFloor();
  const double minimum = static_cast<double>(traffic.Total());
  const double flushPoints = static_cast<double>(CycleFlushPoints);
  const auto [answerCpu, floorAnswerCpu] = both(&RunFigures::answerCpu);
  const auto [entryCpu, floorEntryCpu] = both(&RunFigures::entryCpu);
  const auto [answerWakeups, floorAnswerWakeups] = both(&RunFigures::answerWakeups);
  const auto [entryWakeups, floorEntryWakeups] = both(&RunFigures::entryWakeups);
  const auto [idleBytes, floorIdleBytes] = both(&RunFigures::idleBytes);
  const auto [bytes, floorBytes] = both(&RunFigures::bytesWritten);
  const auto [arrived, floorArrived] = both(&RunFigures::bytesArrived);
  const auto [calls, floorCalls] = both(&RunFigures::writeCalls);
  for (const RunFigures& run : program) programStarts.push_back(run.startupMs);
  for (const RunFigures& run : floor) floorStarts.push_back(run.startupMs);
  const double startup = Median(programStarts);
  const double floorStartup = Median(floorStarts);
  const auto [peak, floorPeak] = both(&RunFigures::peakKiB);
  const auto [echo, floorEcho] = both(&RunFigures::echoMedianMs);
  const auto [echo99, floorEcho99] = both(&RunFigures::echoP99Ms);
  const auto [keyCpu, floorKeyCpu] = both(&RunFigures::keyCpuUs);

  PrintTable({
      {"1 processor, answer wait (ms per s)", answerCpu, floorAnswerCpu, "0", "< 1", answerCpu < 1},
      {"1 processor, number entry (ms per s)", entryCpu, floorEntryCpu, "0", "< 1", entryCpu < 1},
      {"1 wake-ups, answer wait (per s)", answerWakeups, floorAnswerWakeups, "0", "< 1",
       answerWakeups < 1},
      {"1 wake-ups, number entry (per s)", entryWakeups, floorEntryWakeups, "0", "< 1",
       entryWakeups < 1},
      {"1 bytes sent while waiting (both waits)", idleBytes, floorIdleBytes, "0", "0",
       idleBytes == 0},
      {"2 bytes written, one cycle", bytes, floorBytes, Number(minimum) + " minimum",
       "<= " + Number(1.3 * minimum, 1), bytes <= 1.3 * minimum},
      {"2 bytes arriving at the terminal, one cycle", arrived, floorArrived,
       Number(minimum) + " minimum", "-", true},
      {"2 write calls, one cycle", calls, floorCalls, Number(flushPoints) + " flush points",
       "<= " + Number(flushPoints), calls <= flushPoints},
      {"3 start-up to the first prompt (ms)", startup, floorStartup, Number(floorStartup, 3),
       "< " + Number(StartupRatioTarget * floorStartup, 3),
       startup < StartupRatioTarget * floorStartup},
      {"3 start-up, ratio to the floor program", startup / floorStartup, 1.0, "1",
       "< " + Number(StartupRatioTarget, 1), startup < StartupRatioTarget * floorStartup},
      {"3 peak resident memory (KiB)", peak, floorPeak, Number(floorPeak),
       "< " + Number(PeakKiBTarget), peak < PeakKiBTarget},
      {"4 key echo latency, median (ms)", echo, floorEcho, Number(floorEcho, 3), "< 0.2",
       echo < 0.2},
      {"4 key echo latency, 99th percentile (ms)", echo99, floorEcho99, Number(floorEcho99, 3), "-",
       true},
      {"4 processor per key (us)", keyCpu, floorKeyCpu, Number(floorKeyCpu, 1), "-", true},
  });

  std::printf(
      "\nminimum bytes of one cycle: %zu = set-up %zu (colour, auto-wrap off) + cursor %zu"
      " (shown, hidden) + erase %zu + text %zu (each row's visible text once) + moves %zu"
      " (one per row start not reached by the output before it: CR and line feeds or a"
      " cursor position, the shorter)\n",
      traffic.Total(), traffic.setUp, traffic.cursor, traffic.erase, traffic.text, traffic.moves);
  std::printf("start-up: median of %zu starts of each program\n", programStarts.size());
  std::printf("flush points of one cycle: %zu (one per key waited for, one at the answer wait)\n",
              CycleFlushPoints);
  for (const auto* runs : {&program, &floor}) {
    for (const RunFigures& run : *runs) {
      if (run.screenFault.empty()) continue;
      std::printf("note: %s: after the cycle %s\n", runs == &program ? "program" : "floor",
                  run.screenFault.c_str());
      break;
    }
  }
  return 0;
}
