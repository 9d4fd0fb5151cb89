#pragma once
// The real terminal on Windows: the process's console, drawn with cell writes and read as key
// records, taken over at the start and given back as it was found at every ending: the two
// console modes, the cursor's size and visibility and the text attribute. The last screen stays.
// Its life is an edge's (console/terminal_edge.h).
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
  // program will need while it runs; the console itself is left as it is. Once per process.
  // Returns nullptr when the process has no console, or one larger than the program serves
  // (MaxScreenWidth by MaxScreenHeight), with `failure` saying why in a few words.
  static std::unique_ptr<WindowsTerminal> Open(std::string& failure);

  // Takes the console over: the program's modes set and the control handler installed. Once;
  // the terminal then lives until the process ends. False when the modes cannot be set, with
  // `failure` saying so; the console is then as it was.
  bool TakeOver(std::string& failure);

  // Gives the console back (only a test lets one go before the process ends).
  ~WindowsTerminal() override;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  int Width() const override;
  int Height() const override;
  // The console delivers key records, translated here (keys/windows_key_records.h) straight
  // into `keys`, a record only while `keys` has room for its longest repeat (MaxRepeat keys).
  void ReadKeys(KeyQueue& keys) override;
  void WaitForInput() override;
  void Present(const ConsoleScreen& screen) override;
  [[noreturn]] void End(int status) override;

  // What the edge holds of the console (windows_terminal.cpp).
  struct Parts;

 private:
  explicit WindowsTerminal(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts_;
  bool takenOver_ = false;
};

}  // namespace brindlex
