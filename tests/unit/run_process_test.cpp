// The end-to-end tests' way of running a program to its end: its status as a shell reports it,
// what it wrote to each stream, what it reads, its environment, its session and its deadline.

#include "support/pane/run_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brindlex::testing {
namespace {

// A table drives a single parameterised test: each row gives a command, the options it runs with
// and the results expected of it. The small builders each fill in one kind of option and leave the
// others at their defaults, so a row shows just what it varies. The test body passes the row to
// RunProcess and compares status, both streams and the timeout flag.
struct RunCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> command;
  ProcessOptions options;
  // 128 plus the signal number when a signal ended the program: SIGTERM gives 143, SIGKILL 137.
  int status;
  std::string output;
  // A row that leaves this out still checks it: anything on standard error fails the case.
  std::string errors = "";
  bool timedOut = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RunCase's namespace.
void PrintTo(const RunCase& run, std::ostream* out) {
  *out << run.name;
}

// No input still leaves descriptor 0 open, and cat ends at once; closed means the program has no
// descriptor 0.
ProcessOptions WithInput(std::optional<std::string> input, bool closed = false) {
  ProcessOptions options;
  options.input = std::move(input);
  options.inputClosed = closed;
  return options;
}

// "NAME=value" sets a variable, a bare "NAME" removes it.
ProcessOptions WithEnvironment(std::vector<std::string> environment) {
  ProcessOptions options;
  options.environment = std::move(environment);
  return options;
}

ProcessOptions InANewSession() {
  ProcessOptions options;
  options.newSession = true;
  return options;
}

ProcessOptions WithTimeout(std::chrono::milliseconds timeout) {
  ProcessOptions options;
  options.timeout = timeout;
  return options;
}

// Whether the shell leads a session of its own.
const std::vector<std::string> SessionLeader = {
    "sh", "-c",
    "if [ \"$(ps -o sid= -p $$ | tr -d ' ')\" = $$ ]; then echo leader; else echo not; fi"};

class RunProcessTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunProcessTest, ReportsWhatTheProgramDid) {
  const RunCase& run = GetParam();
  const ProcessResult result = RunProcess(run.command, run.options);
  EXPECT_EQ(result.status, run.status);
  EXPECT_EQ(result.output, run.output);
  EXPECT_EQ(result.errors, run.errors);
  // Tells a kill at the deadline from a program that SIGKILL ended otherwise, as 137 alone cannot.
  EXPECT_EQ(result.timedOut, run.timedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunProcessTest,
    ::testing::Values(
        RunCase{
            "ExitStatus", {"sh", "-c", "echo out; echo err >&2; exit 3"}, {}, 3, "out\n", "err\n"},
        RunCase{"EndedBySignal", {"sh", "-c", "kill -TERM $$"}, {}, 128 + 15, ""},
        RunCase{"NoSuchProgram", {"/nonexistent/program"}, {}, 127, ""},
        RunCase{"FoundInPath", {"true"}, {}, 0, ""},
        RunCase{"ReadsTheInput", {"cat"}, WithInput("two\nlines\n"), 0, "two\nlines\n"},
        RunCase{"ReadsNothingWithoutInput", {"cat"}, WithInput(std::nullopt), 0, ""},
        RunCase{"NoStandardInputWhenClosed",
                {"sh", "-c", "if [ -e /proc/self/fd/0 ]; then echo open; else echo closed; fi"},
                WithInput(std::nullopt, true),
                0,
                "closed\n"},
        RunCase{"EnvironmentAddedAndRemoved",
                {"sh", "-c", "echo \"$BRINDLEX_SEEN ${HOME-unset}\""},
                WithEnvironment({"BRINDLEX_SEEN=seen", "HOME"}),
                0,
                "seen unset\n"},
        RunCase{"SessionOfItsOwn", SessionLeader, InANewSession(), 0, "leader\n"},
        RunCase{"SessionOfTheCaller", SessionLeader, {}, 0, "not\n"},
        RunCase{"KilledAtTheDeadline",
                {"sleep", "10"},
                WithTimeout(std::chrono::milliseconds(200)),
                128 + 9,
                "",
                "",
                true}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlex::testing
