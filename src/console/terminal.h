#pragma once
// The console's one narrow window on the host: its size, the keys it has delivered, a wait for
// more, the frame it shows and the end. How keys are made (bytes through a decoder, or a
// console's key records) is the host's own business. The real ones are the three hosts' own:
// the POSIX terminal (posix/posix_terminal.h), the Windows console (windows/windows_terminal.h)
// and the page in a browser (web/web_terminal.h); tests put a scripted one in its place, so the
// whole dialogue can run in-process.

#include <cstddef>

#include "keys/key_queue.h"
#include "screen/screen.h"

namespace brindlex {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The size, learnt once when the terminal was opened (80 by 25 when it cannot tell).
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Moves keys that the host has already delivered into `keys` while it has room, in the order
  // typed; never waits. The host takes from its own source only what fits: the rest waits
  // there, so a flood of keys holds its sender back instead of growing memory. A break request
  // typed (Ctrl+\, Ctrl+Break) or signalled (SIGINT, the console's Ctrl+C) comes as a break
  // event, which needs no room: a full queue never hides it.
  virtual void ReadKeys(KeyQueue& keys) = 0;

  // Gives up the processor until a key may be there or a signal wakes the program. A host that
  // holds the start of a key sequence wakes when it must be decided. Returns at once when a key
  // or a break waits.
  virtual void WaitForInput() = 0;

  // Flush point: makes the terminal show `screen` (cells, cursor, cursor visibility).
  virtual void Present(const ConsoleScreen& screen) = 0;

  // Ends the process with `status`, the terminal given back as it was found first.
  [[noreturn]] virtual void End(int status) = 0;
};

}  // namespace brindlex
