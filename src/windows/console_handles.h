#pragma once
// The one place that includes the console API's header for the Windows edge, with the macros
// that keep it small and free of min/max. "Console" in the names of this folder is the Windows
// console, the process's text window; the console services are console/console.h's Console,
// and the screen they keep is ConsoleScreen.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace brindlex {

// The console's input and screen buffer, opened by name (CONIN$, CONOUT$), so that redirected
// standard handles change nothing: the dialogue always talks to the console itself.
struct WindowsConsoleHandles {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
};

}  // namespace brindlex
