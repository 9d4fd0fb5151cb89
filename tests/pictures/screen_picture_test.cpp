// The SVG picture of a screen, read back: a small reader of the elements the picture is made of
// turns it into cells again, which must be the cells it was drawn from, each glyph in its column
// and in its colours.

#include "pictures/screen_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace brindlex::pictures {
namespace {

// One cell as the picture shows it.
struct ShownCell {
  std::string glyph = " ";
  std::string foreground;  // empty where no glyph is drawn
  std::string background;
  bool operator==(const ShownCell&) const = default;
};

struct ShownScreen {
  std::vector<std::vector<ShownCell>> cells;  // [row][column]
  std::optional<PictureCursor> cursor;
  std::string error;  // what the reader could not read, empty when it read everything
};

std::optional<std::string> Attribute(std::string_view element, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + key.size();
  const std::size_t end = element.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(element.substr(start, end - start));
}

int Number(std::string_view element, std::string_view name) {
  const std::optional<std::string> value = Attribute(element, name);
  return value ? std::stoi(*value) : -1;
}

// The escapes a picture may hold, for "&", "<" and ">".
constexpr std::string_view Entities[] = {"&amp;", "&lt;", "&gt;"};

// XML text into UTF-8 glyphs, one a cell; nothing when it holds a bare markup character or a
// control code, which a well-formed picture cannot.
std::optional<std::vector<std::string>> Glyphs(std::string_view text) {
  std::vector<std::string> glyphs;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '<' || byte == '>' || byte < 0x20) return std::nullopt;
    if (byte == '&') {
      const std::size_t end = text.find(';', at);
      if (end == std::string_view::npos) return std::nullopt;
      const std::string_view entity = text.substr(at, end + 1 - at);
      const std::string_view* known = std::find(std::begin(Entities), std::end(Entities), entity);
      if (known == std::end(Entities)) return std::nullopt;
      glyphs.emplace_back(1, "&<>"[known - std::begin(Entities)]);
      at = end + 1;
      continue;
    }
    std::size_t length = 1;
    while (at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
      ++length;
    }
    glyphs.emplace_back(text.substr(at, length));
    at += length;
  }
  return glyphs;
}

// Reads the picture's rectangles (the canvas, runs of background, the cursor) and its texts.
ShownScreen ReadPicture(std::string_view svg, int width, int height) {
  ShownScreen shown;
  shown.cells.assign(static_cast<std::size_t>(height),
                     std::vector<ShownCell>(static_cast<std::size_t>(width)));
  const auto fail = [&](std::string why) {
    shown.error = std::move(why);
    return shown;
  };
  const std::string header = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                             std::to_string(width * CellWidth) + "\" height=\"" +
                             std::to_string(height * CellHeight) + "\"";
  if (!svg.starts_with(header)) return fail("no svg element of the screen's size");
  if (!svg.ends_with("</svg>\n")) return fail("the svg element is not closed");
  for (std::size_t at = svg.find("\n<"); at != std::string_view::npos;
       at = svg.find("\n<", at + 1)) {
    const std::string_view rest = svg.substr(at + 1);
    const std::string_view element = rest.substr(0, rest.find('>') + 1);
    if (element.starts_with("<rect ")) {
      const int x = Number(element, "x"), y = Number(element, "y");
      const int w = Number(element, "width"), h = Number(element, "height");
      const std::string fill = Attribute(element, "fill").value_or("");
      if (x % CellWidth != 0 || w % CellWidth != 0) return fail("a rect off the grid");
      if (h == 2) {  // the cursor: an underline at the foot of its cell
        if (shown.cursor) return fail("two cursors");
        if (w != CellWidth || y % CellHeight != CellHeight - 3)
          return fail("a cursor off its cell");
        shown.cursor =
            PictureCursor{.row = y / CellHeight, .column = x / CellWidth, .visible = true};
        continue;
      }
      if (y % CellHeight != 0 || h % CellHeight != 0) return fail("a rect off the grid");
      for (int row = y / CellHeight; row < (y + h) / CellHeight; ++row) {
        for (int column = x / CellWidth; column < (x + w) / CellWidth; ++column) {
          if (row >= height || column >= width) return fail("a rect beyond the screen");
          shown.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].background =
              fill;
        }
      }
    } else if (element.starts_with("<text ")) {
      const std::size_t end = rest.find("</text>");
      if (end == std::string_view::npos) return fail("a text not closed");
      const std::optional<std::vector<std::string>> glyphs =
          Glyphs(rest.substr(element.size(), end - element.size()));
      if (!glyphs)
        return fail("a text that is not well-formed: " + std::string(rest.substr(0, end)));
      const int x = Number(element, "x"), y = Number(element, "y");
      if (x % CellWidth != 0 || y % CellHeight != 15) return fail("a text off the grid");
      if (Number(element, "textLength") != static_cast<int>(glyphs->size()) * CellWidth) {
        return fail("a text not stretched over its cells");
      }
      const std::string fill = Attribute(element, "fill").value_or("");
      for (std::size_t index = 0; index < glyphs->size(); ++index) {
        const auto row = static_cast<std::size_t>(y / CellHeight);
        const auto column = static_cast<std::size_t>(x / CellWidth) + index;
        if (row >= shown.cells.size() || column >= shown.cells[row].size()) {
          return fail("a glyph beyond the screen");
        }
        ShownCell& cell = shown.cells[row][column];
        if (!cell.foreground.empty()) return fail("two glyphs in one cell");
        cell.glyph = (*glyphs)[index];
        cell.foreground = fill;
      }
    } else if (!element.starts_with("</svg>")) {
      return fail("an element the picture does not draw: " + std::string(element));
    }
  }
  return shown;
}

