#pragma once
// What the program changes in the Windows console, as it found it: both modes, the cursor's size
// and visibility and the text attribute. Taken at the start and put back at every ending.

#include "windows/console_handles.h"

namespace brindlex {

struct WindowsConsoleState {
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  WORD attribute = 0;
};

// Reads the state; false when the handles are not a console's.
bool ReadWindowsConsoleState(const WindowsConsoleHandles& console, WindowsConsoleState& state);

// The program's input mode from the one found: keys one at a time as records, no echo, no line
// editing, Ctrl+C as a key (the console still reports Ctrl+Break to the control handler), no
// mouse, window or VT input.
DWORD ProgramInputMode(DWORD found);

// Puts the program's state in force: its input mode, the cursor hidden (at the size found), the
// output colour. The output mode stays as found: cell writes do not depend on it.
bool EnterProgramState(const WindowsConsoleHandles& console, const WindowsConsoleState& found);

// Puts `found` back, as far as the console still takes it. Safe from any thread.
void RestoreWindowsConsoleState(const WindowsConsoleHandles& console,
                                const WindowsConsoleState& found);

}  // namespace brindlex
