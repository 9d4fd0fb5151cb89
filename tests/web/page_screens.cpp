// Writes the screens that the page tests expect, as JSON on standard output: the same
// hand-written screens that the other end-to-end tests use, each row as the page shows it (code
// page 437 glyphs, code 0 a blank, trailing blanks kept).

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/reference/calculator_screens.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace brindlex::testing {
namespace {

std::string JsonText(std::string_view utf8) {
  std::string json = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

std::string GlyphsOf(std::string_view codes) {
  std::string glyphs;
  for (const char code : codes) AppendUtf8(glyphs, Cp437Glyph(static_cast<std::uint8_t>(code)));
  return glyphs;
}

std::string JsonScreen(const ExpectedScreen& screen) {
  std::string json = "{\"cursorRow\": " + std::to_string(screen.cursorRow) +
                     ", \"cursorColumn\": " + std::to_string(screen.cursorColumn) +
                     ", \"cursorVisible\": " + (screen.cursorVisible ? "true" : "false") +
                     ", \"rows\": [";
  for (std::size_t i = 0; i < screen.rows.size(); ++i) {
    json += (i == 0 ? "" : ", ") + JsonText(GlyphsOf(screen.rows[i]));
  }
  return json + "]}";
}

}  // namespace
}  // namespace brindlex::testing

int main() {
  using namespace brindlex::testing;
  // Code 0, as a key without a character leaves it in the entry.
  const std::string none(1, '\0');
  const std::vector<std::pair<const char*, ExpectedScreen>> screens = {
      {"widthPrompt", AtWidthPrompt()},
      {"width640", AtWidthPrompt("640")},
      {"heightPrompt640", AtHeightPrompt("640")},
      {"result640By480", ResultOf640By480()},
      {"ended640By480", Ended(ResultOf640By480())},
      {"result1920By1080", ResultOf1920By1080()},
      {"ended1920By1080", Ended(ResultOf1920By1080())},
      {"width12", AtWidthPrompt("12")},
      {"width1234", AtWidthPrompt("1234")},
      {"width123", AtWidthPrompt("123")},
      {"width1239", AtWidthPrompt("1239")},
      {"width64", AtWidthPrompt("64")},
      // 1, F1, 2, Insert, Right: a blank for each key without a character.
      {"widthWithKeysWithoutCharacter", AtWidthPrompt("1" + none + "2" + none + none)},
      // é typed (code 130), then € (no glyph in code page 437: a key without a character).
      {"widthAccented", AtWidthPrompt("\x82" + none)},
      // Ctrl+C: code 3, an ordinary key.
      {"widthCtrlC", AtWidthPrompt("7\x03")},
      {"fault11", FaultReportOf("100", "0", "Error 11 at pgm-ctr: 460")},
      {"fault6", FaultReportOf("1E39", "480", "Error 6 at pgm-ctr: 460")},
  };
  std::string json = "{\n";
  for (std::size_t i = 0; i < screens.size(); ++i) {
    json += "  " + JsonText(screens[i].first) + ": " + JsonScreen(screens[i].second) +
            (i + 1 < screens.size() ? ",\n" : "\n");
  }
  std::fputs((json + "}\n").c_str(), stdout);
}
