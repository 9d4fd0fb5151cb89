#pragma once
// A digest of a long run of results that comes out the same on every processor: FNV-1a 64 fed
// with explicit little-endian bytes, never with the bytes of a value as it sits in memory.
// Each case (inputs and results) can also be written as one line of hex to a file, so that the
// runs of two machines can be compared case by case with diff when their digests differ.

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace brindlex::testing {

class GoldenDigest {
 public:
  // dumpPath empty: no file is written.
  explicit GoldenDigest(const std::string& dumpPath = {});

  void Add8(std::uint8_t value);
  void Add16(std::uint16_t value);
  void Add32(std::uint32_t value);
  void Add64(std::uint64_t value);
  // The length (32 bits) and then every code, so that "ab"+"c" and "a"+"bc" differ.
  void AddText(std::string_view text);

  // Closes the current case: it counts, and it becomes one line of the dump.
  void EndCase();

  std::uint64_t Value() const { return hash_; }
  std::uint64_t Cases() const { return cases_; }

 private:
  void BeginField();  // a space between fields on the dump line
  void AddByte(std::uint8_t byte);

  std::uint64_t hash_;
  std::uint64_t cases_ = 0;
  std::ofstream dump_;
  std::string line_;  // hex of the current case, kept only while dumping
};

}  // namespace brindlex::testing