// What a pane cell shows, by the palette of ForegroundColour and BackgroundColour.
ShownCell Expected(const PaneCell& cell, std::string_view shownGlyph) {
  ShownCell shown;
  shown.background = BackgroundColour(cell.background);
  if (shownGlyph != " ") {
    shown.glyph = std::string(shownGlyph);
    shown.foreground = ForegroundColour(cell.foreground);
  }
  return shown;
}

TEST(ScreenPictureTest, ColoursAreThePcTextPalette) {
  struct Case {
    int code;
    const char* colour;
  };
  const Case foregrounds[] = {
      // The program's output colour and the terminal's default: light grey.
      {37, "#aaaaaa"},
      {39, "#aaaaaa"},
      {30, "#000000"},
      {31, "#aa0000"},
      {34, "#0000aa"},
      // Brown, not yellow, among the normal colours; the bright ones 60 above.
      {33, "#aa5500"},
      {90, "#555555"},
      {93, "#ffff55"},
      {97, "#ffffff"},
      // Not a foreground of ours (indexed or direct colour, a background, out of range).
      {-1, "#aaaaaa"},
      {38, "#aaaaaa"},
      {40, "#aaaaaa"},
      {98, "#aaaaaa"},
      {0, "#aaaaaa"}};
  for (const Case& c : foregrounds) EXPECT_EQ(ForegroundColour(c.code), c.colour) << c.code;
  const Case backgrounds[] = {// The program's output colour and the terminal's default: black.
                              {40, "#000000"},  {49, "#000000"},  {43, "#aa5500"},  {47, "#aaaaaa"},
                              {100, "#555555"}, {104, "#5555ff"}, {107, "#ffffff"}, {-1, "#000000"},
                              {37, "#000000"},  {48, "#000000"},  {108, "#000000"}};
  for (const Case& c : backgrounds) EXPECT_EQ(BackgroundColour(c.code), c.colour) << c.code;
}

// Glyphs as a pane holds them and as the picture must show them.
struct GlyphCase {
  const char* pane;
  const char* shown;
};
constexpr GlyphCase Glyphs_[] = {
    {"a", "a"},
    {" ", " "},
    {"", " "},  // a cell never written
    {"&", "&"},
    {"<", "<"},
    {">", ">"},
    {"\"", "\""},
    {"\xE2\x98\xBA", "\xE2\x98\xBA"},  // U+263A, code page 437's glyph for code 1
    {"\xC2\xA0", "\xC2\xA0"},          // no-break space: a glyph, drawn
    {"\xC3\xA9", "\xC3\xA9"},
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    // What XML cannot hold becomes the replacement character.
    {"\x01", "\xEF\xBF\xBD"},
    {"\x1b", "\xEF\xBF\xBD"},
    {"\xFF", "\xEF\xBF\xBD"},
    {"\xC3", "\xEF\xBF\xBD"},          // cut short
    {"\xC0\xAF", "\xEF\xBF\xBD"},      // overlong
    {"\xED\xA0\x80", "\xEF\xBF\xBD"},  // a surrogate
    {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},  // U+FFFE
    {"ab", "\xEF\xBF\xBD"},            // two characters are no one glyph
};

