#pragma once
// BitCopy: the bits of one trivially copyable value as a value of another type of the same size,
// as std::bit_cast gives them. Not every standard library the program is built with has
// std::bit_cast yet (the WebAssembly one lacks it), while every compiler it is built with (g++
// from 11, clang from 9) has the built-in that std::bit_cast is made of; so the arithmetic and its
// tests use this.

#include <type_traits>

namespace brindlex {

template <class To, class From>
constexpr To BitCopy(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCopy needs types of the same size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

}  // namespace brindlex
