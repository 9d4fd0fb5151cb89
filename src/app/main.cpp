// brindlex-calc: works out the size to which a picture is resized before it is turned into
// sound for a waterfall display.

#include <cstdio>
#include <string>

#ifdef BRINDLEX_COMMAND_LINE
#include "app/command_line.h"
#endif
#include "app/host_terminal.h"
#include "console/session.h"
#include "dialogue/dialogue.h"

int main(int argc, char** argv) {
#ifdef BRINDLEX_COMMAND_LINE
  // Any argument asks for the command line for scripts, which needs no terminal.
  if (argc > 1) return brindlex::RunCommandLine(argc, argv);
#else
  static_cast<void>(argc);
  static_cast<void>(argv);
#endif

  std::string failure;
  const auto terminal = brindlex::HostTerminal::Open(failure);
  if (terminal == nullptr) {
    std::fprintf(stderr, "brindlex-calc: needs a terminal (%s)\n", failure.c_str());
    return 1;
  }
  brindlex::StartConsole(*terminal);
  brindlex::RunDialogue();
}
