// The key stream of an edge of bytes: keys come out in the order typed, in as many takes as the
// caller needs, and a wait is cut short only while a held partial sequence waits for its
// deadline, so an idle program never wakes.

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

std::vector<KeyEvent> TakeAll(KeyStream& stream, std::size_t perTake) {
  std::vector<KeyEvent> taken;
  KeyEvent keys[8];
  while (const std::size_t count = stream.Take(keys, perTake)) {
    taken.insert(taken.end(), keys, keys + count);
  }
  return taken;
}

TEST(KeyStream, KeysComeOutInOrderWhateverTheSizeOfEachTake) {
  const std::vector<KeyEvent> expected = {KeyPress('a', 30), KeyPress(0, 72), BreakEvent,
                                          KeyPress('b', 48), KeyPress(0, 59)};
  for (const std::size_t perTake : {1u, 2u, 8u}) {
    SCOPED_TRACE(perTake);
    KeyStream stream;
    stream.Feed("a\x1b[A\x1c", 0);
    EXPECT_TRUE(stream.HasKeys());
    stream.Feed("b\x1bOP", 1);  // more bytes while keys still wait: they queue behind them
    EXPECT_EQ(TakeAll(stream, perTake), expected);
    EXPECT_FALSE(stream.HasKeys());
  }
}

// Once every key is taken the stream holds none: typing on for a whole run, a key at a time or
// a few at once, allocates nothing after the first keys.
TEST(KeyStream, ADrainedStreamHoldsNoKeys) {
  KeyStream stream;
  KeyEvent keys[8];
  stream.Feed("abcdefgh", 0);
  ASSERT_EQ(stream.Take(keys, 8), 8u);
  allocations = 0;
  countingAllocations = true;
  std::size_t taken = 0;
  for (int i = 0; i < 1000; ++i) {
    stream.Feed(i % 2 == 0 ? "a" : "bc\x1b[A", i);
    while (const std::size_t count = stream.Take(keys, 1)) taken += count;
  }
  countingAllocations = false;
  EXPECT_EQ(taken, 2000u);
  EXPECT_EQ(allocations, 0);
}

TEST(KeyStream, AWaitIsLimitedOnlyByAHeldSequencesDeadline) {
  struct Case {
    const char* name;
    const char* bytes;  // fed at time 100
    std::int64_t now;
    int timeout;
    int limit;
  };
  const Case cases[] = {
      {"nothing held, no limit: never wakes", "a", 100, -1, -1},
      {"nothing held: the caller's limit", "", 100, 250, 250},
      {"a lone Esc: until its deadline", "\x1b", 100, -1, 40},
      {"a lone Esc, later: what is left of it", "\x1b", 130, -1, 10},
      {"a lone Esc past its deadline: no wait", "\x1b", 500, -1, 0},
      {"a shorter limit of the caller's wins", "\x1b[", 100, 5, 5},
      {"the caller's longer limit is cut short", "\x1b[1;", 100, 1000, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyStream stream;
    stream.Feed(c.bytes, 100);
    EXPECT_EQ(stream.WaitLimit(c.now, c.timeout), c.limit);
  }
}

TEST(KeyStream, AHeldEscIsDecidedOnlyOnceItsTimeIsUp) {
  KeyStream stream;
  stream.Feed("\x1b", 100);
  stream.Expire(139);
  EXPECT_FALSE(stream.HasKeys());
  stream.Expire(140);
  KeyEvent key;
  ASSERT_EQ(stream.Take(&key, 1), 1u);
  EXPECT_EQ(key, KeyPress(27, 1));
  EXPECT_EQ(stream.WaitLimit(140, -1), -1);
}

}  // namespace
}  // namespace brindlex
