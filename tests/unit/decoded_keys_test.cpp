// A terminal that delivers keys already made (the Windows console's key records): the keyboard
// takes them in the order given, and a break among them is the break request, never a key.

#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "support/doubles/scripted_terminal.h"

namespace brindlex::testing {
namespace {

class DecodedKeysTerminal : public ScriptedTerminal {
 public:
  void Deliver(KeyEvent key) { keys_.Push(key); }

  void ReadKeys(KeyQueue& keys) override { keys_.MoveInto(keys); }

 private:
  KeyQueue keys_{16};
};

class DecodedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { StartConsoleServices(terminal_); }
  DecodedKeysTerminal terminal_;
};

TEST_F(DecodedKeysTest, KeysComeOutInOrderWithoutWaiting) {
  terminal_.Deliver(KeyPress('y', 21));
  terminal_.Deliver(KeyPress(0, 72));
  terminal_.Deliver(KeyPress('N', 49));
  EXPECT_EQ(PollKey(), "y");
  EXPECT_EQ(PollKey(), std::string("\0\x48", 2));
  EXPECT_EQ(PollKey(), "N");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(terminal_.Waits(), 0);
}

TEST_F(DecodedKeysTest, ABreakAmongTheKeysEndsTheProgramAndIsNoKey) {
  terminal_.Deliver(KeyPress('1', 2));
  terminal_.Deliver(BreakEvent);
  terminal_.Deliver(KeyPress('2', 3));
  EXPECT_TRUE(KeyReady());
  try {
    PollKey();
    ADD_FAILURE() << "the break did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
}

}  // namespace
}  // namespace brindlex::testing
