#pragma once
// The key queue's intake: bytes from the terminal through the key decoder into the queue, with
// type-ahead kept in order. Below the break check, which takes input in before it looks, and
// below the keyboard that the line editor and the answer wait read (keyboard.h).

#include "keys/key_code.h"

namespace brindlex {

// Never waits, so a check point can call it at any moment. A lone Esc whose time is up is
// decided here; a break request found in the bytes is raised, never queued.
void TakeInput();

// True when a key waits in the queue (nothing taken in first).
bool KeyWaiting();

// The next key out of the queue; only when KeyWaiting.
KeyCode TakeKey();

// Empties the queue (the break request acting).
void DiscardWaitingKeys();

// Gives up the processor until the terminal may have something, a signal arrives or a held
// partial sequence must be decided. The screen is brought up to date first: the user is about
// to look at it.
void WaitForKeys();

}  // namespace brindlex
