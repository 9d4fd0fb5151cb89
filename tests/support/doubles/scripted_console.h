#pragma once
// The fixture of the console's tests: a console of its own on a scripted terminal, made afresh
// for each run as the program makes one, and the ways a test looks at what it did.

#include <optional>
#include <string>

#include "console/console.h"
#include "support/doubles/scripted_terminal.h"

namespace brindlex::testing {

struct ScriptedConsole {
  explicit ScriptedConsole(int width = 80, int height = 25)
      : terminal(width, height), console(terminal) {}

  // Runs `operation`, which is to end the program: its exit status, or nothing when it did not
  // end.
  template <typename Operation>
  std::optional<int> Ending(Operation operation) {
    try {
      operation();
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
    return std::nullopt;
  }

  // The whole dialogue, as the program runs it, until it ends: its exit status; nothing when it
  // waits for a key that the script never delivers.
  std::optional<int> RunCalculator();

  // Row `row` (from 1) of the screen last presented, code 0 as a space.
  std::string ShownRow(int row) const;

  ScriptedTerminal terminal;
  Console console;
};

}  // namespace brindlex::testing
