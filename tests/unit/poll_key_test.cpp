// Key polling through the scripted terminal, and the bound of the key queue behind it.

#include <gtest/gtest.h>

#include <string>

#include "support/doubles/scripted_console.h"

namespace brindlex::testing {
namespace {

TEST(PollKeyTest, TypedAheadKeysComeBackInOrderThenNothing) {
  ScriptedConsole run;
  run.terminal.Type("yNx");
  EXPECT_EQ(run.console.PollKey(), "y");
  EXPECT_EQ(run.console.PollKey(), "N");
  EXPECT_EQ(run.console.PollKey(), "x");
  EXPECT_EQ(run.console.PollKey(), "");
  EXPECT_EQ(run.terminal.Waits(), 0) << "polling never waits";
}

TEST(PollKeyTest, KeyTexts) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"Enter", "\r", "\r"},
      {"Backspace", "\x7f", "\b"},
      {"Space", " ", " "},
      {"Ctrl+Y", "\x19", "\x19"},
      {"Ctrl+C is an ordinary key", "\x03", "\x03"},
      {"Up arrow", "\x1b[A", std::string("\0\x48", 2)},
      {"Up arrow, application mode", "\x1bOA", std::string("\0\x48", 2)},
      {"F1", "\x1bOP", std::string("\0\x3b", 2)},
      {"F12", "\x1b[24~", std::string("\0\x86", 2)},
      {"Alt+Y", "\x1by", std::string("\0\x15", 2)},
  };
  ScriptedConsole run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.terminal.Type(c.bytes);
    EXPECT_EQ(run.console.PollKey(), c.text);
    EXPECT_EQ(run.console.PollKey(), "");
  }
}

TEST(PollKeyTest, LoneEscIsTakenOnceItsTimeIsUp) {
  ScriptedConsole run;
  run.terminal.Type("\x1b");
  EXPECT_EQ(run.console.PollKey(), "") << "the start of a sequence is not yet a key";
  run.terminal.Advance(1000);  // nothing more arrives: the clock moves on
  EXPECT_EQ(run.console.PollKey(), "\x1b");
}

// A break request at the question has no effect until a key waits; that key is discarded.
TEST(PollKeyTest, BreakActsOnlyWhenAKeyWaits) {
  ScriptedConsole run;
  run.terminal.Interrupt();
  EXPECT_EQ(run.console.PollKey(), "");
  EXPECT_EQ(run.console.PollKey(), "");
  run.terminal.Type("y");
  EXPECT_THROW(run.console.PollKey(), ProgramEnded);
}

// The break key is no key, but a break: the next key that waits ends the program.
TEST(PollKeyTest, BreakKeyNeverBecomesAKey) {
  ScriptedConsole run;
  run.terminal.Type("\x1c");
  EXPECT_EQ(run.console.PollKey(), "");
  run.terminal.Type("y");
  EXPECT_THROW(run.console.PollKey(), ProgramEnded);
}

// The console takes keys only while its queue has room: the rest stays in the terminal, and
// every key comes out, in order, as the keys are read.
TEST(PollKeyTest, TypeAheadBeyondTheQueueWaitsInTheTerminal) {
  ScriptedConsole run;
  std::string typed;
  for (std::size_t index = 0; index < 3 * KeyQueueCapacity; ++index) {
    typed.push_back(static_cast<char>('a' + index % 26));
  }
  run.terminal.Type(typed);
  ASSERT_TRUE(run.console.KeyReady());
  EXPECT_EQ(run.terminal.Unread(), typed.size() - KeyQueueCapacity);
  std::string read;
  for (Text key = run.console.PollKey(); !key.empty(); key = run.console.PollKey()) read += key;
  EXPECT_EQ(read, typed);
  EXPECT_EQ(run.terminal.Unread(), 0u);
  EXPECT_EQ(run.terminal.Waits(), 0);
}

// A signalled break behind a full queue is seen at the next check point.
TEST(PollKeyTest, ASignalledBreakIsSeenBehindAFullQueue) {
  ScriptedConsole run;
  run.terminal.Type(std::string(2 * KeyQueueCapacity, 'x'));
  ASSERT_TRUE(run.console.KeyReady());
  run.terminal.Interrupt();
  EXPECT_THROW(run.console.CheckBreak(), ProgramEnded);
}

}  // namespace
}  // namespace brindlex::testing
