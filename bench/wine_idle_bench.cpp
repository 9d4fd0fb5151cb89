// Idle and start-up of the Windows program under wine: starts brindlex-calc.exe through wine in
// a pseudo-terminal of its own (80 by 25; wine's console draws on it), and prints, medians over
// several runs,
//   1. the time from the start to the first prompt on the terminal,
//   2. processor time while the program waits in the number entry and at " Start again ? ",
//      of the program's processes (the program and the console host that wine starts for it)
//      and, apart, of the wineserver that they all share, beside the wineserver's own figure
//      with no program running,
//   3. the wake-ups of the program's processes per second of waiting.
//
// Usage: wine_idle_bench PROGRAM.exe [--runs N] [--wait SECONDS]
// A running wineserver (wineserver -p) makes the start-up figure that of a warm wine; without
// one the first run starts it.

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/pty_session.h"
#include "support/system/median.h"

namespace {

using brindlex::bench::ProcessorSample;
using brindlex::bench::RestartQuestion;
using brindlex::bench::SampleProcessor;
using brindlex::bench::VisibleText;
using brindlex::bench::WidthPrompt;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string program;
  int runs = 5;
  double waitSeconds = 3;
};

// The parent of `pid` and its command name, from /proc.
bool ReadStat(pid_t pid, pid_t& parent, std::string& name) {
  const std::optional<brindlex::testing::ProcessStat> stat = brindlex::testing::ReadStat(pid);
  if (!stat) return false;
  parent = stat->parent;
  name = stat->name;
  return true;
}

struct Processes {
  std::vector<pid_t> program;  // the started process and everything below it
  std::vector<pid_t> console;  // the console hosts that started since `earlier` was taken
  std::vector<pid_t> server;   // wineserver
};

// wine starts a console host of its own for a program on a terminal, outside the program's
// process tree: the host is the one that was not there before.
std::vector<pid_t> ConsoleHosts() {
  std::vector<pid_t> hosts;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const pid_t pid = std::atoi(entry->d_name);
      pid_t parent = 0;
      std::string name;
      if (pid > 0 && ReadStat(pid, parent, name) && name.rfind("conhost", 0) == 0) {
        hosts.push_back(pid);
      }
    }
    closedir(proc);
  }
  return hosts;
}

Processes FindProcesses(pid_t root, const std::vector<pid_t>& earlierHosts) {
  std::vector<std::pair<pid_t, pid_t>> all;  // pid, parent
  Processes found;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const pid_t pid = std::atoi(entry->d_name);
      pid_t parent = 0;
      std::string name;
      if (pid <= 0 || !ReadStat(pid, parent, name)) continue;
      all.emplace_back(pid, parent);
      if (name.rfind("wineserver", 0) == 0) found.server.push_back(pid);
    }
    closedir(proc);
  }
  for (const pid_t host : ConsoleHosts()) {
    if (std::find(earlierHosts.begin(), earlierHosts.end(), host) == earlierHosts.end()) {
      found.console.push_back(host);
    }
  }
  found.program.push_back(root);
  for (std::size_t next = 0; next < found.program.size(); ++next) {
    for (const auto& [pid, parent] : all) {
      if (parent == found.program[next]) found.program.push_back(pid);
    }
  }
  return found;
}

ProcessorSample Sum(const std::vector<pid_t>& pids) {
  ProcessorSample total;
  for (const pid_t pid : pids) {
    const ProcessorSample one = SampleProcessor(pid);
    total.nanoseconds += one.nanoseconds;
    total.wakeups += one.wakeups;
  }
  return total;
}

// The terminal's output with escape sequences taken out, so that text drawn in pieces is found.
class Terminal {
 public:
  explicit Terminal(int master) : master_(master) {}

  void Drain(int timeoutMilliseconds) {
    pollfd watched{master_, POLLIN, 0};
    if (poll(&watched, 1, timeoutMilliseconds) <= 0) return;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    for (ssize_t at = 0; at < count; ++at) Take(buffer[at]);
  }

  bool WaitFor(const std::string& text, std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (text_.find(text) == std::string::npos) {
      if (Clock::now() >= deadline) return false;
      Drain(20);
    }
    text_.clear();
    return true;
  }

  void Type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) std::perror("write");
  }

 private:
  void Take(char byte) {
    if (escape_) {
      // ESC [ ... final byte, or ESC and one byte.
      if (byte == '[' && !csi_) {
        csi_ = true;
        return;
      }
      if (!csi_ || (byte >= 0x40 && byte <= 0x7E)) escape_ = csi_ = false;
      return;
    }
    if (byte == '\x1b') {
      escape_ = true;
      return;
    }
    if (byte >= 32) text_ += byte;
  }

  int master_;
  bool escape_ = false;
  bool csi_ = false;
  std::string text_;
};

// A prompt as the terminal's text shows it: the console moves the cursor over blanks rather than
// drawing them, so the leading and trailing blanks are left out.
std::string DrawnText(std::string_view prompt) {
  return std::string(VisibleText(prompt).substr(1));
}

