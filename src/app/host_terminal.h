#pragma once
// The one place that picks the system edge: the console of Windows, the terminal elsewhere.
// Both open the same way and serve the same narrow interface (console/terminal.h), and both
// tell what the standard streams are connected to (IsTerminalStream).

#ifdef _WIN32
#include "windows/standard_stream.h"
#include "windows/windows_terminal.h"
#else
#include "posix/posix_terminal.h"
#include "posix/standard_stream.h"
#endif

namespace brindlex {

#ifdef _WIN32
using HostTerminal = WindowsTerminal;
#else
using HostTerminal = PosixTerminal;
#endif

}  // namespace brindlex
