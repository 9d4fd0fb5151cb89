// Arithmetic benchmark: nanoseconds per Multiply and Divide of Extended values, and per 128-bit
// word product and quotient in the portable form and in the form in use (the compiler's 128-bit
// type where it has one). On a 32-bit target both forms are the portable one. Under an emulator
// the figures are the emulator's, good only for comparing targets with each other.
//
// Usage: arithmetic_bench [OPERATIONS]   (default 2000000 of each)

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "numeric/extended.h"
#include "numeric/uint128.h"

namespace {

using brindlex::Extended;
using brindlex::Uint128;

constexpr std::size_t Operands = 4096;  // cycled through, so the loop measures the arithmetic

struct Sample {
  std::vector<Extended> extended;
  std::vector<std::uint64_t> words;
};

Sample MakeSample() {
  std::mt19937_64 random(0x62656e63);
  Sample sample;
  for (std::size_t i = 0; i < Operands; ++i) {
    // Exponents around 1 so that neither operation overflows or underflows.
    const auto exponent = static_cast<std::uint16_t>(0x3FFF - 32 + random() % 64);
    sample.extended.push_back(Extended::FromBits(exponent, random() | (std::uint64_t{1} << 63)));
    sample.words.push_back(random() | (std::uint64_t{1} << 63));
  }
  return sample;
}

template <typename Operation>
double NanosecondsPer(std::uint64_t count, Operation operation) {
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t sink = 0;
  for (std::uint64_t i = 0; i < count; ++i) sink += operation(i % Operands, (i * 7 + 3) % Operands);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The sum is printed so that the compiler cannot leave the work out.
  std::fprintf(stderr, "%llx\r", static_cast<unsigned long long>(sink));
  return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(count);
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000000;
  const Sample s = MakeSample();

  const double multiply = NanosecondsPer(count, [&](std::size_t i, std::size_t j) {
    return brindlex::Multiply(s.extended[i], s.extended[j]).value.Significand();
  });
  const double divide = NanosecondsPer(count, [&](std::size_t i, std::size_t j) {
    return brindlex::Divide(s.extended[i], s.extended[j]).value.Significand();
  });
  const auto product = [&](auto multiplyWords) {
    return NanosecondsPer(count, [&](std::size_t i, std::size_t j) {
      return multiplyWords(s.words[i], s.words[j]).High();
    });
  };
  const auto quotient = [&](auto divideWords) {
    return NanosecondsPer(count, [&](std::size_t i, std::size_t j) {
      // The high word below the divisor, as Divide uses it.
      const Uint128 dividend = Uint128::FromWords(s.words[i] >> 1, s.words[j]);
      return divideWords(dividend, s.words[j]).quotient;
    });
  };

  std::printf("operations: %llu of each\n", static_cast<unsigned long long>(count));
  std::printf("Extended Multiply          %8.1f ns\n", multiply);
  std::printf("Extended Divide            %8.1f ns\n", divide);
  std::printf("word product, in use       %8.1f ns\n", product(brindlex::MultiplyWords));
  std::printf("word product, portable     %8.1f ns\n", product(brindlex::portable::MultiplyWords));
  std::printf("word quotient, in use      %8.1f ns\n", quotient(brindlex::DivideWords));
  std::printf("word quotient, portable    %8.1f ns\n", quotient(brindlex::portable::DivideWords));
  return 0;
}
