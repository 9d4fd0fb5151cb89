#pragma once
// The real terminal in a browser: an 80 by 25 grid of text in the page, keys from the page's
// keydown and text events as key records of the Windows console (page_input.h), the program
// suspended while it waits. The end keeps the last screen and says so beside it. Its life is an
// edge's (console/terminal_edge.h).

#include <cstddef>
#include <memory>
#include <string>

#include "console/terminal.h"
#include "web/live_lines.h"

namespace brindlex {

class WebTerminal final : public Terminal {
 public:
  // The page's grid, the size a console has; the window's size is not read. Once per page.
  static std::unique_ptr<WebTerminal> Open(std::string& failure);

  // The page's grid is the program's from the start: there is nothing to set or to give back.
  bool TakeOver(std::string& failure);

  int Width() const override;
  int Height() const override;
  void ReadKeys(KeyQueue& keys) override;
  void WaitForInput() override;
  void Present(const ConsoleScreen& screen) override;
  [[noreturn]] void End(int status) override;

 private:
  WebTerminal() = default;

  std::u16string glyphs_;  // the grid as the page is given it, one unit per cell
  ConsoleScreen shown_;    // the frame last presented, for what the live region is told after it
  LiveLines liveLines_;
};

}  // namespace brindlex
