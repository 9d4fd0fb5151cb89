// Raw mode against the C library's own cfmakeraw, which differs only in leaving IXOFF alone:
// whatever the terminal's settings were, the program must get every byte as typed.

#include "posix/raw_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace brindlex {
namespace {

termios RandomSettings(std::mt19937& engine) {
  termios settings{};
  settings.c_iflag = static_cast<tcflag_t>(engine());
  settings.c_oflag = static_cast<tcflag_t>(engine());
  settings.c_cflag = static_cast<tcflag_t>(engine());
  settings.c_lflag = static_cast<tcflag_t>(engine());
  for (cc_t& character : settings.c_cc) character = static_cast<cc_t>(engine());
  return settings;
}

TEST(RawModeTest, IsCfmakerawWithoutSoftwareFlowControl) {
  std::mt19937 engine(20261222);
  for (int round = 0; round < 1000; ++round) {
    const termios found = RandomSettings(engine);
    termios expected = found;
    cfmakeraw(&expected);
    expected.c_iflag &= ~static_cast<tcflag_t>(IXOFF);

    const termios raw = RawModeOf(found);
    ASSERT_EQ(raw.c_iflag, expected.c_iflag) << "round " << round;
    ASSERT_EQ(raw.c_oflag, expected.c_oflag) << "round " << round;
    ASSERT_EQ(raw.c_cflag, expected.c_cflag) << "round " << round;
    ASSERT_EQ(raw.c_lflag, expected.c_lflag) << "round " << round;
    ASSERT_EQ(std::memcmp(raw.c_cc, expected.c_cc, sizeof raw.c_cc), 0) << "round " << round;
  }
}

}  // namespace
}  // namespace brindlex
