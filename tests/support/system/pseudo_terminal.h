#pragma once
// Pseudo-terminals for the tests and the benchmarks: a pair of the test's own, and a program
// started on one as its controlling terminal, driven from the other side. POSIX only.

#include <sys/types.h>

#include <string>
#include <vector>

namespace brindlex::testing {

// A pseudo-terminal pair: the program's side `terminal`, the driver's side `master`; -1 where
// it is not open. Closing the master side hangs the terminal up.
class PseudoTerminal {
 public:
  // A new pair of `width` by `height` cells; Opened() says whether it came about. Neither side
  // becomes the caller's controlling terminal.
  PseudoTerminal(int width = 80, int height = 25);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Opened() const { return master_ >= 0 && terminal_ >= 0; }
  int Master() const { return master_; }
  int Terminal() const { return terminal_; }

  void CloseMaster();
  void CloseTerminal();

 private:
  int master_ = -1;
  int terminal_ = -1;
};

struct StartOptions {
  // "NAME=value" added to the program's environment.
  std::vector<std::string> environment;
  // SIGHUP ignored, as under nohup.
  bool hangUpIgnored = false;
  // Whether standard output goes to the terminal as well; else it stays the caller's.
  bool outputOnTerminal = true;
};

// Starts `command` (its first word found on PATH) in a session of its own whose controlling
// terminal is the pair's terminal side, with standard input and standard error on it (and
// standard output, unless the options say otherwise). The caller's copy of the terminal side is
// closed, so that the master side reads the end once the program and what it started let go of
// it. Returns the program's pid, -1 when it could not be started; a program that cannot be run
// exits with status 127.
pid_t StartOnTerminal(PseudoTerminal& pty, const std::vector<std::string>& command,
                      const StartOptions& options = {});

}  // namespace brindlex::testing
