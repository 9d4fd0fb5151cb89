// Feeds arbitrary bytes to ParseNumber. It must never crash; its only fault is the overflow of
// a power of ten for k <= -4933, which comes back with a signed zero; and every decimal entry
// whose power of ten is exact (|k| <= 27) must give the correctly rounded value of the slow
// big-integer reference.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "numeric/parse_number.h"
#include "support/reference/slow_decimal.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlex;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ExtendedResult parsed = ParseNumber(text);

  const std::optional<testing::DecimalEntry> entry = testing::ReadDecimalEntry(text);
  const bool powerOverflows =
      entry && !entry->zero && !entry->huge && !entry->tiny && entry->k <= -4933;
  Require((parsed.fault == Fault::Overflow) == powerOverflows);
  Require(parsed.fault == Fault::None || parsed.fault == Fault::Overflow);
  if (powerOverflows) {
    Require(parsed.value == (entry->negative ? Extended().Negated() : Extended()));
    return 0;
  }

  const std::optional<Extended> expected = testing::SlowDecimalValue(text);
  if (expected) Require(parsed.value == *expected);
  // The value goes on to be stored; that must be safe for whatever the entry gave.
  (void)StoreSingle(parsed.value);
  return 0;
}
