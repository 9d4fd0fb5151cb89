#include "web/page_live_region.h"

#include <emscripten.h>

#include <string>

#include "text/cp437.h"

namespace {

// The page's script (shell.html) defines Module.brindlexTell; the text is read as UTF-16 glyphs
// straight out of the program's memory.
EM_JS(void, brindlex_tell, (int kind, const char16_t* text, int length), {
  Module.brindlexTell(
      kind, String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)));
});

}  // namespace

namespace brindlex {

void TellPage(const std::vector<LiveLine>& lines) {
  std::u16string glyphs;
  for (const LiveLine& line : lines) {
    // Every code page 437 glyph is in the first 64K: one unit per code. A line is at most a row
    // (or an entry, at most 255 codes), well within what fromCharCode takes at once.
    glyphs.clear();
    for (const char code : line.text) {
      glyphs.push_back(static_cast<char16_t>(Cp437Glyph(static_cast<std::uint8_t>(code))));
    }
    brindlex_tell(static_cast<int>(line.kind), glyphs.data(), static_cast<int>(glyphs.size()));
  }
}

}  // namespace brindlex
