#pragma once
// The process's standard streams as the command line needs them: whether one is a terminal
// (it writes differently for a person than for a file or a pipe) and its input byte for byte.
// Declared once here, implemented by each edge to the system that has a command line (the
// POSIX one and the Windows one; a page has none), so that the command line asks without
// reaching the terminal edge itself.

#include <cstdio>

namespace brindlex {

// True when `stream` (stdin, stdout or stderr) is a terminal: on Windows a console, not any
// character device (the null device is none).
bool IsTerminalStream(std::FILE* stream);

// From now on `stream` (stdin), unless it is a terminal, gives its bytes as they are: no line
// end turned into another, no byte taken for the end of the input. It is so on POSIX already; on
// Windows the text mode of a file or a pipe would end it at a Ctrl+Z byte and drop the CR of
// each CR LF. A terminal keeps the way its system ends the input (Ctrl+D, Ctrl+Z Enter).
void ReadAsBytes(std::FILE* stream);

}  // namespace brindlex
