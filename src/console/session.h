#pragma once
// The console's state for one run of the program: everything the console services keep from one
// call to the next, in one place, every field reset by StartConsole (console.h). Only the
// console's own sources reach into it; the rest of the program and the tests see it through the
// services. The break request stands apart (break_request.h): signal handlers write it.

#include <deque>
#include <vector>

#include "console/terminal.h"
#include "keys/key_decoder.h"
#include "screen/screen.h"
#include "text/text.h"

namespace brindlex {

struct ConsoleSession {
  // The host: where bytes come from and frames go to. Set by StartConsole, never null after it.
  Terminal* terminal = nullptr;
  // The one truth about the screen. The terminal is brought up to it at each flush point.
  ConsoleScreen screen;
  // Keys decoded and not yet read, in the order typed; type-ahead waits here too.
  std::deque<KeyCode> keyQueue;
  // Turns the terminal's bytes into keys; holds a partial sequence from one intake to the next.
  KeyDecoder decoder;
  // The decoder's output of one intake, kept from call to call to spare an allocation per key.
  std::vector<KeyEvent> decoded;
  // The entry line of the latest prompt: at most EntryCapacity codes.
  Text entryLine;
  // The error number of the first arithmetic fault not yet reported; 0 when there is none.
  int pendingFault = 0;
};

extern ConsoleSession consoleSession;

}  // namespace brindlex
