#pragma once
// Key polling and text comparison for the one-key answer.

#include "text/text.h"

namespace brindlex {

// The key text of the next waiting key (one character, or code 0 and the scan code for a key
// without a character), or the empty text when none waits; never waits, so the answer wait
// can keep polling. A break request is acted on only when a key waits.
Text PollKey();

// True when a and b have the same length and the same codes.
bool TextEquals(const Text& a, const Text& b);

}  // namespace brindlex
