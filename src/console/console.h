#pragma once
// The console: the services the dialogue calls, as the members of one object that holds
// everything they keep from one call to the next (the screen, the key queue, the entry line,
// the pending fault, the break read). A run of the program is one Console on one terminal; a
// new run is a new object, so nothing of an earlier one can carry over.
//
// Its parts, one source each: the output with its faults, the report and the one end of the
// program (output.cpp); the keyboard with the break check (keyboard.cpp); the prompted number
// entry (line_entry.cpp). It reaches the host only through terminal.h.
//
// The bare operations on the screen (PlaceText, EndLine, ClearScreen) look for nothing, no
// break request and no fault: the line editor echoes with them and the error report writes
// with them, where a check point would be wrong. Every ending of the dialogue comes through
// EndProgram, so the terminal is given back in one place.

#include <cstddef>
#include <cstdint>

#include "console/terminal.h"
#include "keys/key_code.h"
#include "keys/key_queue.h"
#include "numeric/extended.h"
#include "numeric/fault.h"
#include "numeric/single.h"
#include "screen/screen.h"
#include "text/text.h"

namespace brindlex {

// Keys typed ahead that the console holds at most: four entries of 255 characters and their
// Enter, so that a whole dialogue typed ahead (or pasted) fits with room to spare. Beyond it the
// keys wait in the terminal, whose sender is held back, and the console takes them as the
// dialogue reads them.
inline constexpr std::size_t KeyQueueCapacity = 1024;

// The entry line of the latest prompt holds at most this many codes.
inline constexpr std::size_t EntryCapacity = 255;

class Console {
 public:
  // A console on `terminal`, whose screen is taken over as it stands: nothing is sent before the
  // first flush point. Its size is read once; the model starts blank with the cursor at the top
  // left and hidden (the dialogue's first act is to clear the screen); no fault, no break, no
  // key waiting. Everything the run needs is taken here, before the terminal is taken over.
  explicit Console(Terminal& terminal);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- The screen and the output (output.cpp) ---

  // The screen model, the one truth about the screen.
  ConsoleScreen& Screen() { return screen_; }
  const ConsoleScreen& Screen() const { return screen_; }

  // Flush point: the terminal shows the model.
  void PresentScreen();

  // The bare operations of the screen model, with no check point.
  void PlaceText(const Text& text);
  void EndLine();
  void ClearScreen();

  // A check point for the break request, then the line-fit rule: a text that does not fit the
  // rest of the row but fits a row of its own starts on the next one.
  void WriteText(const Text& text);

  // Check points for the break request and then the pending fault (reported at errorPosition),
  // then the console number format under the line-fit rule. A value without a text (infinite,
  // NaN) is reported as error 6; nothing of it is written.
  void WriteNumber(Single x, std::int32_t errorPosition);

  // The deferred arithmetic fault. A faulting step stores nothing and its fault is recorded
  // here; the first one recorded waits until the next number output reports it, so that the
  // dialogue runs on and the report comes where the user looks for the number. A later fault
  // never replaces the first: the report names the fault that started the trouble.
  void RecordFault(int errorNumber);
  // Records the error number of a real fault; Fault::None records nothing.
  void RecordFault(Fault fault);

  // The error number waiting to be reported; 0 when there is none.
  int PendingFault() const { return pendingFault_; }

  // The error number waiting to be reported, which is then no longer pending: the report takes
  // it.
  int TakePendingFault();

  // A check point for the deferred arithmetic fault: a pending one is reported here.
  void CheckFault(std::int32_t errorPosition);

  // A pending fault is the one reported, whatever errorNumber says: it came first. The report is
  // one line of its own, "Error <number>" and " at pgm-ctr: <position>" unless the position is
  // 0, left without a line end, with the cursor shown again.
  [[noreturn]] void RunTimeError(int errorNumber, std::int32_t errorPosition);

  // The screen is kept as it stands, the cursor shown; exit status 0.
  [[noreturn]] void EndProgram();

  // --- The keyboard (keyboard.cpp) ---

  // Takes in what the terminal has delivered into the key queue while it has room; never
  // waits, so a check point can call it at any moment. A break among the keys is noted, never
  // queued.
  void TakeInput();

  // A check point for the break request. It takes input in first, without waiting: a break key
  // typed while the program was busy is still in the terminal. A break discards the waiting
  // keys and ends the program without a message.
  void CheckBreak();

  // True when a key waits; takes nothing out. What the terminal has delivered is taken in
  // first, so that a key typed a moment ago counts.
  bool KeyReady();

  // The next key, waiting for one without using the processor. A break request ends the
  // program here, noticed at once even when no key ever comes.
  KeyCode ReadKey();

  // For the answer wait between empty polls: gives up the processor until input or a signal
  // arrives; returns at once when a key waits.
  void AwaitInput();

  // The key text of the next waiting key (one character, or code 0 and the scan code for a key
  // without a character), or the empty text when none waits; never waits, so the answer wait
  // can keep polling. A break request is acted on only when a key waits.
  Text PollKey();

  // --- The prompted number entry (line_entry.cpp) ---

  // The entry line of the latest prompt: at most EntryCapacity codes. It keeps its text until
  // the next entry begins, so nothing of one entry carries over to the next.
  const Text& EntryLine() const { return entryLine_; }

  // Edits the entry line with the cursor shown, the only time it is. Every key that does not
  // edit is taken as its character code, control codes and keys without a character (code 0)
  // included, so nothing typed is lost without a trace; a full line takes nothing more,
  // silently.
  void EditLine();

  // The prompt is placed as it stands, without the line-fit rule, and it is no check point. The
  // value is what the line starts with by the entry syntax; a fault of the conversion is
  // recorded for the next number output, and the caller stores the value as a Single.
  Extended PromptNumber(const Text& prompt);

 private:
  void WaitForKeys();
  void Append(std::uint8_t code);
  bool EraseLast();

  // The host: where keys come from and frames go to.
  Terminal& terminal_;
  // The one truth about the screen. The terminal is brought up to it at each flush point.
  ConsoleScreen screen_;
  // Keys delivered and not yet read, in the order typed; type-ahead waits here too.
  KeyQueue keyQueue_;
  // A break was read from the terminal and not yet acted on.
  bool breakRequested_ = false;
  // The entry line of the latest prompt.
  Text entryLine_;
  // The error number of the first arithmetic fault not yet reported; 0 when there is none.
  int pendingFault_ = 0;
};

// True when a and b have the same length and the same codes.
bool TextEquals(const Text& a, const Text& b);

}  // namespace brindlex
