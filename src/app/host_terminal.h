#pragma once
// The one place that picks the system edge: the page in a browser, the console of Windows, the
// terminal elsewhere. They live the same way (console/terminal_edge.h) and serve the same narrow
// interface (console/terminal.h).

#if defined(__EMSCRIPTEN__)
#include "web/web_terminal.h"
#elif defined(_WIN32)
#include "windows/windows_terminal.h"
#else
#include "posix/posix_terminal.h"
#endif

#include "console/terminal_edge.h"

namespace brindlex {

#if defined(__EMSCRIPTEN__)
using HostTerminal = WebTerminal;
#elif defined(_WIN32)
using HostTerminal = WindowsTerminal;
#else
using HostTerminal = PosixTerminal;
#endif

static_assert(TerminalEdge<HostTerminal>, "every edge lives as console/terminal_edge.h says");

}  // namespace brindlex
