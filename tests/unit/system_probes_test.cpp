// The tests' and the benchmarks' means of the host: a program started on a pseudo-terminal of
// the test's own, and the reading of /proc files, on fixtures where their layout is tricky.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/system/process_figures.h"
#include "support/system/process_probe.h"
#include "support/system/pseudo_terminal.h"
#include "support/system/signal_defaults.h"

namespace brindlex::testing {
namespace {

// Everything the master side reads until the program and its children let go of the terminal.
std::string ReadToTheEnd(int master) {
  std::string text;
  char buffer[256];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) break;
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The program's controlling terminal is the pair's, of the pair's size, on all three streams,
// with the environment it was given; a program that cannot be run ends with 127.
TEST(PseudoTerminalTest, StartsTheProgramOnItsOwnControllingTerminal) {
  PseudoTerminal pty(37, 11);
  ASSERT_TRUE(pty.Opened());
  StartOptions options;
  options.environment = {"BRINDLEX_PROBE=seen"};
  const pid_t child = StartOnTerminal(
      pty,
      {"sh", "-c",
       "stty size; test -t 0 && test -t 1 && test -t 2 && echo streams; "
       "[ \"$(ps -o tty= -p $$)\" != '?' ] && echo controlling; echo \"$BRINDLEX_PROBE\"; "
       "exit 3"},
      options);
  ASSERT_GT(child, 0);
  EXPECT_LT(pty.Terminal(), 0) << "the caller keeps no copy of the terminal side";
  const std::string shown = ReadToTheEnd(pty.Master());
  EXPECT_EQ(ExitStatusOf(child), 3);
  EXPECT_EQ(shown, "11 37\r\nstreams\r\ncontrolling\r\nseen\r\n");

  PseudoTerminal other;
  const pid_t missing = StartOnTerminal(other, {"/nonexistent/program"});
  ASSERT_GT(missing, 0);
  EXPECT_EQ(ReadToTheEnd(other.Master()), "cannot start /nonexistent/program\r\n");
  EXPECT_EQ(ExitStatusOf(missing), 127);
}

TEST(PseudoTerminalTest, StandardOutputCanStayTheCallers) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Opened());
  StartOptions options;
  options.outputOnTerminal = false;
  const pid_t child = StartOnTerminal(pty, {"sh", "-c", "test -t 1 || echo off >&2"}, options);
  ASSERT_GT(child, 0);
  EXPECT_EQ(ReadToTheEnd(pty.Master()), "off\r\n");
  EXPECT_EQ(ExitStatusOf(child), 0);
}

class ProcFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "proc-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path folder_;
};

// A command name may hold blanks and parentheses; the fields after it are counted from the last
// ')'.
TEST_F(ProcFileTest, StatFieldsFollowTheLastParenthesis) {
  const std::string path =
      Write("stat", "4242 (a) b (c)) S 17 4242 4242 0 -1 4194560 120 0 0 0 31 7 0 0 20 0 1 0\n");
  const std::optional<ProcessStat> stat = ReadStat(path);
  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->name, "a) b (c)");
  EXPECT_EQ(stat->state, "S");
  EXPECT_EQ(stat->parent, 17);
  EXPECT_EQ(stat->userTicks, 31u);
  EXPECT_EQ(stat->systemTicks, 7u);

  EXPECT_FALSE(ReadStat(Write("empty", "")));
  EXPECT_FALSE(ReadStat(Write("nameless", "4242 S 17\n")));
  EXPECT_FALSE(ReadStat((folder_ / "missing").string()));
}

TEST_F(ProcFileTest, FieldsAreFoundByTheirLabelAtALineStart) {
  const std::string path = Write("status",
                                 "Name:\tvoluntary_ctxt_switches: 9\n"
                                 "VmHWM:\t    3716 kB\n"
                                 "voluntary_ctxt_switches:\t12\n"
                                 "nonvoluntary_ctxt_switches:\t3\n");
  EXPECT_EQ(ProcField(path, "VmHWM:"), 3716u);
  EXPECT_EQ(ProcField(path, "voluntary_ctxt_switches:"), 12u);
  EXPECT_EQ(ProcField(path, "nonvoluntary_ctxt_switches:"), 3u);
  EXPECT_EQ(ProcField(path, "VmRSS:"), std::nullopt);
}

// The build's list of the signals that end a process is read as it stands when it is a list of
// signals in increasing order; anything else is not trusted, and the system is asked instead.
class SignalListFileTest : public ProcFileTest {};

TEST_F(SignalListFileTest, IsReadWhenItIsAListElseTheSystemIsAsked) {
  EXPECT_EQ(SignalsEndingByDefault(Write("list", "1\n2\n15\n")), (std::vector<int>{1, 2, 15}));
  EXPECT_EQ(SignalsEndingByDefault(Write("spaced", " 3 10\n\n")), (std::vector<int>{3, 10}));

  const std::vector<int>& asked = SignalsEndingByDefault();
  ASSERT_FALSE(asked.empty());
  const struct {
    const char* name;
    std::string text;
  } untrusted[] = {
      {"empty", ""},
      {"sigkill", "1\n9\n15\n"},
      {"zero", "0\n1\n"},
      {"negative", "-3\n"},
      {"not_a_signal", "1\n" + std::to_string(NSIG) + "\n"},
      {"descending", "2\n1\n"},
      {"twice", "1\n1\n"},
      {"words_after", "1\n2\nthree\n"},
      {"too_large", "1 99999999999999999999\n"},
  };
  for (const auto& file : untrusted) {
    EXPECT_EQ(SignalsEndingByDefault(Write(file.name, file.text)), asked) << file.name;
  }
  EXPECT_EQ(SignalsEndingByDefault((folder_ / "missing").string()), asked);
}

// The figures of a child that waits for bytes on a pipe, each one a wake-up; nothing once it is
// gone. (A child rather than this process: an emulator such as qemu-user makes up a process's
// view of its own /proc files.)
TEST(ProcessFiguresTest, ReadsAWaitingProcessAndNothingOfAGoneOne) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[1]);
    char byte;
    while (read(ends[0], &byte, 1) == 1) {
    }
    _exit(0);
  }
  ASSERT_GT(child, 0);
  close(ends[0]);

  ASSERT_TRUE(AwaitAsleep(child));
  const std::optional<ProcessStat> stat = ReadStat(child);
  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->parent, getpid());
  EXPECT_FALSE(TaskFolders(child).empty());
  EXPECT_GT(SampleProcessor(child).nanoseconds, 0u);
  EXPECT_GT(PeakResidentKiB(child).value_or(0), 0u);
  EXPECT_TRUE(ReadWriteCounts(child));
  const std::optional<std::uint64_t> wokenBefore = TimesWoken(child);
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  usleep(2000);
  ASSERT_TRUE(AwaitAsleep(child));
  const std::optional<std::uint64_t> wokenAfter = TimesWoken(child);
  ASSERT_TRUE(wokenBefore && wokenAfter);
  EXPECT_GT(*wokenAfter, *wokenBefore);

  close(ends[1]);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_FALSE(ReadStat(child));
  EXPECT_FALSE(TimesWoken(child));
  EXPECT_EQ(SampleProcessor(child).nanoseconds, 0u);
  EXPECT_FALSE(PeakResidentKiB(child));
}

}  // namespace
}  // namespace brindlex::testing
