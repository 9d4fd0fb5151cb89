// Key polling and text comparison, through the scripted terminal.

#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "support/doubles/scripted_terminal.h"

namespace brindlex::testing {
namespace {

// Checks which text PollKey returns for bytes typed at a scripted terminal, and how TextEquals
// compares such texts. SetUp starts the console services on the fixture's terminal before each
// test; the test then queues bytes with Type and polls, an empty text meaning that no key is
// ready. The break tests take the same path but end in an exception or a set breakRequested flag.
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
  // Extended keys give two characters, a zero byte and a code, so their texts need the explicit
  // length 2: built from the bare literal, the string would end at the zero byte and be empty.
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
    // The whole sequence must be used up by one poll; a leftover byte would also spill into the
    // next case, which shares this terminal.
    EXPECT_EQ(PollKey(), "");
  }
}

TEST_F(PollKeyTest, LoneEscIsTakenOnceItsTimeIsUp) {
  terminal_.Type("\x1b");
  EXPECT_EQ(PollKey(), "") << "the start of a sequence is not yet a key";
  terminal_.WaitForInput(1000);  // nothing more arrives: the clock moves on
  EXPECT_EQ(PollKey(), "\x1b");
}

// A break request at the question has no effect until a key waits; that key is discarded.
TEST_F(PollKeyTest, BreakActsOnlyWhenAKeyWaits) {
  RaiseBreak();
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "");
  terminal_.Type("y");
  EXPECT_THROW(PollKey(), ProgramEnded);
}

TEST_F(PollKeyTest, BreakKeyNeverBecomesAKey) {
  // Unlike 0x03, which comes back as a key above, 0x1C yields no text and shows up only in the
  // flag.
  terminal_.Type("\x1c");
  EXPECT_EQ(PollKey(), "");
  EXPECT_TRUE(breakRequested.load());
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
