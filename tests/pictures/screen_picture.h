#pragma once
// A terminal screen as an SVG picture: the cells that a tmux pane reads back, in their colours,
// on a grid of fixed cells, and the cursor where the pane has it. The same cells always give
// the same bytes, so a picture made again can be compared with the one kept.

#include <string>
#include <vector>

#include "support/pane/tmux_session.h"

namespace brindlex::pictures {

using testing::PaneCell;

// The size of one cell in the picture, in SVG user units (pixels).
inline constexpr int CellWidth = 10;
inline constexpr int CellHeight = 20;

struct PictureCursor {
  int row = 0;     // 0-based
  int column = 0;  // 0-based
  bool visible = false;
};

// The colour that SGR colour `code` (30-37, 90-97, 40-47, 100-107, or 39 and 49 for the
// terminal's defaults) shows as, "#rrggbb": the PC text palette, with light grey on black as
// the defaults. An indexed or direct colour (-1) shows as the default.
std::string ForegroundColour(int code);
std::string BackgroundColour(int code);

// `rows` as TmuxSession::Cells gives them: the cells of each row up to its last drawn one;
// cells beyond them, and rows beyond those given, show the default background. The picture is
// `width` by `height` cells.
std::string ScreenPicture(const std::vector<std::vector<PaneCell>>& rows, int width, int height,
                          PictureCursor cursor);

}  // namespace brindlex::pictures
