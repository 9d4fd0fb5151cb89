#pragma once
// Prompted number entry: the prompt, a one-line editor, and the number the line starts with.

#include "numeric/extended.h"
#include "text/text.h"

namespace brindlex {

// The entry line of the latest prompt: at most 255 codes. It keeps its text until the next
// entry begins, so nothing of one entry carries over to the next.
inline constexpr std::size_t EntryCapacity = 255;
const Text& EntryLine();

// Edits the entry line with the cursor shown, the only time it is. Every key that does not
// edit is taken as its character code, control codes and keys without a character (code 0)
// included, so nothing typed is lost without a trace; a full line takes nothing more, silently.
void EditLine();

// The prompt is placed as it stands, without the line-fit rule, and it is no check point. The
// value is what the line starts with by the entry syntax; a fault of the conversion is recorded
// for the next number output, and the caller stores the value as a Single.
Extended PromptNumber(const Text& prompt);

}  // namespace brindlex
