#pragma once
// The README's pictures: each a moment of the real program in an 80 by 25 tmux pane, reached by
// typing what a user types, and drawn from the cells the pane reads back.

#include <string>
#include <vector>

#include "support/pane/tmux_session.h"

namespace brindlex::pictures {

struct Scene {
  // The picture's file name in doc/images/.
  const char* file;
  // The rows of the pane that the picture shows, from the top.
  int rows;
  // Types the scene's keys into the pane and waits until it shows the moment of the picture;
  // returns what went wrong, empty when nothing did.
  std::string (*play)(const testing::TmuxSession& session);
};

const std::vector<Scene>& ReadmeScenes();

// Starts `program` in a pane of its own, plays `scene` and draws what the pane then shows, once
// two readings in a row agree. Throws std::runtime_error with the reason and the screen when the
// scene cannot be played.
std::string PictureOfScene(const Scene& scene, const std::string& program);

}  // namespace brindlex::pictures
