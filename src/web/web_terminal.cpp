#include "web/web_terminal.h"

#include "console/terminal_edge.h"
#include "text/cp437.h"
#include "web/page_calls.h"
#include "web/page_input.h"

namespace brindlex {
namespace {

constexpr int PageWidth = 80;
constexpr int PageHeight = 25;

}  // namespace

std::unique_ptr<WebTerminal> WebTerminal::Open(std::string& failure) {
  if (!ClaimEdge(failure)) return nullptr;
  return std::unique_ptr<WebTerminal>(new WebTerminal());
}

bool WebTerminal::TakeOver(std::string&) {
  return true;
}

int WebTerminal::Width() const {
  return PageWidth;
}

int WebTerminal::Height() const {
  return PageHeight;
}

void WebTerminal::ReadKeys(KeyQueue& keys) {
  TakePageKeys(keys);
}

void WebTerminal::WaitForInput() {
  if (PageKeysWaiting()) return;
  SleepUntilWoken();
}

void WebTerminal::Present(const ConsoleScreen& screen) {
  // Every code page 437 glyph is in the first 64K, so one UTF-16 unit is one cell.
  glyphs_.resize(screen.cells.size());
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    glyphs_[i] = static_cast<char16_t>(Cp437Glyph(screen.cells[i].code));
  }
  ShowCells(glyphs_.data(), screen.width, screen.height, screen.cursorRow, screen.cursorColumn,
            screen.cursorVisible);
}

void WebTerminal::End(int) {
  // The status has no one to go to: every ending of the dialogue is 0.
  StopPageKeys();
  EndInPage();
}

}  // namespace brindlex
