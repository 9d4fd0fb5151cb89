/*
 * The constructor opens both sides and sets the size; StartOnTerminal then forks a child that
 * makes the terminal side its controlling terminal and runs the command. A successful start uses
 * up the pair's terminal side, so a pair serves one start.
 */
#include "support/system/pseudo_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace brindlex::testing {

PseudoTerminal::PseudoTerminal(int width, int height) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  const char* name =
      master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0 ? ptsname(master_) : nullptr;
  if (name != nullptr) terminal_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(width);
  size.ws_row = static_cast<unsigned short>(height);
  // A failure at any step closes both sides, so a new pair is either whole or not open at all.
  if (terminal_ < 0 || ioctl(terminal_, TIOCSWINSZ, &size) != 0) {
    CloseTerminal();
    CloseMaster();
  }
}

PseudoTerminal::~PseudoTerminal() {
  CloseTerminal();
  CloseMaster();
}

void PseudoTerminal::CloseMaster() {
  if (master_ >= 0) close(master_);
  // The -1 keeps a later call, such as the destructor's, from closing a number that was reused
  // meanwhile.
  master_ = -1;
}

void PseudoTerminal::CloseTerminal() {
  if (terminal_ >= 0) close(terminal_);
  terminal_ = -1;
}

pid_t StartOnTerminal(PseudoTerminal& pty, const std::vector<std::string>& command,
                      const StartOptions& options) {
  if (!pty.Opened() || command.empty()) return -1;
  // Everything the child needs is made before the fork.
  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  std::vector<std::string> environment = options.environment;
  const std::string failure = "cannot start " + command[0] + "\n";

  const pid_t child = fork();
  if (child == 0) {
    const int terminal = pty.Terminal();
    // Only a session leader can take a controlling terminal, so setsid comes first.
    if (setsid() < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(127);
    // The copies made by dup2 lack close-on-exec and stay open in the program.
    dup2(terminal, STDIN_FILENO);
    if (options.outputOnTerminal) dup2(terminal, STDOUT_FILENO);
    dup2(terminal, STDERR_FILENO);
    for (std::string& setting : environment) putenv(setting.data());
    // An ignored signal stays ignored across exec.
    if (options.hangUpIgnored) signal(SIGHUP, SIG_IGN);
    execvp(arguments[0], arguments.data());
    if (write(STDERR_FILENO, failure.data(), failure.size()) < 0) _exit(127);
    _exit(127);
  }
  if (child > 0) pty.CloseTerminal();
  return child;
}

}  // namespace brindlex::testing
