/*
 * Hands out one claim per process, remembered in a function-local flag.
 */
#include "console/terminal_edge.h"

namespace brindlex {

bool ClaimEdge(std::string& failure) {
  static bool claimed = false;
  if (claimed) {
    failure = "the terminal is open already";
    return false;
  }
  // Nothing resets this, so later calls keep failing.
  claimed = true;
  return true;
}

}  // namespace brindlex
