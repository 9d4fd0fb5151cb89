#pragma once
// Runs a program to its end and collects what it wrote, for end-to-end tests that drive tmux or
// start the calculator without a terminal.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace brindlex::testing {

struct ProcessOptions {
  // "NAME=value" added to (or replacing in) the environment; "NAME" alone removes NAME.
  std::vector<std::string> environment;
  // The child starts a session of its own, so it has no controlling terminal.
  bool newSession = false;
  // Standard input: these bytes, or /dev/null when there are none; or no standard input at all
  // (descriptor 0 closed).
  std::optional<std::string> input;
  bool inputClosed = false;
  // The child is killed (SIGKILL) when it runs longer than this.
  std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

struct ProcessResult {
  int status = -1;  // exit status, or 128 + the signal that ended it, as a shell reports it
  bool timedOut = false;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Starts `command` (looked up in PATH).
ProcessResult RunProcess(const std::vector<std::string>& command,
                         const ProcessOptions& options = {});

}  // namespace brindlex::testing
