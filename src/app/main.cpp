// brindlex-calc: works out the size to which a picture is resized before it is turned into
// sound for a waterfall display.

#include <cstdio>
#include <string>

#include "console/console.h"
#include "app/host_terminal.h"
#include "dialogue/dialogue.h"

int main() {
  std::string failure;
  const auto terminal = brindlex::HostTerminal::Open(failure);
  if (terminal == nullptr) {
    std::fprintf(stderr, "brindlex-calc: needs a terminal (%s)\n", failure.c_str());
    return 1;
  }
  brindlex::StartConsole(*terminal);
  brindlex::RunDialogue();
}
