// What the command line asks of the Windows edge about its standard streams, in a real console
// of wine's (under pty_run, as the edge's other tests).

#include "console/standard_stream.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace brindlex {
namespace {

// Only a console is a terminal to the command line: the null device is a character device as a
// console is, but no console, and a file is neither. (The console answers only a handle that may
// read it, as the standard handles of a console program may.)
TEST(StandardStreamTest, OnlyAConsoleIsATerminal) {
  struct Case {
    const char* name;
    const char* mode;
    bool terminal;
  };
  const Case cases[] = {
      {"CONOUT$", "w+", true}, {"CONIN$", "r", true}, {"NUL", "w", false}, {"NUL", "r", false}};
  for (const Case& c : cases) {
    std::FILE* stream = std::fopen(c.name, c.mode);
    ASSERT_NE(stream, nullptr) << c.name << " no console: run under pty_run";
    EXPECT_EQ(IsTerminalStream(stream), c.terminal) << c.name << " opened \"" << c.mode << "\"";
    std::fclose(stream);
  }
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(IsTerminalStream(file));
  std::fclose(file);
}

}  // namespace
}  // namespace brindlex
