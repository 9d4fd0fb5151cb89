// The digest behind the golden vectors. A digest that lost bytes, or took them in the machine's
// own order, would let the golden vectors agree where the results differ.

#include "support/reference/golden_digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace brindlex::testing {
namespace {

std::uint64_t DigestOfBytes(const std::string& bytes) {
  GoldenDigest digest;
  for (char byte : bytes) digest.Add8(static_cast<std::uint8_t>(byte));
  return digest.Value();
}

// FNV-1a 64 of byte strings, from the published FNV test vectors.
TEST(GoldenDigest, IsFnv1a64) {
  EXPECT_EQ(DigestOfBytes(""), 0xcbf29ce484222325u);
  EXPECT_EQ(DigestOfBytes("a"), 0xaf63dc4c8601ec8cu);
  EXPECT_EQ(DigestOfBytes("foobar"), 0x85944171f73967e8u);
}

TEST(GoldenDigest, TakesWiderValuesLowByteFirst) {
  GoldenDigest words;
  words.Add16(0x6f66);       // "fo"
  words.Add32(0x7261626fu);  // "obar"
  EXPECT_EQ(words.Value(), DigestOfBytes("foobar"));

  GoldenDigest whole;
  whole.Add64(0x00007261626f6f66u);
  EXPECT_EQ(whole.Value(), DigestOfBytes(std::string("foobar\0\0", 8)));
}

// A text goes in with its length, so where one text ends and the next begins counts.
TEST(GoldenDigest, TextBoundariesCount) {
  GoldenDigest split1;
  split1.AddText("ab");
  split1.AddText("c");
  GoldenDigest split2;
  split2.AddText("a");
  split2.AddText("bc");
  EXPECT_NE(split1.Value(), split2.Value());
}

}  // namespace
}  // namespace brindlex::testing