TEST(ScreenPictureTest, EachGlyphStandsInItsCellAsXmlText) {
  for (const GlyphCase& c : Glyphs_) {
    const std::vector<std::vector<PaneCell>> rows = {
        {{"x", 37, 40, true}, {c.pane, 37, 40, true}, {"y", 37, 40, true}}};
    const ShownScreen shown = ReadPicture(ScreenPicture(rows, 3, 1, {}), 3, 1);
    ASSERT_EQ(shown.error, "") << c.pane;
    EXPECT_EQ(shown.cells[0][0].glyph, "x");
    EXPECT_EQ(shown.cells[0][1], Expected(rows[0][1], c.shown)) << c.pane;
    EXPECT_EQ(shown.cells[0][2].glyph, "y") << c.pane;
  }
}

// Seeded random screens of glyphs, colours and ragged rows (shorter than the screen, longer, or
// missing) come back cell for cell.
TEST(ScreenPictureTest, RandomScreensReadBackCellForCell) {
  const int colours[] = {30, 31, 33, 37, 39, 40, 42, 47, 49, 90, 97, 100, 107, -1};
  std::mt19937 random(2026);
  for (int round = 0; round < 300; ++round) {
    const int width = 1 + static_cast<int>(random() % 12);
    const int height = 1 + static_cast<int>(random() % 6);
    std::vector<std::vector<PaneCell>> rows(random() % (height + 2));
    std::vector<std::vector<std::string>> shownGlyphs(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const std::size_t length = random() % (width + 3);
      for (std::size_t column = 0; column < length; ++column) {
        // Blanks often, so that runs of glyphs part.
        const GlyphCase& glyph =
            random() % 3 == 0 ? Glyphs_[1] : Glyphs_[random() % std::size(Glyphs_)];
        rows[row].push_back({glyph.pane, colours[random() % std::size(colours)],
                             colours[random() % std::size(colours)], true});
        shownGlyphs[row].push_back(glyph.shown);
      }
    }
    const ShownScreen shown = ReadPicture(ScreenPicture(rows, width, height, {}), width, height);
    ASSERT_EQ(shown.error, "") << "round " << round;
    EXPECT_FALSE(shown.cursor) << "round " << round;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(column);
        const ShownCell expected = r < rows.size() && c < rows[r].size()
                                       ? Expected(rows[r][c], shownGlyphs[r][c])
                                       : Expected(PaneCell{}, " ");
        ASSERT_EQ(shown.cells[r][c], expected)
            << "round " << round << ", row " << row << ", column " << column;
      }
    }
  }
}

TEST(ScreenPictureTest, TheCursorIsAnUnderlineWhereTheTerminalShowsIt) {
  const std::vector<std::vector<PaneCell>> rows = {{{"1", 37, 40, true}},
                                                   {{"2", 31, 40, true}, {"3", 97, 40, true}}};
  struct Case {
    PictureCursor cursor;
    bool drawn;
  };
  const Case cases[] = {
      {{.row = 1, .column = 1, .visible = true}, true},
      {{.row = 0, .column = 3, .visible = true}, true},  // behind the text, on no cell
      {{.row = 2, .column = 3, .visible = true}, true},  // the bottom-right corner
      {{.row = 1, .column = 1, .visible = false}, false},
      {{.row = 3, .column = 0, .visible = true}, false},  // below the screen
      {{.row = 0, .column = 4, .visible = true}, false},  // right of it
      {{.row = -1, .column = 0, .visible = true}, false},
  };
  for (const Case& c : cases) {
    const ShownScreen shown = ReadPicture(ScreenPicture(rows, 4, 3, c.cursor), 4, 3);
    ASSERT_EQ(shown.error, "");
    ASSERT_EQ(shown.cursor.has_value(), c.drawn) << c.cursor.row << "," << c.cursor.column;
    if (!c.drawn) continue;
    EXPECT_EQ(shown.cursor->row, c.cursor.row);
    EXPECT_EQ(shown.cursor->column, c.cursor.column);
  }
  // The underline takes the colour of the glyph it stands under, else the default.
  EXPECT_NE(ScreenPicture(rows, 4, 3, {1, 1, true})
                .find("<rect x=\"10\" y=\"37\" width=\"10\" "
                      "height=\"2\" fill=\"#ffffff\"/>"),
            std::string::npos);
  EXPECT_NE(ScreenPicture(rows, 4, 3, {0, 3, true})
                .find("<rect x=\"30\" y=\"17\" width=\"10\" "
                      "height=\"2\" fill=\"#aaaaaa\"/>"),
            std::string::npos);
}

}  // namespace
}  // namespace brindlex::pictures
