#pragma once
// The keyboard source: the key queue, filled from the terminal through the key decoder, with
// type-ahead kept in order.

#include "keys/key_code.h"

namespace brindlex {

// Program start: an empty queue and a fresh decoder reading the console's terminal.
void StartKeyboard();

// Takes whatever bytes the terminal has delivered into the queue, without waiting; a lone Esc
// whose time is up is decided here. A break request found in the bytes raises breakRequested.
void TakeInput();

// True when a key waits in the queue; takes nothing out.
bool KeyReady();

// CheckBreak, then the next key out of the queue; waits (without using the processor) until one
// is there, noticing a break request at once.
KeyCode ReadKey();

// Empties the queue (CheckBreak acting on a break request).
void DiscardWaitingKeys();

// Gives up the processor until input or a signal arrives; returns at once when a key waits.
// The answer wait calls it between empty polls.
void AwaitInput();

}  // namespace brindlex
