// Golden vectors: every arithmetic and conversion path run over a large seeded sample, each
// path's inputs, results and faults folded into a digest and compared with the digest written
// here. The sample and the digest come out the same on every processor, so a path passes only
// where its results are bit for bit those of the machine the digests were taken on: x86-64,
// where Extended also agrees with the hardware's 80-bit arithmetic (extended_differential_test).
//
// When a digest differs, run with BRINDLEX_GOLDEN_DUMP=<dir> on both machines: each path writes
// <dir>/<path>.txt, one line of hex per case, and diff shows the first case that differs. A
// deliberate change of results needs new digests: take them on x86-64 with the differential
// test passing, and say in the commit why the results changed.

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "dialogue/resize.h"
#include "numeric/bit_copy.h"
#include "numeric/extended.h"
#include "numeric/number_format.h"
#include "numeric/parse_number.h"
#include "support/reference/golden_digest.h"
#include "support/reference/golden_sample.h"

namespace brindlex::testing {
namespace {

void AddExtended(GoldenDigest& digest, Extended x) {
  digest.Add16(x.SignExp());
  digest.Add64(x.Significand());
}

void AddSingle(GoldenDigest& digest, Single x) {
  digest.Add32(BitCopy<std::uint32_t>(x));
}

// A faulting operation's value is not to be used, so only the fault goes into the digest.
void AddResult(GoldenDigest& digest, ExtendedResult result) {
  digest.Add8(static_cast<std::uint8_t>(result.fault));
  if (result.fault == Fault::None) AddExtended(digest, result.value);
}

void AddResult(GoldenDigest& digest, SingleResult result) {
  digest.Add8(static_cast<std::uint8_t>(result.fault));
  if (result.fault == Fault::None) AddSingle(digest, result.value);
}

std::uint8_t OrderCode(std::partial_ordering order) {
  if (order == std::partial_ordering::less) return 1;
  if (order == std::partial_ordering::equivalent) return 2;
  if (order == std::partial_ordering::greater) return 3;
  return 4;
}

void RunMultiply(GoldenSample& sample, GoldenDigest& digest) {
  const Extended a = sample.AnyExtended();
  const Extended b = sample.PartnerForMultiply(a);
  const ExtendedResult product = Multiply(a, b);
  AddExtended(digest, a);
  AddExtended(digest, b);
  AddResult(digest, product);
}

void RunDivide(GoldenSample& sample, GoldenDigest& digest) {
  const Extended a = sample.AnyExtended();
  const Extended b = sample.PartnerForDivide(a);
  const ExtendedResult quotient = Divide(a, b);
  AddExtended(digest, a);
  AddExtended(digest, b);
  AddResult(digest, quotient);
}

void RunFloor(GoldenSample& sample, GoldenDigest& digest) {
  const Extended a = sample.NearInteger();
  const Extended floor = Floor(a);
  AddExtended(digest, a);
  AddExtended(digest, floor);
}

void RunCompare(GoldenSample& sample, GoldenDigest& digest) {
  const Extended a = sample.AnyExtended();
  const Extended b = sample.PartnerForCompare(a);
  const std::uint8_t order = OrderCode(Compare(a, b));
  AddExtended(digest, a);
  AddExtended(digest, b);
  digest.Add8(order);
}

void RunFromInt(GoldenSample& sample, GoldenDigest& digest) {
  const std::int64_t value = sample.AnyInt64();
  const Extended x = Extended::FromInt(value);
  digest.Add64(static_cast<std::uint64_t>(value));
  AddExtended(digest, x);
}

void RunFromUnsigned(GoldenSample& sample, GoldenDigest& digest) {
  const std::uint64_t value = sample.AnyUnsigned();
  const Extended x = Extended::FromUnsigned(value);
  digest.Add64(value);
  AddExtended(digest, x);
}

void RunFromSingle(GoldenSample& sample, GoldenDigest& digest) {
  const Single value = sample.AnyFiniteSingle();
  const Extended x = Extended::FromSingle(value);
  AddSingle(digest, value);
  AddExtended(digest, x);
}

void RunStoreSingle(GoldenSample& sample, GoldenDigest& digest) {
  const Extended a = sample.NearSingle();
  const SingleResult stored = StoreSingle(a);
  AddExtended(digest, a);
  AddResult(digest, stored);
}

// Cycles follow one another without a reset, as in the dialogue: a faulting step keeps the
// value of the cycle before, so each case also depends on the ones before it.
ResizeValues heldValues;

void RunResize(GoldenSample& sample, GoldenDigest& digest) {
  ResizeValues& v = heldValues;
  const Extended width = sample.AnyEntry();
  const Extended height = sample.OneIn(10) ? Extended() : sample.AnyEntry();
  AddExtended(digest, width);
  AddExtended(digest, height);
  // Each step's own fault, by its error number.
  digest.Add8(static_cast<std::uint8_t>(ErrorNumberOf(StoreEntry(v.originalWidth, width))));
  digest.Add8(static_cast<std::uint8_t>(ErrorNumberOf(StoreEntry(v.originalHeight, height))));
  const Fault computed = ComputeResize(v).fault;
  for (Single value : {v.originalWidth, v.originalHeight, v.aspect, v.quarterAspect, v.targetWidth,
                       v.targetHeight}) {
    AddSingle(digest, value);
  }
  digest.Add8(static_cast<std::uint8_t>(ErrorNumberOf(computed)));
  digest.Add8(ExceedsMaxLines(v) ? 1 : 0);
}

// The input goes into the digest as the sample made it, from its bits in memory.
void RunFormatNumber(GoldenSample& sample, GoldenDigest& digest) {
  const std::uint32_t bits = sample.AnySingleBits();
  const std::optional<Text> text = FormatNumber(BitCopy<Single>(bits));
  digest.Add32(bits);
  digest.Add8(text ? 1 : 0);
  if (text) digest.AddText(*text);
}

// Unlike the operations, ParseNumber's value is defined with its fault (a zero of the
// number's sign), so both go in.
void RunParseNumber(GoldenSample& sample, GoldenDigest& digest) {
  const Text line = sample.AnyEntryLine();
  const ExtendedResult number = ParseNumber(line);
  digest.AddText(line);
  digest.Add8(static_cast<std::uint8_t>(number.fault));
  AddExtended(digest, number.value);
}

struct GoldenPath {
  const char* name;
  std::uint64_t seed;
  std::uint64_t cases;
  void (*runCase)(GoldenSample&, GoldenDigest&);
  std::uint64_t digest;  // taken on x86-64
};

const GoldenPath Paths[] = {
    {"Multiply", 1, 1000000, RunMultiply, 0xe6b50bc128f2b9ae},
    {"Divide", 2, 1000000, RunDivide, 0x383a40c46bccc6a2},
    {"Floor", 3, 500000, RunFloor, 0xd1e8f6c3edbb880b},
    {"Compare", 4, 500000, RunCompare, 0xf624ed9c5937104b},
    {"FromInt", 5, 200000, RunFromInt, 0x58b917f2c94dbe61},
    {"FromUnsigned", 6, 200000, RunFromUnsigned, 0x5b3782120396895c},
    {"FromSingle", 7, 200000, RunFromSingle, 0x089c575eae537cf8},
    {"StoreSingle", 8, 1000000, RunStoreSingle, 0x4bf1cc8c30c2af6d},
    {"Resize", 9, 500000, RunResize, 0x33dd04cba50b54df},
    {"FormatNumber", 10, 500000, RunFormatNumber, 0xa7c6424dadfd26a5},
    {"ParseNumber", 11, 500000, RunParseNumber, 0x6ebf5654382d0132},
};

void PrintTo(const GoldenPath& path, std::ostream* out) {
  *out << path.name;
}

class GoldenVectors : public ::testing::TestWithParam<GoldenPath> {};

TEST_P(GoldenVectors, DigestMatchesTheOneTakenOnX86) {
  const GoldenPath& path = GetParam();
  const char* dumpDirectory = std::getenv("BRINDLEX_GOLDEN_DUMP");
  GoldenDigest digest(dumpDirectory ? std::string(dumpDirectory) + "/" + path.name + ".txt" : "");
  GoldenSample sample(path.seed);
  heldValues = ResizeValues{};
  for (std::uint64_t n = 0; n < path.cases; ++n) {
    path.runCase(sample, digest);
    digest.EndCase();
  }
  EXPECT_EQ(digest.Value(), path.digest)
      << std::hex << "0x" << digest.Value() << " over " << std::dec << digest.Cases()
      << " cases; BRINDLEX_GOLDEN_DUMP=<dir> writes them out for a diff";
}

INSTANTIATE_TEST_SUITE_P(Paths, GoldenVectors, ::testing::ValuesIn(Paths),
                         [](const ::testing::TestParamInfo<GoldenPath>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace brindlex::testing
