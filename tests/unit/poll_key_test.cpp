// Key polling and text comparison, through the scripted terminal.

#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "console/session.h"
#include "support/doubles/scripted_terminal.h"

namespace brindlex::testing {
namespace {

class PollKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { StartConsoleServices(terminal_); }
  ScriptedTerminal terminal_;
};

TEST_F(PollKeyTest, TypedAheadKeysComeBackInOrderThenNothing) {
  terminal_.Type("yNx");
  EXPECT_EQ(PollKey(), "y");
  EXPECT_EQ(PollKey(), "N");
  EXPECT_EQ(PollKey(), "x");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(terminal_.Waits(), 0) << "polling never waits";
}

TEST_F(PollKeyTest, KeyTexts) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal_.Type(c.bytes);
    EXPECT_EQ(PollKey(), c.text);
    EXPECT_EQ(PollKey(), "");
  }
}

TEST_F(PollKeyTest, LoneEscIsTakenOnceItsTimeIsUp) {
  terminal_.Type("\x1b");
  EXPECT_EQ(PollKey(), "") << "the start of a sequence is not yet a key";
  terminal_.Advance(1000);  // nothing more arrives: the clock moves on
  EXPECT_EQ(PollKey(), "\x1b");
}

// A break request at the question has no effect until a key waits; that key is discarded.
TEST_F(PollKeyTest, BreakActsOnlyWhenAKeyWaits) {
  terminal_.Interrupt();
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "");
  terminal_.Type("y");
  EXPECT_THROW(PollKey(), ProgramEnded);
}

// The break key is no key, but a break: the next key that waits ends the program.
TEST_F(PollKeyTest, BreakKeyNeverBecomesAKey) {
  terminal_.Type("\x1c");
  EXPECT_EQ(PollKey(), "");
  terminal_.Type("y");
  EXPECT_THROW(PollKey(), ProgramEnded);
}

// The console takes keys only while its queue has room: the rest stays in the terminal, and
// every key comes out, in order, as the keys are read.
TEST_F(PollKeyTest, TypeAheadBeyondTheQueueWaitsInTheTerminal) {
  std::string typed;
  for (std::size_t index = 0; index < 3 * KeyQueueCapacity; ++index) {
    typed.push_back(static_cast<char>('a' + index % 26));
  }
  terminal_.Type(typed);
  ASSERT_TRUE(KeyReady());
  EXPECT_EQ(terminal_.Unread(), typed.size() - KeyQueueCapacity);
  std::string read;
  for (Text key = PollKey(); !key.empty(); key = PollKey()) read += key;
  EXPECT_EQ(read, typed);
  EXPECT_EQ(terminal_.Unread(), 0u);
  EXPECT_EQ(terminal_.Waits(), 0);
}

// A signalled break behind a full queue is seen at the next check point.
TEST_F(PollKeyTest, ASignalledBreakIsSeenBehindAFullQueue) {
  terminal_.Type(std::string(2 * KeyQueueCapacity, 'x'));
  ASSERT_TRUE(KeyReady());
  terminal_.Interrupt();
  EXPECT_THROW(CheckBreak(), ProgramEnded);
}

TEST(TextEquals, ComparesLengthAndEveryCode) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const Case cases[] = {
      {"", "", true},
      {"y", "y", true},
      {"y", "Y", false},
      {"y", "yy", false},
      {" y", "y", false},
      {"", "y", false},
      {std::string("\0\x15", 2), "y", false},
      {std::string("\0y", 2), std::string("\0y", 2), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextEquals(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

}  // namespace
}  // namespace brindlex::testing
