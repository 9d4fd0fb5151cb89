#pragma once
// The keyboard as the line editor and the answer wait read it: the key queue, filled from the
// terminal (key_intake.h), with the break request looked for where a key is read.

#include "keys/key_code.h"

namespace brindlex {

// True when a key waits; takes nothing out. What the terminal has delivered is taken in first,
// so that a key typed a moment ago counts.
bool KeyReady();

// The next key, waiting for one without using the processor. A break request ends the program
// here, noticed at once even when no key ever comes.
KeyCode ReadKey();

// For the answer wait between empty polls: gives up the processor until input or a signal
// arrives; returns at once when a key waits.
void AwaitInput();

}  // namespace brindlex
