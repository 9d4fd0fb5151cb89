// brindlex-calc: works out the size to which a picture is resized before it is turned into
// sound for a waterfall display.

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/host_terminal.h"
#include "console/session.h"
#include "dialogue/dialogue.h"

int main(int argc, char** argv) {
  // Any argument asks for the command line for scripts, which needs no terminal.
  if (argc > 1) return brindlex::RunCommandLine(argc, argv);

  std::string failure;
  const auto terminal = brindlex::HostTerminal::Open(failure);
  if (terminal == nullptr) {
    std::fprintf(stderr, "brindlex-calc: needs a terminal (%s)\n", failure.c_str());
    return 1;
  }
  brindlex::StartConsole(*terminal);
  brindlex::RunDialogue();
}
