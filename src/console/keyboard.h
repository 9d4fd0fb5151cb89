#pragma once
// The keyboard: the key queue, filled from the keys the terminal delivers with type-ahead kept
// in order; the break check, which takes keys in before it looks; the key reads of the line
// editor and the one-key answer.

#include "keys/key_code.h"
#include "text/text.h"

namespace brindlex {

// Takes in what the terminal has delivered into the key queue while it has room; never waits,
// so a check point can call it at any moment. A break request among the keys is noted, never
// queued.
void TakeInput();

// A check point for the break request. It takes input in first, without waiting: a break key
// typed while the program was busy is still in the terminal. A break discards the waiting keys
// and ends the program without a message.
void CheckBreak();

// True when a key waits; takes nothing out. What the terminal has delivered is taken in first,
// so that a key typed a moment ago counts.
bool KeyReady();

// The next key, waiting for one without using the processor. A break request ends the program
// here, noticed at once even when no key ever comes.
KeyCode ReadKey();

// For the answer wait between empty polls: gives up the processor until input or a signal
// arrives; returns at once when a key waits.
void AwaitInput();

// The key text of the next waiting key (one character, or code 0 and the scan code for a key
// without a character), or the empty text when none waits; never waits, so the answer wait
// can keep polling. A break request is acted on only when a key waits.
Text PollKey();

// True when a and b have the same length and the same codes.
bool TextEquals(const Text& a, const Text& b);

}  // namespace brindlex