struct RunFigures {
  double startupMs = 0;
  double entryProgramCpu = 0;  // ms of processor per s of waiting
  double entryServerCpu = 0;
  double entryWakeups = 0;  // per s
  double answerProgramCpu = 0;
  double answerServerCpu = 0;
  double answerWakeups = 0;
};

struct IdleFigures {
  double programCpu;
  double serverCpu;
  double wakeups;
};

IdleFigures MeasureIdle(pid_t root, const std::vector<pid_t>& earlierHosts, Terminal& terminal,
                        double seconds) {
  // Whatever the last key set going has settled first.
  for (int i = 0; i < 10; ++i) terminal.Drain(20);
  Processes processes = FindProcesses(root, earlierHosts);
  if (processes.console.empty()) std::fprintf(stderr, "no console host found\n");
  processes.program.insert(processes.program.end(), processes.console.begin(),
                           processes.console.end());
  const ProcessorSample programBefore = Sum(processes.program);
  const ProcessorSample serverBefore = Sum(processes.server);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const ProcessorSample programAfter = Sum(processes.program);
  const ProcessorSample serverAfter = Sum(processes.server);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  return {(programAfter.nanoseconds - programBefore.nanoseconds) / 1e6 / elapsed,
          (serverAfter.nanoseconds - serverBefore.nanoseconds) / 1e6 / elapsed,
          (programAfter.wakeups - programBefore.wakeups) / elapsed};
}

RunFigures OneRun(const Options& options) {
  brindlex::testing::PseudoTerminal pty(80, 25);
  const std::vector<pid_t> earlierHosts = ConsoleHosts();
  brindlex::testing::StartOptions start;
  start.environment = {"WINEDEBUG=-all"};
  const auto started = Clock::now();
  const pid_t child = brindlex::testing::StartOnTerminal(pty, {"wine", options.program}, start);
  if (child < 0) {
    std::perror("wine on a pseudo-terminal");
    std::exit(1);
  }
  const int master = pty.Master();
  Terminal terminal(master);
  RunFigures figures;
  if (!terminal.WaitFor(DrawnText(WidthPrompt), std::chrono::seconds(60))) {
    std::fprintf(stderr, "the first prompt never came\n");
    std::exit(1);
  }
  figures.startupMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  const IdleFigures entry = MeasureIdle(child, earlierHosts, terminal, options.waitSeconds);
  terminal.Type("640\r480\r");
  if (!terminal.WaitFor(DrawnText(RestartQuestion), std::chrono::seconds(30))) {
    std::fprintf(stderr, "the question never came\n");
    std::exit(1);
  }
  const IdleFigures answer = MeasureIdle(child, earlierHosts, terminal, options.waitSeconds);
  figures.entryProgramCpu = entry.programCpu;
  figures.entryServerCpu = entry.serverCpu;
  figures.entryWakeups = entry.wakeups;
  figures.answerProgramCpu = answer.programCpu;
  figures.answerServerCpu = answer.serverCpu;
  figures.answerWakeups = answer.wakeups;
  terminal.Type("n");
  int status = 0;
  for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) == 0; ++i) terminal.Drain(20);
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  pty.CloseMaster();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int at = 1; at < argc; ++at) {
    const std::string argument = argv[at];
    if (argument == "--runs" && at + 1 < argc) {
      options.runs = std::max(1, std::atoi(argv[++at]));
    } else if (argument == "--wait" && at + 1 < argc) {
      options.waitSeconds = std::max(0.1, std::atof(argv[++at]));
    } else {
      options.program = argument;
    }
  }
  if (options.program.empty()) {
    std::fprintf(stderr, "usage: wine_idle_bench PROGRAM.exe [--runs N] [--wait SECONDS]\n");
    return 2;
  }
  // The wineserver on its own (with wine's services), for comparison.
  const std::vector<pid_t> servers = FindProcesses(getpid(), {}).server;
  const ProcessorSample serverBefore = Sum(servers);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(options.waitSeconds));
  const double serverAlone = (Sum(servers).nanoseconds - serverBefore.nanoseconds) / 1e6 /
                             std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<RunFigures> runs;
  for (int run = 0; run < options.runs; ++run) runs.push_back(OneRun(options));
  const auto median = [&](double RunFigures::*field) {
    std::vector<double> values;
    for (const RunFigures& run : runs) values.push_back(run.*field);
    return brindlex::testing::Median(values);
  };
  std::printf("brindlex-calc under wine, medians of %d runs, waits of %.1f s\n", options.runs,
              options.waitSeconds);
  std::printf("wineserver, no program running         %8.3f ms per s\n", serverAlone);
  std::printf("start-up to the first prompt          %8.1f ms\n", median(&RunFigures::startupMs));
  std::printf("waiting in the number entry: program  %8.3f ms per s, %.2f wake-ups per s\n",
              median(&RunFigures::entryProgramCpu), median(&RunFigures::entryWakeups));
  std::printf("                             wineserver %6.3f ms per s\n",
              median(&RunFigures::entryServerCpu));
  std::printf("waiting at \" Start again ? \": program %8.3f ms per s, %.2f wake-ups per s\n",
              median(&RunFigures::answerProgramCpu), median(&RunFigures::answerWakeups));
  std::printf("                             wineserver %6.3f ms per s\n",
              median(&RunFigures::answerServerCpu));
}
