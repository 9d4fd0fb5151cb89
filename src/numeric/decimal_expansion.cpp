#include "numeric/decimal_expansion.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "numeric/bit_copy.h"

namespace brindlex {
namespace {

// A non-negative integer in base 10^9, its lowest limb first. 5^149 × 2^24, the largest
// integer needed, has 112 digits: thirteen limbs.
using Limbs = std::vector<std::uint32_t>;

constexpr std::uint32_t LimbBase = 1'000'000'000;
constexpr int LimbDigits = 9;
constexpr std::size_t MostLimbs = 13;  // of 5^149 × 2^24, as above

// `number` × `factor`, for a factor below 2^32.
void MultiplyBy(Limbs& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % LimbBase);
    carry = product / LimbBase;
  }
  while (carry != 0) {
    number.push_back(static_cast<std::uint32_t>(carry % LimbBase));
    carry /= LimbBase;
  }
}

// `number` × `base`^`power`, in the largest steps that keep a factor below 2^32.
void MultiplyByPower(Limbs& number, std::uint32_t base, int power, std::uint32_t step,
                     int stepPower) {
  for (; power >= stepPower; power -= stepPower) MultiplyBy(number, step);
  std::uint32_t rest = 1;
  for (; power > 0; --power) rest *= base;
  MultiplyBy(number, rest);
}

// The top limb without leading zeros, every lower one as nine digits: the text is sized once and
// filled in place, with no text made per limb.
std::string DigitsOf(const Limbs& number) {
  std::string digits = std::to_string(number.back());
  const std::size_t top = digits.size();
  digits.resize(top + (number.size() - 1) * LimbDigits);
  char* end = digits.data() + digits.size();
  for (std::size_t index = 0; index + 1 < number.size(); ++index) {
    std::uint32_t limb = number[index];
    for (int place = 0; place < LimbDigits; ++place) {
      *--end = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
  }
  return digits;
}

// Adds one to the last digit of `digits`; true when the carry ran out of the front (all nines).
bool Increment(std::string& digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return false;
    }
    *digit = '0';
  }
  return true;
}

}  // namespace

DecimalExpansion ExpandSingle(Single magnitude, int count) {
  assert(count >= 1);
  // Step 1. The value as significand × 2^exponent with an integer significand.
  const auto bits = BitCopy<std::uint32_t>(magnitude);
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  assert(field != 0xFF && (bits & 0x7FFFFFFFu) != 0 && (bits >> 31) == 0);
  std::uint32_t significand = bits & 0x7FFFFFu;
  int binaryExponent = -149;
  if (field != 0) {
    significand |= 0x800000u;
    binaryExponent = field - 150;
  }

  // Step 2. The exact value as an integer N and a decimal exponent: N × 10^-k, where a negative
  // binary exponent -k becomes N = significand × 5^k, since 2^-k = 5^k × 10^-k.
  Limbs number;
  number.reserve(MostLimbs);
  number.push_back(significand % LimbBase);
  number.push_back(significand / LimbBase);
  int decimalExponent = 0;
  if (binaryExponent >= 0) {
    MultiplyByPower(number, 2, binaryExponent, 1u << 31, 31);
  } else {
    MultiplyByPower(number, 5, -binaryExponent, 1'220'703'125u, 13);  // 5^13
    decimalExponent = binaryExponent;
  }
  while (number.size() > 1 && number.back() == 0) number.pop_back();
  std::string digits = DigitsOf(number);
  int exponent = static_cast<int>(digits.size()) + decimalExponent;

  // Step 3. Cut to `count` digits, rounded to nearest, a tie to the even last digit.
  if (static_cast<int>(digits.size()) <= count) {
    digits.resize(static_cast<std::size_t>(count), '0');
    return {std::move(digits), exponent};
  }
  const auto cut = static_cast<std::size_t>(count);
  const char first = digits[cut];
  const bool restIsZero = std::all_of(digits.begin() + static_cast<std::ptrdiff_t>(cut) + 1,
                                      digits.end(), [](char digit) { return digit == '0'; });
  const bool lastIsOdd = (digits[cut - 1] - '0') % 2 != 0;
  const bool roundUp = first > '5' || (first == '5' && (!restIsZero || lastIsOdd));
  digits.resize(cut);
  if (roundUp && Increment(digits)) {
    // 99..9 carried into one digit more: 10..0 one decade up.
    digits.front() = '1';
    ++exponent;
  }
  return {std::move(digits), exponent};
}

}  // namespace brindlex
