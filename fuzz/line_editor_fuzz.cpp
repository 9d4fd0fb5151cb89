// The line editor driven by random key bytes through the scripted terminal, on a random small
// screen, with the entry starting anywhere (also in the bottom-right cell with a scroll owed).
// After the entry, however it ended (Enter, a break, the script running out), the whole screen
// follows from the entry line alone: the filler text before it, its codes in order from where
// it began (shifted up by every scroll since), blanks after it, and the cursor right behind its
// last code. Never more than 255 codes.
//
// Input: width, height, where the entry begins, how the keys arrive (all at once, or in chunks
// of n bytes that come after the short waits have passed), then the key bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/doubles/scripted_console.h"

namespace {

using namespace brindlex;

constexpr char Filler = 'p';

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// A cell counted from the top-left cell, row by row. A scroll owed (the last character went
// into the bottom-right cell) leaves the cursor at column 1 of the bottom row with the wrap
// pending: it stands for the cell after the last one.
long LinearCursor(const ConsoleScreen& screen) {
  return static_cast<long>(screen.cursorRow - 1 + (screen.wrapPending ? 1 : 0)) * screen.width +
         (screen.cursorColumn - 1);
}

std::uint8_t CodeAt(const ConsoleScreen& screen, long index) {
  return screen.cells[static_cast<std::size_t>(index)].code;
}

void CheckScreen(const Console& console, long fillerLength, long entryStart,
                 std::uint64_t scrollsBefore) {
  const ConsoleScreen& screen = console.Screen();
  const Text& entry = console.EntryLine();
  if (entry.size() > EntryCapacity) Fail("more than 255 codes in the entry line");
  const long cellCount = static_cast<long>(screen.width) * screen.height;
  const long shift = static_cast<long>(screen.scrollCount - scrollsBefore) * screen.width;
  const long start = entryStart - shift;  // may lie above the top row by now
  const long end = start + static_cast<long>(entry.size());
  if (LinearCursor(screen) != end) Fail("the cursor does not stand right behind the entry");
  if (end > cellCount) Fail("the entry runs past the last cell");
  for (long index = 0; index < cellCount; ++index) {
    std::uint8_t expected = ' ';
    if (index < start) {
      if (index >= start - fillerLength) expected = Filler;
    } else if (index < end) {
      expected = static_cast<std::uint8_t>(entry[static_cast<std::size_t>(index - start)]);
    }
    if (CodeAt(screen, index) != expected) {
      Fail("cell " + std::to_string(index) + " holds " + std::to_string(CodeAt(screen, index)) +
           ", expected " + std::to_string(expected));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = 1 + data[0] % 12;
  const int height = 1 + data[1] % 5;
  const long cellCount = static_cast<long>(width) * height;
  // Up to every cell: a filler that fills the screen leaves the scroll it owes pending.
  const long fillerLength = data[2] % (cellCount + 1);
  const std::size_t chunk = data[3];
  const std::string keys(reinterpret_cast<const char*>(data + 4), size - 4);

  testing::ScriptedConsole run(width, height);
  if (chunk == 0) {
    run.terminal.Type(keys);
  } else {
    for (std::size_t at = 0; at < keys.size(); at += chunk)
      run.terminal.TypeLater(keys.substr(at, chunk));
  }
  Console& console = run.console;
  console.PlaceText(Text(static_cast<std::size_t>(fillerLength), Filler));
  const long entryStart = LinearCursor(console.Screen());
  const std::uint64_t scrollsBefore = console.Screen().scrollCount;

  try {
    console.EditLine();
    if (console.Screen().cursorVisible) Fail("the cursor stays shown after Enter");
  } catch (const testing::ScriptExhausted&) {
    if (!console.Screen().cursorVisible) Fail("the cursor is hidden while the entry waits");
  } catch (const testing::ProgramEnded& ended) {
    if (ended.status != 0) Fail("a break ended the program with a status other than 0");
  }
  CheckScreen(console, fillerLength, entryStart, scrollsBefore);
  return 0;
}
