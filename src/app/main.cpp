// brindlex-calc: works out the size to which a picture is resized before it is turned into
// sound for a waterfall display.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#ifdef BRINDLEX_COMMAND_LINE
#include "app/command_line.h"
#endif
#include "app/host_terminal.h"
#include "console/console.h"
#include "dialogue/dialogue.h"

namespace {

constexpr const char* NoMemory = "not enough memory for its screen";

int NoTerminal(const std::string& failure) {
  std::fprintf(stderr, "brindlex-calc: needs a terminal (%s)\n", failure.c_str());
  return 1;
}

// Memory that cannot be had once the terminal is taken over ends the run wherever it was asked
// for (nothing is meant to ask: every buffer a frame needs is taken before): the terminal is
// given back first, then the same one line, and the status is 1.
brindlex::HostTerminal* runningTerminal = nullptr;
bool ranOutOfMemory = false;

// An exit hook registered before the terminal's own, so that it runs after the give-back.
void SayIfOutOfMemory() {
  if (ranOutOfMemory) std::fprintf(stderr, "brindlex-calc: needs a terminal (%s)\n", NoMemory);
}

void OnOutOfMemory() {
  ranOutOfMemory = true;
  runningTerminal->End(1);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef BRINDLEX_COMMAND_LINE
  // Any argument asks for the command line for scripts, which needs no terminal.
  if (argc > 1) return brindlex::RunCommandLine(argc, argv);
#else
  static_cast<void>(argc);
  static_cast<void>(argv);
#endif

  // Everything the run needs, the console's screen included, is made before the terminal is
  // taken over: memory that cannot be had is told in one line on a terminal still as it was,
  // and never runs out in raw mode.
  std::string failure;
  std::unique_ptr<brindlex::HostTerminal> terminal;
  std::optional<brindlex::Console> console;
  try {
    terminal = brindlex::HostTerminal::Open(failure);
    if (terminal != nullptr) console.emplace(*terminal);
  } catch (const std::bad_alloc&) {
    return NoTerminal(NoMemory);
  }
  if (terminal == nullptr) return NoTerminal(failure);
  if (std::atexit(SayIfOutOfMemory) != 0) return NoTerminal("cannot register the exit hook");
  if (!terminal->TakeOver(failure)) return NoTerminal(failure);
  runningTerminal = terminal.get();
  std::set_new_handler(OnOutOfMemory);
  brindlex::RunDialogue(*console);
}
