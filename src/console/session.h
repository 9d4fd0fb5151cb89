#pragma once
// The console's state for one run of the program: everything the console services keep from one
// call to the next, in one place, every field reset by StartConsole. Only the console's own sources
// reach into it; the rest of the program and the tests see it through the services.

#include <cstddef>

#include "console/terminal.h"
#include "keys/key_queue.h"
#include "screen/screen.h"
#include "text/text.h"

namespace brindlex {

// Keys typed ahead that the console holds at most: four entries of 255 characters and their
// Enter, so that a whole dialogue typed ahead (or pasted) fits with room to spare. Beyond it the
// keys wait in the terminal, whose sender is held back, and the console takes them as the
// dialogue reads.
inline constexpr std::size_t KeyQueueCapacity = 1024;

struct ConsoleSession {
  // The host: where keys come from and frames go to. Set by StartConsole, never null after it.
  Terminal* terminal = nullptr;
  // The one truth about the screen. The terminal is brought up to it at each flush point.
  ConsoleScreen screen;
  // Keys delivered and not yet read, in the order typed; type-ahead waits here too.
  KeyQueue keyQueue{KeyQueueCapacity};
  // A break was read from the terminal and not yet acted on.
  bool breakRequested = false;
  // The entry line of the latest prompt: at most EntryCapacity codes.
  Text entryLine;
  // The error number of the first arithmetic fault not yet reported; 0 when there is none.
  int pendingFault = 0;

  // Every field, so that a test can hold a new start against a fresh session.
  friend bool operator==(const ConsoleSession&, const ConsoleSession&) = default;
};

extern ConsoleSession consoleSession;

// Begins a session on `terminal`, the one way in for the program and for tests alike: the whole
// console state is made afresh. The terminal's screen is taken over as it stands (nothing is
// sent before the first flush point), its size read once, the cursor hidden; no fault, no
// break request, no key waiting.
void StartConsole(Terminal& terminal);

}  // namespace brindlex
