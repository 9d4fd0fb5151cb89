#include "numeric/parse_number.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "numeric/power_of_ten.h"

namespace brindlex {
namespace {

constexpr int MantissaDigits = 18;           // significant digits that reach M; 10^18 < 2^64
constexpr int ExponentCeiling = 9999;        // the typed exponent stops growing here
constexpr std::int64_t HugeExponent = 4933;  // 0.d × 10^4933 and more: 2^127
constexpr Extended TwoToThe127 = Extended::FromBits(0x407E, 0x8000000000000000);

// Reads a text from left to right; past the end it sees code 0, which continues nothing.
class Scanner {
 public:
  explicit Scanner(const std::string& text) : text_(text) {}

  char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
  void Skip() { ++position_; }
  bool Take(char c) {
    if (Peek() != c) return false;
    Skip();
    return true;
  }
  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t' || Peek() == '\n') Skip();
  }

 private:
  const std::string& text_;
  std::size_t position_ = 0;
};

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

Extended WithSign(Extended magnitude, bool negative) {
  return negative ? magnitude.Negated() : magnitude;
}

// ---------------------------------------------------------------------------------------------
// Decimal form: [sign] digits with at most one "." [E|e|D|d [sign] digits]

// The mantissa as far as it matters: M from the first 18 significant digits, how many
// significant digits there were, and the exponent e of 0.d1d2... × 10^e before the typed one.
struct Mantissa {
  std::uint64_t m = 0;
  std::int64_t significantDigits = 0;
  std::int64_t exponent = 0;
};

Mantissa ReadMantissa(Scanner& scanner) {
  Mantissa mantissa;
  bool sawPoint = false;
  for (;;) {
    const char c = scanner.Peek();
    if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else if (IsDecimalDigit(c)) {
      if (mantissa.significantDigits == 0 && c == '0') {
        // A zero before d1 is not significant; after the point it moves d1 one place down.
        if (sawPoint) --mantissa.exponent;
      } else {
        if (mantissa.significantDigits < MantissaDigits) mantissa.m = mantissa.m * 10 + (c - '0');
        ++mantissa.significantDigits;
        // Digits after the 18th still count for the size of the number.
        if (!sawPoint) ++mantissa.exponent;
      }
    } else {
      return mantissa;
    }
    scanner.Skip();
  }
}

// The typed exponent, 0 when there is none or it has no digits; its magnitude stops at 9999.
std::int64_t ReadExponent(Scanner& scanner) {
  const char letter = UpperCase(scanner.Peek());
  if (letter != 'E' && letter != 'D') return 0;
  scanner.Skip();
  bool negative = false;
  if (scanner.Take('-')) {
    negative = true;
  } else {
    scanner.Take('+');
  }
  std::int64_t magnitude = 0;
  while (IsDecimalDigit(scanner.Peek())) {
    magnitude = std::min<std::int64_t>(magnitude * 10 + (scanner.Peek() - '0'), ExponentCeiling);
    scanner.Skip();
  }
  return negative ? -magnitude : magnitude;
}

// M × 10^k or M ÷ 10^-k, each step rounded to nearest. The one fault is 10^-k overflowing,
// which only k <= -4933 can do.
ExtendedResult ScaleByPowerOfTen(std::uint64_t m, std::int64_t k) {
  const ExtendedResult power = PowerOfTen(static_cast<int>(k >= 0 ? k : -k));
  if (power.fault != Fault::None) return power;
  const Extended mantissa = Extended::FromUnsigned(m);
  return k >= 0 ? Multiply(mantissa, power.value) : Divide(mantissa, power.value);
}

ExtendedResult ReadDecimal(Scanner& scanner) {
  bool negative = false;
  if (scanner.Take('-')) {
    negative = true;
  } else {
    scanner.Take('+');
  }
  const Mantissa mantissa = ReadMantissa(scanner);
  const std::int64_t e = mantissa.exponent + ReadExponent(scanner);

  // No digit, or only zeros: zero, negative after "-".
  if (mantissa.significantDigits == 0) return {WithSign(Extended(), negative)};
  if (e >= HugeExponent) return {WithSign(TwoToThe127, negative)};
  if (e <= -HugeExponent) return {WithSign(Extended(), negative)};

  // Here |k| < 4933 + 18, well inside what PowerOfTen builds.
  const std::int64_t k = e - std::min<std::int64_t>(mantissa.significantDigits, MantissaDigits);
  const ExtendedResult scaled = ScaleByPowerOfTen(mantissa.m, k);
  if (scaled.fault != Fault::None) return {WithSign(Extended(), negative), scaled.fault};
  return {WithSign(scaled.value, negative)};
}

// ---------------------------------------------------------------------------------------------
// Radix form: "&" [H|O|Q|B] digits [% | & | && | ? | ?? | ???]

enum class Suffix { None, Integer, Long, LongLong, Unsigned };

// The value of c as a digit of radix, or -1 when it is none.
int DigitValue(char c, int radix) {
  int value = -1;
  if (IsDecimalDigit(c)) value = c - '0';
  if (UpperCase(c) >= 'A' && UpperCase(c) <= 'F') value = UpperCase(c) - 'A' + 10;
  return value < radix ? value : -1;
}

int ReadRadix(Scanner& scanner) {
  switch (UpperCase(scanner.Peek())) {
    case 'H':
      scanner.Skip();
      return 16;
    case 'O':
    case 'Q':
      scanner.Skip();
      return 8;
    case 'B':
      scanner.Skip();
      return 2;
    default:
      return 8;  // "&" alone: the character after it is already the first octal digit
  }
}

Suffix ReadSuffix(Scanner& scanner) {
  if (scanner.Take('%')) return Suffix::Integer;
  if (scanner.Take('&')) return scanner.Take('&') ? Suffix::LongLong : Suffix::Long;
  if (scanner.Take('?')) {
    if (scanner.Take('?')) scanner.Take('?');
    return Suffix::Unsigned;
  }
  return Suffix::None;
}

// The 16- and 32-bit sign rules, then the pattern read as a two's complement 64-bit integer.
std::int64_t SignedValue(std::uint64_t pattern, Suffix suffix) {
  constexpr std::uint64_t TwoToThe15 = 0x8000;
  constexpr std::uint64_t TwoToThe16 = 0x10000;
  constexpr std::uint64_t TwoToThe31 = 0x80000000;
  constexpr std::uint64_t TwoToThe32 = 0x100000000;
  const bool keeps16 = suffix == Suffix::Long || suffix == Suffix::LongLong;
  const bool keeps32 = suffix == Suffix::LongLong;
  if (pattern >= TwoToThe15 && pattern < TwoToThe16 && !keeps16) {
    return static_cast<std::int64_t>(pattern) - static_cast<std::int64_t>(TwoToThe16);
  }
  if (pattern >= TwoToThe31 && pattern < TwoToThe32 && !keeps32) {
    return static_cast<std::int64_t>(pattern) - static_cast<std::int64_t>(TwoToThe32);
  }
  // Conversion to a signed type keeps the bits (two's complement since C++20).
  return static_cast<std::int64_t>(pattern);
}

ExtendedResult ReadRadixNumber(Scanner& scanner) {
  scanner.Skip();  // the "&"
  const int radix = ReadRadix(scanner);

  std::uint64_t pattern = 0;
  bool tooWide = false;
  const bool leadingZero = scanner.Peek() == '0';
  bool anyDigit = false;
  for (int digit = DigitValue(scanner.Peek(), radix); digit >= 0;
       digit = DigitValue(scanner.Peek(), radix)) {
    anyDigit = true;
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    if (pattern > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(radix)) {
      tooWide = true;  // the digits go on, but the value will be zero
    } else {
      pattern = pattern * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    }
    scanner.Skip();
  }
  if (!anyDigit) return {Extended()};
  const Suffix suffix = ReadSuffix(scanner);

  if (tooWide) return {Extended()};
  if (suffix == Suffix::Unsigned) {
    return {(pattern >> 63) != 0 ? Extended() : Extended::FromUnsigned(pattern)};
  }
  // A leading 0 asks for the pattern as it stands, with no sign rule.
  if (leadingZero) return {Extended::FromUnsigned(pattern)};
  return {Extended::FromInt(SignedValue(pattern, suffix))};
}

}  // namespace

// What follows the number (blanks, one ",", blanks, and anything else) is used by nothing, so
// the scan stops with the number.
ExtendedResult ParseNumber(const std::string& text) {
  Scanner scanner(text);
  scanner.SkipBlanks();
  // A sign before "&" makes a decimal number without digits: "-&H10" is -0.
  if (scanner.Peek() == '&') return ReadRadixNumber(scanner);
  return ReadDecimal(scanner);
}

}  // namespace brindlex
