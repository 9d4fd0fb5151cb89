// The batch form's streams, seen from outside: a reader that goes away stops the run at once,
// warnings are written in pieces rather than a system call each, and where a person types the
// lines each result comes as its line is done.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "e2e/e2e_programs.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"
#include "support/system/process_figures.h"
#include "support/system/process_probe.h"

namespace brindlex::testing {
namespace {

const std::string Line = "640 480\n";
const std::string Result = "145 434\n";

std::string WarningOfLine(long number) {
  return "brindlex-calc: line " + std::to_string(number) +
         ": warning: 434 lines exceed 346, the waterfall runs longer than 13.7 s\n";
}

// An unnamed file of the test's own, removed when closed.
struct ScratchFile {
  std::FILE* file = std::tmpfile();
  ~ScratchFile() {
    if (file != nullptr) std::fclose(file);
  }
  int Fd() const { return fileno(file); }
  std::string Contents() const {
    std::string contents;
    char buffer[4096];
    for (ssize_t count; (count = pread(Fd(), buffer, sizeof buffer, contents.size())) > 0;) {
      contents.append(buffer, static_cast<std::size_t>(count));
    }
    return contents;
  }
};

// What the process has read (the bytes its reads returned) and the write calls it has made so
// far, from /proc/<pid>/io.
struct Traffic {
  std::uint64_t bytesRead = 0;
  std::uint64_t writeCalls = 0;
};

std::optional<Traffic> TrafficOf(pid_t pid) {
  const std::optional<std::uint64_t> bytesRead =
      ProcField("/proc/" + std::to_string(pid) + "/io", "rchar:");
  const std::optional<WriteCounts> writes = ReadWriteCounts(pid);
  if (!bytesRead || !writes) return std::nullopt;
  return Traffic{*bytesRead, writes->calls};
}

// Starts `brindlex-calc -` with the three descriptors as its standard streams and SIGPIPE
// ignored or at its default action, whatever the test runner has. The pipes are made with
// O_CLOEXEC, so that the program holds no end of them but its own.
pid_t StartBatch(int input, int output, int errors, bool pipeSignalIgnored) {
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGPIPE, pipeSignalIgnored ? SIG_IGN : SIG_DFL);
    dup2(input, 0);
    dup2(output, 1);
    dup2(errors, 2);
    execl(Calculator.c_str(), Calculator.c_str(), "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

int ShellStatusOf(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return ShellStatus(status);
}

class ClosedReaderTest : public ::testing::TestWithParam<bool> {};

// `brindlex-calc - < lines | head -1`: once the reader has gone, the next write of the results
// fails, and the program stops there, leaving most of its input unread. With SIGPIPE at its
// default action that signal ends it; ignored, the program says so and ends with status 1.
// Either way the warnings of the lines it did are out before it ends.
TEST_P(ClosedReaderTest, StopsAtTheFirstFailedWrite) {
  const bool pipeSignalIgnored = GetParam();
  constexpr long Lines = 200'000;
  ScratchFile input;
  ScratchFile errors;
  ASSERT_NE(input.file, nullptr);
  ASSERT_NE(errors.file, nullptr);
  std::string lines;
  for (long number = 0; number < Lines; ++number) lines += Line;
  ASSERT_EQ(pwrite(input.Fd(), lines.data(), lines.size(), 0), static_cast<ssize_t>(lines.size()));
  int results[2];
  ASSERT_EQ(pipe2(results, O_CLOEXEC), 0);

  // The program and the test share the input's file offset: where it stands at the end tells
  // how far the program read.
  const pid_t child = StartBatch(input.Fd(), results[1], errors.Fd(), pipeSignalIgnored);
  close(results[1]);
  std::string first;
  for (char c = 0; c != '\n' && read(results[0], &c, 1) == 1;) first += c;
  close(results[0]);
  const int status = ShellStatusOf(child);

  EXPECT_EQ(first, Result);
  EXPECT_EQ(status, pipeSignalIgnored ? 1 : 128 + SIGPIPE);
  const off_t read = lseek(input.Fd(), 0, SEEK_CUR);
  EXPECT_LT(read, static_cast<off_t>(lines.size() / 10)) << "read on after the reader went away";

  std::string warnings = errors.Contents();
  if (pipeSignalIgnored) {
    const std::string lost = "brindlex-calc: cannot write the results\n";
    ASSERT_TRUE(warnings.ends_with(lost)) << warnings.substr(warnings.size() - 200);
    warnings.resize(warnings.size() - lost.size());
  }
  EXPECT_FALSE(warnings.empty()) << "no warning came out";
  std::string expected;
  for (long number = 1; expected.size() < warnings.size(); ++number) {
    expected += WarningOfLine(number);
  }
  EXPECT_EQ(warnings, expected);
}

INSTANTIATE_TEST_SUITE_P(PipeSignal, ClosedReaderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ignored" : "Default"; });

// A warning costs no write of its own: thousands of lines, each with its warning, take a few
// writes while the input is still open; at its end everything is out, each stream in order.
TEST(BatchStreamsTest, WarningsAreWrittenInPiecesAndAllAtTheEnd) {
  constexpr long Lines = 4000;
  ScratchFile output;
  ScratchFile errors;
  ASSERT_NE(output.file, nullptr);
  ASSERT_NE(errors.file, nullptr);
  int input[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
  const pid_t child = StartBatch(input[0], output.Fd(), errors.Fd(), false);
  close(input[0]);

  // Waiting for its first line, it has read and written nothing but its own start.
  ASSERT_TRUE(AwaitAsleep(child));
  const std::optional<Traffic> atStart = TrafficOf(child);
  ASSERT_TRUE(atStart);
  std::string lines;
  for (long number = 0; number < Lines; ++number) lines += Line;
  for (std::size_t at = 0; at < lines.size();) {
    const ssize_t count = write(input[1], lines.data() + at, lines.size() - at);
    ASSERT_GT(count, 0);
    at += static_cast<std::size_t>(count);
  }
  // All taken in, and waiting for more.
  std::optional<Traffic> done;
  for (int look = 0; look < 1000; ++look) {
    ASSERT_TRUE(AwaitAsleep(child));
    done = TrafficOf(child);
    ASSERT_TRUE(done);
    if (done->bytesRead - atStart->bytesRead >= lines.size()) break;
    usleep(2000);
  }
  ASSERT_GE(done->bytesRead - atStart->bytesRead, lines.size());
  EXPECT_LE((done->writeCalls - atStart->writeCalls) * 100, static_cast<std::uint64_t>(Lines))
      << done->writeCalls - atStart->writeCalls << " writes for " << Lines << " warnings";

  close(input[1]);
  EXPECT_EQ(ShellStatusOf(child), 0);
  std::string results;
  std::string warnings;
  for (long number = 1; number <= Lines; ++number) {
    results += Result;
    warnings += WarningOfLine(number);
  }
  EXPECT_EQ(output.Contents(), results);
  EXPECT_EQ(errors.Contents(), warnings);
}

// Typed at a terminal, each line's result and warning show as soon as it is entered, long
// before the end of the input (Ctrl+D).
TEST(BatchStreamsTest, AtATerminalEachLineIsAnsweredAtOnce) {
  TmuxSession session({Calculator, "-"});
  session.SendText("640 480\r");
  ASSERT_TRUE(session.WaitForText("145 434")) << session.Screen();
  EXPECT_TRUE(session.WaitForText("line 1: warning: 434 lines exceed 346")) << session.Screen();
  // Its result first, then its warning, as they were made.
  const std::vector<std::string> rows = session.Rows();
  EXPECT_EQ(rows[1], "145 434") << session.Screen();
  EXPECT_EQ(rows[2].rfind("brindlex-calc: line 1: warning:", 0), 0u) << session.Screen();
  session.SendText("1920 1080\r");
  ASSERT_TRUE(session.WaitForText("145 326")) << session.Screen();
  session.SendBytes("\x04");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

// With only standard input at the terminal (results and warnings go to files), each line is
// still answered as soon as it is entered: the files hold it while the input is still open.
TEST(BatchStreamsTest, WithOnlyStandardInputAtATerminalEachLineIsAnsweredAtOnce) {
  TmuxSession session(
      {"sh", "-c", "exec \"$0\" - >{folder}/results 2>{folder}/warnings", Calculator});
  session.SendText("640 480\r");
  EXPECT_TRUE(session.WaitForFileHolding("results", "145 434\n"));
  EXPECT_TRUE(session.WaitForFileHolding("warnings", "line 1: warning: 434 lines exceed 346"));
  session.SendText("1920 1080\r");
  EXPECT_TRUE(session.WaitForFileHolding("results", "145 434\n145 326\n"));
  session.SendBytes("\x04");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

}  // namespace
}  // namespace brindlex::testing
