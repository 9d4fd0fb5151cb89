// The key stream of an edge of bytes: keys come out in the order typed, in as many takes as the
// queue's room needs, bytes are let in only as far as their keys fit, and a wait is cut short
// only while a held partial sequence waits for its deadline, so an idle program never wakes.

#include "keys/key_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

// The allocations made while a test counts them: the stream keeps no key once it is taken, so
// a long run of typing needs no more memory than its first keys did.
namespace {
bool countingAllocations = false;
int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (countingAllocations) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// g++ takes the free() below for a mismatch with the new above; they are one pair here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace brindlex {
namespace {

// Moves everything out through a queue of `room` keys, emptied after each move; and whether a
// break came with them.
std::vector<KeyCode> TakeAll(KeyStream& stream, std::size_t room, bool& broke) {
  std::vector<KeyCode> taken;
  KeyQueue keys(room);
  broke = false;
  while (stream.HasKeys()) {
    stream.MoveInto(keys);
    broke = keys.TakeBreak() || broke;
    while (!keys.Empty()) taken.push_back(keys.Pop());
  }
  return taken;
}

TEST(KeyStream, KeysComeOutInOrderWhateverTheRoomOfEachTake) {
  const std::vector<KeyCode> expected = {{'a', 30}, {0, 72}, {'b', 48}, {0, 59}};
  for (const std::size_t room : {1u, 2u, 8u}) {
    SCOPED_TRACE(room);
    KeyStream stream;
    stream.Feed("a\x1b[A\x1c", 0);
    EXPECT_TRUE(stream.HasKeys());
    stream.Feed("b\x1bOP", 1);  // more bytes while keys still wait: they queue behind them
    bool broke = false;
    EXPECT_EQ(TakeAll(stream, room, broke), expected);
    EXPECT_TRUE(broke) << "the break key is a break, whatever the room";
    EXPECT_FALSE(stream.HasKeys());
  }
}

// Once every key is moved out the stream holds none: typing on for a whole run, a key at a
// time or a few at once, allocates nothing after the first keys.
TEST(KeyStream, ADrainedStreamHoldsNoKeys) {
  KeyStream stream;
  KeyQueue keys(8);
  stream.Feed("abcdefgh", 0);
  stream.MoveInto(keys);
  while (!keys.Empty()) keys.Pop();
  allocations = 0;
  countingAllocations = true;
  std::size_t taken = 0;
  for (int i = 0; i < 1000; ++i) {
    stream.Feed(i % 2 == 0 ? "a" : "bc\x1b[A", i);
    while (stream.HasKeys()) {
      stream.MoveInto(keys);
      for (; !keys.Empty(); ++taken) keys.Pop();
    }
  }
  countingAllocations = false;
  EXPECT_EQ(taken, 2000u);
  EXPECT_EQ(allocations, 0);
}

// Bytes are let in only while their keys surely fit the queue they go to: none while decided
// keys still wait, else the queue's room, at most one feed's worth.
TEST(KeyStream, BytesAreWantedOnlyAsFarAsTheirKeysFit) {
  struct Case {
    const char* name;
    std::size_t room;
    const char* fed;  // before the question
    std::size_t wanted;
  };
  const Case cases[] = {
      {"an empty stream, a small queue: its room", 5, "", 5},
      {"a large queue: one feed at most", 100000, "", KeyStream::MaxFeed},
      {"a full queue: nothing", 0, "", 0},
      {"keys decided and not yet moved: nothing", 100, "ab", 0},
      {"a held partial sequence is no key: the room", 100, "\x1b[", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyStream stream;
    stream.Feed(c.fed, 0);
    KeyQueue keys(c.room == 0 ? 1 : c.room);
    if (c.room == 0) keys.Push(KeyPress('x', 45));
    EXPECT_EQ(stream.Wanted(keys), c.wanted);
  }
}

TEST(KeyStream, AWaitIsLimitedOnlyByAHeldSequencesDeadline) {
  struct Case {
    const char* name;
    const char* bytes;  // fed at time 100
    std::int64_t now;
    int limit;
  };
  const Case cases[] = {
      {"nothing held: never wakes", "a", 100, -1},
      {"nothing at all: never wakes", "", 100, -1},
      {"a lone Esc: until its deadline", "\x1b", 100, 40},
      {"a lone Esc, later: what is left of it", "\x1b", 130, 10},
      {"a lone Esc past its deadline: no wait", "\x1b", 500, 0},
      {"a CSI cut short: until its deadline", "\x1b[1;", 100, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyStream stream;
    stream.Feed(c.bytes, 100);
    EXPECT_EQ(stream.WaitLimit(c.now), c.limit);
  }
}

TEST(KeyStream, AHeldEscIsDecidedOnlyOnceItsTimeIsUp) {
  KeyStream stream;
  stream.Feed("\x1b", 100);
  stream.Expire(139);
  EXPECT_FALSE(stream.HasKeys());
  stream.Expire(140);
  KeyQueue keys(1);
  stream.MoveInto(keys);
  ASSERT_FALSE(keys.Empty());
  EXPECT_EQ(keys.Pop(), (KeyCode{27, 1}));
  EXPECT_EQ(stream.WaitLimit(140), -1);
}

}  // namespace
}  // namespace brindlex
