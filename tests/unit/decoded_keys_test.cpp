// A terminal that delivers keys already decoded (the Windows console's key records): the
// keyboard takes them in the order given, after any bytes, and a break among them is the break
// request, never a key.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "console/keyboard.h"
#include "console/poll_key.h"
#include "console/termination.h"
#include "support/doubles/scripted_terminal.h"

namespace brindlex::testing {
namespace {

class DecodedKeysTerminal : public ScriptedTerminal {
 public:
  void Deliver(KeyEvent key) { keys_.push_back(key); }

  std::size_t ReadKeys(KeyEvent* keys, std::size_t capacity) override {
    // Two at a time, so that the keyboard has to come back for the rest.
    const std::size_t count = std::min({capacity, keys_.size(), std::size_t{2}});
    std::copy_n(keys_.begin(), count, keys);
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
  }

 private:
  std::deque<KeyEvent> keys_;
};

KeyEvent Key(std::uint8_t character, std::uint8_t scan) {
  return KeyEvent{KeyEvent::Kind::Key, KeyCode{character, scan}};
}

class DecodedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { StartConsoleServices(terminal_); }
  DecodedKeysTerminal terminal_;
};

TEST_F(DecodedKeysTest, KeysComeOutInOrderWithoutWaiting) {
  terminal_.Deliver(Key('y', 21));
  terminal_.Deliver(Key(0, 72));
  terminal_.Deliver(Key('N', 49));
  EXPECT_EQ(PollKey(), "y");
  EXPECT_EQ(PollKey(), std::string("\0\x48", 2));
  EXPECT_EQ(PollKey(), "N");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(terminal_.Waits(), 0);
}

TEST_F(DecodedKeysTest, BytesOfTheSameIntakeComeFirst) {
  terminal_.Type("a");
  terminal_.Deliver(Key('b', 48));
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(PollKey(), "b");
}

TEST_F(DecodedKeysTest, ABreakAmongTheKeysEndsTheProgramAndIsNoKey) {
  terminal_.Deliver(Key('1', 2));
  terminal_.Deliver(KeyEvent{KeyEvent::Kind::Break, {}});
  terminal_.Deliver(Key('2', 3));
  EXPECT_TRUE(KeyReady());
  EXPECT_TRUE(breakRequested.load());
  try {
    PollKey();
    ADD_FAILURE() << "the break did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
}

}  // namespace
}  // namespace brindlex::testing
