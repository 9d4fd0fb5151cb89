// The bounded key queue: a full queue takes no more and keeps what it holds, keys come out in
// the order they went in however the ring wraps, a move fills the other queue only as far as
// its room and leaves the rest, and a break needs no room.

#include "keys/key_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindlex {
namespace {

KeyEvent Letter(char c) {
  return KeyPress(static_cast<std::uint8_t>(c), 0);
}

std::string Drain(KeyQueue& keys) {
  std::string out;
  while (!keys.Empty()) out.push_back(static_cast<char>(keys.Pop().character));
  return out;
}

// Each step: push the letters (one at a time, the results noted), or pop a count of keys.
TEST(KeyQueue, AFullQueueTakesNothingMoreAndLosesNothing) {
  struct Case {
    const char* name;
    std::size_t capacity;
    std::vector<std::string> pushes;  // pushed in turn, with a pop of `popsBetween` after each
    std::size_t popsBetween;
    std::string accepted;  // which letters went in ('+') and which were refused ('-')
    std::string popped;    // what the pops between took out
    std::string left;      // what comes out at the end, in order
  };
  const Case cases[] = {
      {"below the bound: everything, in order", 4, {"abc"}, 0, "+++", "", "abc"},
      {"at the bound: the last fits", 3, {"abc"}, 0, "+++", "", "abc"},
      {"beyond it: refused, the first kept", 3, {"abcde"}, 0, "+++--", "", "abc"},
      {"a pop makes room for one", 3, {"abcd", "ef"}, 1, "+++-+-", "ab", "ce"},
      {"the ring wraps, the order stays", 2, {"ab", "cd", "ef"}, 1, "+++-+-", "abc", "e"},
      {"a queue of one", 1, {"ab", "cd"}, 1, "+-+-", "ac", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyQueue keys(c.capacity);
    std::string accepted;
    std::string popped;
    for (const std::string& letters : c.pushes) {
      for (const char letter : letters) accepted += keys.Push(Letter(letter)) ? '+' : '-';
      for (std::size_t pop = 0; pop < c.popsBetween && !keys.Empty(); ++pop) {
        popped.push_back(static_cast<char>(keys.Pop().character));
      }
    }
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(popped, c.popped);
    EXPECT_EQ(keys.Size() + keys.Room(), c.capacity);
    EXPECT_EQ(Drain(keys), c.left);
  }
}

// A move fills the receiving queue as far as its room; what does not fit stays, first in line.
TEST(KeyQueue, AMoveTakesOnlyWhatFitsAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string from;
    std::size_t room;
    std::string moved;
    std::string stayed;
  };
  const Case cases[] = {
      {"all fit", "abc", 5, "abc", ""},
      {"room for two", "abcde", 2, "ab", "cde"},
      {"no room: nothing moves", "ab", 0, "", "ab"},
      {"nothing to move", "", 3, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyQueue from(8);
    for (const char letter : c.from) from.Push(Letter(letter));
    KeyQueue to(c.room + 1);
    to.Push(Letter('_'));  // one slot taken: `room` are left
    from.MoveInto(to);
    EXPECT_EQ(Drain(to), "_" + c.moved);
    EXPECT_EQ(Drain(from), c.stayed);
  }
}

// A break goes in even when the queue is full, moves with the keys even when no key can, is
// taken once, and a clear of the keys leaves it.
TEST(KeyQueue, ABreakNeedsNoRoom) {
  KeyQueue full(1);
  ASSERT_TRUE(full.Push(Letter('a')));
  EXPECT_TRUE(full.Push(BreakEvent));
  KeyQueue to(1);
  ASSERT_TRUE(to.Push(Letter('b')));
  full.MoveInto(to);
  EXPECT_FALSE(full.BreakWaiting());
  EXPECT_EQ(Drain(full), "a");
  to.Clear();
  EXPECT_TRUE(to.Empty());
  EXPECT_TRUE(to.TakeBreak());
  EXPECT_FALSE(to.TakeBreak());
}

}  // namespace
}  // namespace brindlex
