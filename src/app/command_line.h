#pragma once
// The command line for scripts: --help, --version, WIDTH HEIGHT, and "-" for lines of
// WIDTH HEIGHT on standard input. None of it needs a terminal.

namespace brindlex {

// Carries out a command line that holds at least one argument and returns the exit status:
// 0 done, 1 a fault (or a batch line that failed, or memory that ran out: never an exception),
// 2 a command line that is not understood.
int RunCommandLine(int argc, const char* const* argv);

}  // namespace brindlex
