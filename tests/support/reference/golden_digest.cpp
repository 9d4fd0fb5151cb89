/*
 * Folds values byte by byte into one running hash and, while a dump file is open, mirrors the same
 * bytes as hex on a line that EndCase writes out. Each Add method opens a field, then feeds its
 * bytes through AddByte, integers lowest byte first. Field and case boundaries reach only the
 * dump, not the hash.
 */
#include "support/reference/golden_digest.h"

namespace brindlex::testing {
namespace {

constexpr std::uint64_t FnvOffsetBasis = 0xcbf29ce484222325u;
constexpr std::uint64_t FnvPrime = 0x100000001b3u;

}  // namespace

GoldenDigest::GoldenDigest(const std::string& dumpPath) : hash_(FnvOffsetBasis) {
  if (!dumpPath.empty()) dump_.open(dumpPath, std::ios::out | std::ios::trunc);
}

void GoldenDigest::AddByte(std::uint8_t byte) {
  // The exclusive-or must come before the multiplication, as FNV-1a requires; the product wraps
  // modulo 2^64.
  hash_ = (hash_ ^ byte) * FnvPrime;
  if (dump_.is_open()) {
    constexpr char Hex[] = "0123456789abcdef";
    line_ += Hex[byte >> 4];
    line_ += Hex[byte & 0xf];
  }
}

void GoldenDigest::BeginField() {
  if (dump_.is_open() && !line_.empty()) line_ += ' ';
}

void GoldenDigest::Add8(std::uint8_t value) {
  BeginField();
  AddByte(value);
}

void GoldenDigest::Add16(std::uint16_t value) {
  BeginField();
  for (int shift = 0; shift < 16; shift += 8) AddByte(static_cast<std::uint8_t>(value >> shift));
}

void GoldenDigest::Add32(std::uint32_t value) {
  BeginField();
  for (int shift = 0; shift < 32; shift += 8) AddByte(static_cast<std::uint8_t>(value >> shift));
}

void GoldenDigest::Add64(std::uint64_t value) {
  BeginField();
  for (int shift = 0; shift < 64; shift += 8) AddByte(static_cast<std::uint8_t>(value >> shift));
}

void GoldenDigest::AddText(std::string_view text) {
  // The length becomes a dump field of its own: "ab" gives "02000000 6162".
  Add32(static_cast<std::uint32_t>(text.size()));
  BeginField();
  for (char code : text) AddByte(static_cast<std::uint8_t>(code));
}

void GoldenDigest::EndCase() {
  ++cases_;
  if (dump_.is_open()) {
    dump_ << line_ << '\n';
    line_.clear();
  }
}

}  // namespace brindlex::testing
