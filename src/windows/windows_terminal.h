#pragma once
// The real terminal on Windows: the process's console, drawn with cell writes and read as key
// records, taken over at the start and given back as it was found at every ending: the two
// console modes, the cursor's size and visibility and the text attribute. The last screen stays.
//
// Ctrl+Break and the console's Ctrl+C signal are the break request; a closing console window
// (and a log-off or shut-down) gives the console back and ends the process.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "console/terminal.h"

namespace brindlex {

class WindowsTerminal final : public Terminal {
 public:
  // Opens the process's console and reads its state and its window's size, making all the
  // program will need while it runs; the console itself is left as it is. Returns nullptr when
  // the process has no console, or one larger than the program serves (MaxScreenWidth by
  // MaxScreenHeight), with `failure` saying why in a few words.
  static std::unique_ptr<WindowsTerminal> Open(std::string& failure);

  // Takes the console over: the program's modes set and the control handler installed. Once
  // per process; the terminal then lives until the process ends. False when the modes cannot
  // be set, with `failure` saying so; the console is then as it was.
  bool TakeOver(std::string& failure);

  ~WindowsTerminal() override;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  int Width() const override;
  int Height() const override;
  // The console delivers key records, translated here (keys/windows_key_records.h).
  void ReadKeys(KeyQueue& keys) override;
  void WaitForInput() override;
  void Present(const ConsoleScreen& screen) override;
  [[noreturn]] void End(int status) override;

  // The console's state given back, without ending the process. For the edge's own tests,
  // which go on after it.
  void GiveBack();

  // What the console's control handler does with an event (CTRL_C_EVENT, CTRL_BREAK_EVENT,
  // CTRL_CLOSE_EVENT, ...); false for one it leaves to the next handler. A break event raises
  // the break request and wakes the wait; a close, log-off or shut-down gives the console back
  // and ends the process, and does not return. Public for the edge's own tests, since no
  // console lets a program send itself a close.
  static bool OnControlEvent(unsigned long type);

  struct Console;

 private:
  explicit WindowsTerminal(std::unique_ptr<Console> console);

  std::unique_ptr<Console> console_;
};

}  // namespace brindlex
