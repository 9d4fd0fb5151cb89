#pragma once
// The console's one narrow window on the host. The real one is the POSIX terminal
// (posix_terminal.h); tests put a scripted one in its place, so the whole dialogue can run
// in-process.

#include <cstddef>
#include <cstdint>

#include "keys/declared_keys.h"
#include "screen/screen.h"

namespace brindlex {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The size, learnt once when the terminal was opened (80 by 25 when it cannot tell).
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Copies up to `capacity` bytes that the terminal has already delivered; never waits.
  // Returns how many were copied, 0 when none is there.
  virtual std::size_t ReadAvailable(char* buffer, std::size_t capacity) = 0;

  // Gives up the processor until input arrives, a signal wakes the program, or
  // `timeoutMilliseconds` pass (a negative timeout waits without limit). Returns at once when
  // input is already there.
  virtual void WaitForInput(int timeoutMilliseconds) = 0;

  // A monotonic clock in milliseconds, for the key decoder's lone-Esc timeout.
  virtual std::int64_t NowMilliseconds() = 0;

  // Flush point: makes the terminal show `screen` (cells, cursor, cursor visibility).
  virtual void Present(const ConsoleScreen& screen) = 0;

  // Ends the process with `status`, the terminal given back as it was found first.
  [[noreturn]] virtual void End(int status) = 0;

  // The character the terminal's settings name for erasing (VERASE), read before raw mode.
  virtual unsigned char EraseCharacter() const { return 127; }

  // True on the Linux console, whose Shift+Tab sends the bytes of Alt+Tab elsewhere (ESC TAB).
  virtual bool EscTabIsShiftTab() const { return false; }

  // The keys that the terminal's description declares beyond the built-in tables, read once
  // when the terminal was opened.
  virtual DeclaredKeys TerminalKeys() const { return {}; }
};

}  // namespace brindlex
