// A terminal that delivers keys already made (the Windows console's key records): the keyboard
// takes them in the order given, and a break among them is the break request, never a key.

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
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

TEST(DecodedKeysTest, KeysComeOutInOrderWithoutWaiting) {
  DecodedKeysTerminal terminal;
  Console console(terminal);
  terminal.Deliver(KeyPress('y', 21));
  terminal.Deliver(KeyPress(0, 72));
  terminal.Deliver(KeyPress('N', 49));
  EXPECT_EQ(console.PollKey(), "y");
  EXPECT_EQ(console.PollKey(), std::string("\0\x48", 2));
  EXPECT_EQ(console.PollKey(), "N");
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(terminal.Waits(), 0);
}

TEST(DecodedKeysTest, ABreakAmongTheKeysEndsTheProgramAndIsNoKey) {
  DecodedKeysTerminal terminal;
  Console console(terminal);
  terminal.Deliver(KeyPress('1', 2));
  terminal.Deliver(BreakEvent);
  terminal.Deliver(KeyPress('2', 3));
  EXPECT_TRUE(console.KeyReady());
  try {
    console.PollKey();
    ADD_FAILURE() << "the break did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
}

}  // namespace
}  // namespace brindlex::testing
