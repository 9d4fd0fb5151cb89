#include "pictures/readme_scenes.h"

#include <chrono>
#include <stdexcept>

#include "pictures/screen_picture.h"
#include "support/pane/dialogue_screens.h"
#include "support/pane/pane_steps.h"
#include "support/system/poll_until.h"

namespace brindlex::pictures {
namespace {

using testing::TmuxSession;

constexpr int PaneWidth = 80;
constexpr int PaneHeight = 25;

// The whole cycle for 640 by 480, up to " Start again ? ".
std::string ResultScreen(const TmuxSession& session) {
  return testing::TypeTheCycle(session);
}

// The width given, the height being typed: 4811, two Backspaces, then "0 px"; the entry shows
// "480 px", of which only the number counts, with the cursor behind it.
std::string EditedEntry(const TmuxSession& session) {
  if (!session.WaitForText(testing::WidthRow)) return "never saw the width prompt";
  session.SendText("640\r");
  if (!session.WaitForText(testing::HeightRow)) return "never saw the height prompt";
  session.SendText("4811");
  session.SendBytes("\x7f\x7f");
  session.SendText("0 px");
  const std::string edited = testing::HeightRow + " 480 px";
  if (!session.WaitForText(edited)) return "never saw \"" + edited + "\" on\n" + session.Screen();
  return {};
}

std::string Picture(const TmuxSession& session, int rows) {
  const testing::PaneModes modes = session.Modes();
  const PictureCursor cursor{
      .row = modes.cursorRow - 1, .column = modes.cursorColumn - 1, .visible = modes.cursorVisible};
  return ScreenPicture(session.Cells(true), PaneWidth, rows, cursor);
}

}  // namespace

const std::vector<Scene>& ReadmeScenes() {
  static const std::vector<Scene> scenes = {
      {"result-screen.svg", PaneHeight, ResultScreen},
      // The entry with the rows above it: the rest of the screen is blank.
      {"edited-entry.svg", 6, EditedEntry},
  };
  return scenes;
}

std::string PictureOfScene(const Scene& scene, const std::string& program) {
  testing::PaneOptions options;
  options.width = PaneWidth;
  options.height = PaneHeight;
  TmuxSession session({program}, options);
  if (const std::string failure = scene.play(session); !failure.empty()) {
    throw std::runtime_error(std::string(scene.file) + ": " + failure);
  }
  // The screen the text was seen on may still be taking its last bytes.
  std::string picture = Picture(session, scene.rows);
  const bool settled = testing::PollUntil(std::chrono::seconds(5), [&] {
    std::string again = Picture(session, scene.rows);
    const bool same = again == picture;
    picture = std::move(again);
    return same;
  });
  if (!settled) throw std::runtime_error(std::string(scene.file) + ": the screen kept changing");
  return picture;
}

}  // namespace brindlex::pictures
