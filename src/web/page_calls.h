#pragma once
// The program's calls into the page's script (the script is shell.html's). Each is a few lines
// of JavaScript compiled into the page.

namespace brindlex {

// Shows `cells` (height rows of width UTF-16 units, the glyphs) and the cursor at `cursorRow`,
// `cursorColumn` (1-based), or no cursor.
void ShowCells(const char16_t* cells, int width, int height, int cursorRow, int cursorColumn,
               bool cursorVisible);

// Suspends the program (Asyncify unwinds it) until WakeProgram is called. The page runs nothing
// meanwhile.
void SleepUntilWoken();

// Resumes a program suspended in SleepUntilWoken; nothing when it is not suspended.
void WakeProgram();

// Says beside the grid that the program has ended, then suspends it for good: a page has no
// process to end, and unwinding the program keeps everything it drew.
[[noreturn]] void EndInPage();

}  // namespace brindlex
