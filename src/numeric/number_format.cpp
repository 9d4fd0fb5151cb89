#include "numeric/number_format.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "numeric/bit_copy.h"
#include "numeric/decimal_expansion.h"

namespace brindlex {
namespace {

constexpr int ExpansionDigits = 18;
constexpr int ShownDigits = 7;

// The shown digits of a non-zero magnitude: D = d1..dj without trailing zeros, and the
// exponent E with magnitude = 0.d1..dj × 10^E.
struct Figure {
  std::string digits;
  int exponent = 0;
};

// Steps 1 to 3: the 18-digit expansion cut to at most 7 significant digits.
Figure ShownFigure(Single magnitude) {
  // Step 1. The exact value's 18 significant digits, correctly rounded with ties to even.
  const DecimalExpansion expansion = ExpandSingle(magnitude, ExpansionDigits);
  int exponent = expansion.exponent;

  // Step 2. Seven digits, rounded up when the 8th is 5 or more; the digits after the 8th play no
  // part, so an exact half between two 7-digit figures goes away from zero.
  const bool roundUp = expansion.digits[ShownDigits] >= '5';
  std::string digits = expansion.digits.substr(0, ShownDigits);
  if (roundUp) {
    int position = ShownDigits - 1;
    while (position >= 0 && digits[position] == '9') digits[position--] = '0';
    if (position >= 0) {
      ++digits[position];
    } else {
      // 9999999 carried into an eighth digit: 1000000 one decade up.
      digits = "1000000";
      ++exponent;
    }
  }

  // Step 3. Trailing zeros go; d1 is never zero, so at least one digit stays.
  digits.erase(digits.find_last_not_of('0') + 1);
  return Figure{digits, exponent};
}

// Step 4, fixed notation: at most 7 digits before the point and at most 7 after it.
bool FitsFixed(const Figure& figure) {
  const int count = static_cast<int>(figure.digits.size());
  return figure.exponent <= ShownDigits && count - figure.exponent <= ShownDigits;
}

std::string FixedText(const Figure& figure) {
  const int count = static_cast<int>(figure.digits.size());
  const int exponent = figure.exponent;
  if (exponent >= count) return figure.digits + std::string(exponent - count, '0');
  if (exponent > 0) return figure.digits.substr(0, exponent) + "." + figure.digits.substr(exponent);
  // No "0" before a leading point.
  return "." + std::string(-exponent, '0') + figure.digits;
}

// Step 4, exponent notation: d1[.d2..dj]E±X with X = E - 1, never 0 here.
std::string ExponentText(const Figure& figure) {
  std::string text = figure.digits.substr(0, 1);
  if (figure.digits.size() > 1) text += "." + figure.digits.substr(1);
  const int shownExponent = figure.exponent - 1;
  text += shownExponent > 0 ? "E+" : "E-";
  text += std::to_string(std::abs(shownExponent));
  return text;
}

}  // namespace

std::optional<std::string> FormatNumber(Single x) {
  // Classified by its bits rather than by floating-point operations, so that nothing here
  // depends on how the processor holds a float (the x87 of i386 changes a signalling NaN when
  // it loads one).
  const auto bits = BitCopy<std::uint32_t>(x);
  constexpr std::uint32_t SignBit = 0x80000000u;
  constexpr std::uint32_t ExponentField = 0x7F800000u;
  const std::uint32_t magnitude = bits & ~SignBit;
  if ((magnitude & ExponentField) == ExponentField) return std::nullopt;
  if (magnitude == 0) return std::string(" 0 ");  // -0 too: it is not below zero
  const char sign = (bits & SignBit) != 0 ? '-' : ' ';
  const Figure figure = ShownFigure(BitCopy<Single>(magnitude));
  const std::string body = FitsFixed(figure) ? FixedText(figure) : ExponentText(figure);
  return sign + body + " ";
}

}  // namespace brindlex
