#include "pictures/screen_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace brindlex::pictures {
namespace {

// The PC text palette in the order of the SGR colours: black, red, green, brown, blue, magenta,
// cyan, light grey; then their bright forms.
constexpr std::array<const char*, 16> Palette = {
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff"};
constexpr int DefaultForeground = 7;
constexpr int DefaultBackground = 0;

// The palette entry of an SGR colour whose normal forms start at `normal` (30 or 40); the
// bright forms start 60 above them.
const char* Colour(int code, int normal, int fallback) {
  if (code >= normal && code <= normal + 7) return Palette[static_cast<std::size_t>(code - normal)];
  const int bright = normal + 60;
  if (code >= bright && code <= bright + 7) {
    return Palette[static_cast<std::size_t>(code - bright + 8)];
  }
  return Palette[static_cast<std::size_t>(fallback)];
}

// The code point of a glyph that is exactly one well-formed UTF-8 sequence; -1 otherwise.
std::int32_t CodePoint(std::string_view glyph) {
  if (glyph.empty()) return -1;
  const auto lead = static_cast<unsigned char>(glyph[0]);
  std::size_t length = 0;
  std::int32_t value = 0;
  std::int32_t least = 0;  // the smallest value its length may spell
  if (lead < 0x80) {
    length = 1, value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (glyph.size() != length) return -1;
  for (std::size_t at = 1; at < length; ++at) {
    const auto next = static_cast<unsigned char>(glyph[at]);
    if ((next & 0xC0) != 0x80) return -1;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  return value;
}

// A glyph as XML text: the markup characters escaped, and what XML cannot hold (control codes,
// broken UTF-8, the non-characters U+FFFE and U+FFFF) as the replacement character.
std::string XmlGlyph(std::string_view glyph) {
  const std::int32_t code = CodePoint(glyph);
  if (code == '&') return "&amp;";
  if (code == '<') return "&lt;";
  if (code == '>') return "&gt;";
  if (code < 0x20 || code == 0xFFFE || code == 0xFFFF) return "\xEF\xBF\xBD";
  return std::string(glyph);
}

bool IsBlank(const PaneCell& cell) {
  return cell.glyph.empty() || cell.glyph == " ";
}

std::string Rect(int x, int y, int width, int height, std::string_view fill) {
  return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
         std::string(fill) + "\"/>\n";
}

// Runs of cells of one background that is not the picture's own.
std::string Backgrounds(const std::vector<PaneCell>& cells, int row, int width) {
  const std::string canvas = Palette[DefaultBackground];
  std::string out;
  const int count = std::min(static_cast<int>(cells.size()), width);
  for (int start = 0; start < count;) {
    const std::string fill = BackgroundColour(cells[static_cast<std::size_t>(start)].background);
    int end = start + 1;
    while (end < count &&
           BackgroundColour(cells[static_cast<std::size_t>(end)].background) == fill) {
      ++end;
    }
    if (fill != canvas) {
      out += Rect(start * CellWidth, row * CellHeight, (end - start) * CellWidth, CellHeight, fill);
    }
    start = end;
  }
  return out;
}

// Runs of glyphs of one colour without a blank among them, each stretched over its cells so
// that every glyph stands in its column whatever the font.
std::string Texts(const std::vector<PaneCell>& cells, int row, int width) {
  std::string out;
  const int count = std::min(static_cast<int>(cells.size()), width);
  for (int start = 0; start < count;) {
    const PaneCell& first = cells[static_cast<std::size_t>(start)];
    if (IsBlank(first)) {
      ++start;
      continue;
    }
    const std::string fill = ForegroundColour(first.foreground);
    std::string text;
    int end = start;
    while (end < count && !IsBlank(cells[static_cast<std::size_t>(end)]) &&
           ForegroundColour(cells[static_cast<std::size_t>(end)].foreground) == fill) {
      text += XmlGlyph(cells[static_cast<std::size_t>(end)].glyph);
      ++end;
    }
    out += "<text x=\"" + std::to_string(start * CellWidth) + "\" y=\"" +
           std::to_string(row * CellHeight + 15) + "\" textLength=\"" +
           std::to_string((end - start) * CellWidth) + "\" fill=\"" + fill + "\">" + text +
           "</text>\n";
    start = end;
  }
  return out;
}

// An underline cursor, as a PC's text mode draws it, in the colour of the cell it stands on.
std::string Cursor(const std::vector<std::vector<PaneCell>>& rows, PictureCursor cursor) {
  std::string fill = Palette[DefaultForeground];
  const auto row = static_cast<std::size_t>(cursor.row);
  const auto column = static_cast<std::size_t>(cursor.column);
  if (row < rows.size() && column < rows[row].size()) {
    fill = ForegroundColour(rows[row][column].foreground);
  }
  return Rect(cursor.column * CellWidth, cursor.row * CellHeight + CellHeight - 3, CellWidth, 2,
              fill);
}

}  // namespace

std::string ForegroundColour(int code) {
  return Colour(code, 30, DefaultForeground);
}

std::string BackgroundColour(int code) {
  return Colour(code, 40, DefaultBackground);
}

std::string ScreenPicture(const std::vector<std::vector<PaneCell>>& rows, int width, int height,
                          PictureCursor cursor) {
  const std::string pixelWidth = std::to_string(width * CellWidth);
  const std::string pixelHeight = std::to_string(height * CellHeight);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + pixelWidth +
                    "\" height=\"" + pixelHeight + "\" viewBox=\"0 0 " + pixelWidth + " " +
                    pixelHeight +
                    "\" font-family=\"DejaVu Sans Mono, Consolas, Menlo, monospace\" "
                    "font-size=\"16\">\n";
  out += Rect(0, 0, width * CellWidth, height * CellHeight, Palette[DefaultBackground]);
  const int shown = std::min(static_cast<int>(rows.size()), height);
  for (int row = 0; row < shown; ++row) {
    out += Backgrounds(rows[static_cast<std::size_t>(row)], row, width);
  }
  for (int row = 0; row < shown; ++row) {
    out += Texts(rows[static_cast<std::size_t>(row)], row, width);
  }
  const bool onScreen =
      cursor.row >= 0 && cursor.row < height && cursor.column >= 0 && cursor.column < width;
  if (cursor.visible && onScreen) out += Cursor(rows, cursor);
  out += "</svg>\n";
  return out;
}

}  // namespace brindlex::pictures
