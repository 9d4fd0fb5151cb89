#pragma once
// What a standard stream of the process is connected to, for the command line, which needs no
// terminal but writes differently for a person than for a file or a pipe.

#include <cstdio>

namespace brindlex {

// True when `stream` (stdin, stdout or stderr) is a terminal.
bool IsTerminalStream(std::FILE* stream);

}  // namespace brindlex
