/*
 * Reads the console's settings, switches them to what the program needs and puts them back. The
 * state must be read before EnterProgramState changes anything, and that same state is what
 * RestoreWindowsConsoleState needs.
 */
#include "windows/console_state.h"

#include "screen/screen.h"

namespace brindlex {

// Stops at the first call that fails, leaving `state` partly filled: use it only after true. The
// comma expression stores the attribute and still yields true, even for attribute 0.
bool ReadWindowsConsoleState(const WindowsConsoleHandles& console, WindowsConsoleState& state) {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  return GetConsoleMode(console.input, &state.inputMode) != 0 &&
         GetConsoleMode(console.output, &state.outputMode) != 0 &&
         GetConsoleCursorInfo(console.output, &state.cursor) != 0 &&
         GetConsoleScreenBufferInfo(console.output, &buffer) != 0 &&
         (state.attribute = buffer.wAttributes, true);
}

DWORD ProgramInputMode(DWORD found) {
  constexpr DWORD Off = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                        ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
  // Only the listed bits are cleared; all others stay as found. Without ENABLE_PROCESSED_INPUT,
  // Ctrl+C arrives as a key record.
  return found & ~Off;
}

bool EnterProgramState(const WindowsConsoleHandles& console, const WindowsConsoleState& found) {
  // A copy of the found cursor keeps its size; only the visibility changes.
  CONSOLE_CURSOR_INFO hidden = found.cursor;
  hidden.bVisible = FALSE;
  return SetConsoleMode(console.input, ProgramInputMode(found.inputMode)) != 0 &&
         SetConsoleCursorInfo(console.output, &hidden) != 0 &&
         SetConsoleTextAttribute(console.output, OutputColour) != 0;
}

void RestoreWindowsConsoleState(const WindowsConsoleHandles& console,
                                const WindowsConsoleState& found) {
  // Each on its own: one that fails does not keep the others from being given back.
  SetConsoleMode(console.input, found.inputMode);
  SetConsoleMode(console.output, found.outputMode);
  SetConsoleCursorInfo(console.output, &found.cursor);
  SetConsoleTextAttribute(console.output, found.attribute);
}

}  // namespace brindlex
