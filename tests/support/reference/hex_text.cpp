/*
 * Prints raw bits as zero-padded, fixed-width uppercase hex, so values that compare equal, such as
 * 0 and -0, still read differently.
 */
#include "support/reference/hex_text.h"

#include <cstdint>
#include <cstdio>

#include "numeric/bit_copy.h"

namespace brindlex::testing {

std::string Hex(Extended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", x.SignExp(),
                static_cast<unsigned long long>(x.Significand()));
  return text;
}

std::string Hex(Single x) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", BitCopy<std::uint32_t>(x));
  return text;
}

}  // namespace brindlex::testing
