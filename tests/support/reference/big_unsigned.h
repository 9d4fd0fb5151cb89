#pragma once
// A slow, plain unsigned big integer for the reference computations of the tests: exact
// decimal expansions of binary values and exact roundings of decimal ones. Correctness over
// speed: school arithmetic on 32-bit limbs, division bit by bit.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brindlex::testing {

class BigUnsigned {
 public:
  BigUnsigned() = default;
  explicit BigUnsigned(std::uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }

  // base^exponent.
  static BigUnsigned Power(std::uint32_t base, int exponent) {
    BigUnsigned result(1);
    for (int i = 0; i < exponent; ++i) result.MultiplySmall(base);
    return result;
  }

  bool IsZero() const { return limbs_.empty(); }

  // Number of bits up to and including the highest set one; 0 for zero.
  int BitLength() const {
    if (limbs_.empty()) return 0;
    int length = static_cast<int>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++length;
    return length;
  }

  bool Bit(int index) const {
    const std::size_t limb = static_cast<std::size_t>(index) / 32;
    return limb < limbs_.size() && ((limbs_.data()[limb] >> (index % 32)) & 1) != 0;
  }

  // The count bits (at most 64) starting at bit first, as an integer.
  std::uint64_t Bits(int first, int count) const {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 1) | (Bit(first + i) ? 1 : 0);
    return value;
  }

  // True when any bit below bit index is set.
  bool AnyBitBelow(int index) const {
    for (int i = 0; i < index; ++i) {
      if (Bit(i)) return true;
    }
    return false;
  }

  // The loops of the hot operations walk the limbs by pointer: in the unoptimised sanitizer build
  // each iterator step or index is a call of its own.
  void MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    std::uint32_t* const limbs = limbs_.data();
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
      limbs[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }

  // Divides in place; returns the remainder.
  std::uint32_t DivideSmall(std::uint32_t divisor) {
    std::size_t size = limbs_.size();
    const std::uint32_t remainder = DivideLimbs(limbs_.data(), size, divisor);
    limbs_.resize(size);
    return remainder;
  }

  void ShiftLeft(int count) {
    if (limbs_.empty()) return;
    for (; count >= 32; count -= 32) limbs_.insert(limbs_.begin(), 0);
    if (count == 0) return;
    std::uint32_t carry = 0;
    std::uint32_t* const limbs = limbs_.data();
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t next = limbs[i] >> (32 - count);
      limbs[i] = (limbs[i] << count) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  void Multiply(const BigUnsigned& other) {
    std::vector<std::uint32_t> product(limbs_.size() + other.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
        const std::uint64_t sum =
            std::uint64_t{limbs_[i]} * other.limbs_[j] + product[i + j] + carry;
        product[i + j] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
      }
      product[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    limbs_ = std::move(product);
    Trim();
  }

  friend int Compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    const std::uint32_t* const x = a.limbs_.data();
    const std::uint32_t* const y = b.limbs_.data();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
  }

  void Add(const BigUnsigned& other) {
    limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t sum = limbs_[i] + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
      limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    Trim();
  }

  // this -= other; other must not be larger.
  void Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    std::uint32_t* const limbs = limbs_.data();
    const std::uint32_t* const subtrahend = other.limbs_.data();
    const std::size_t subtrahendSize = other.limbs_.size();
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference =
          std::int64_t{limbs[i]} - borrow - (i < subtrahendSize ? std::int64_t{subtrahend[i]} : 0);
      borrow = difference < 0 ? 1 : 0;
      if (difference < 0) difference += std::int64_t{1} << 32;
      limbs[i] = static_cast<std::uint32_t>(difference);
    }
    Trim();
  }

  // Quotient and remainder of a ÷ b (b not zero), by binary long division.
  friend std::pair<BigUnsigned, BigUnsigned> Divide(const BigUnsigned& a, const BigUnsigned& b) {
    BigUnsigned quotient;
    BigUnsigned remainder;
    for (int i = a.BitLength() - 1; i >= 0; --i) {
      remainder.ShiftLeft(1);
      if (a.Bit(i)) remainder.SetLowBit();
      quotient.ShiftLeft(1);
      if (Compare(remainder, b) >= 0) {
        remainder.Subtract(b);
        quotient.SetLowBit();
      }
    }
    return {quotient, remainder};
  }

  // Nine digits at a time from the low end, each remainder of a division by 10^9 written into
  // the text's room for it, which is made once: at most ten digits for every 32 bits.
  std::string ToDecimal() const {
    if (limbs_.empty()) return "0";
    std::vector<std::uint32_t> rest = limbs_;
    std::size_t size = rest.size();
    std::string digits(size * 10 + 9, '0');
    char* const end = digits.data() + digits.size();
    char* next = end;
    while (size != 0) {
      std::uint32_t chunk = DivideLimbs(rest.data(), size, 1000000000);
      for (int i = 0; i < 9; ++i) {
        *--next = static_cast<char>('0' + chunk % 10);
        chunk /= 10;
      }
    }
    while (next + 1 < end && *next == '0') ++next;
    digits.erase(0, static_cast<std::size_t>(next - digits.data()));
    return digits;
  }

 private:
  // limbs[0..size) ÷= divisor, size lowered past the zero limbs at the top; returns the remainder.
  static std::uint32_t DivideLimbs(std::uint32_t* limbs, std::size_t& size, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = size; i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | limbs[i];
      limbs[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    while (size > 0 && limbs[size - 1] == 0) --size;
    return static_cast<std::uint32_t>(remainder);
  }

  void SetLowBit() {
    if (limbs_.empty()) limbs_.push_back(0);
    *limbs_.data() |= 1;
  }
  void Trim() {
    std::size_t size = limbs_.size();
    while (size > 0 && limbs_.data()[size - 1] == 0) --size;
    limbs_.resize(size);
  }

  std::vector<std::uint32_t> limbs_;  // least significant first, no zero limb at the top
};

}  // namespace brindlex::testing
