#pragma once
// Steps that the end-to-end tests take again and again with a program in a tmux pane, and the
// checks of how it ended. Each returns what went wrong, empty when nothing did, so that a test
// writes ASSERT_EQ(..., "") and sees the reason and the screen when it fails.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/pane/tmux_session.h"

namespace brindlex::testing {

// The calculator's cycle as a user types it: at the width prompt 640 and Enter, at the height
// prompt 480 and Enter, then the wait for the question " Start again ?".
std::string TypeTheCycle(const TmuxSession& session,
                         std::chrono::milliseconds timeout = PaneTimeout);

// A pane command that runs `setup` in the shell (may be empty), writes "waiting" and starts
// `program` only when TypeBeforeTheStart lets it.
std::vector<std::string> HeldBackStart(std::string_view setup, const std::string& program);

// With a HeldBackStart command: types `keys` while the shell still has the terminal, waits until
// the terminal holds them all unread (in the ordinary, canonical mode it counts complete lines
// only), then lets the program start.
std::string TypeBeforeTheStart(const TmuxSession& session, std::string_view keys);

// The terminal as the command found it: its settings (stty -g) as before, the cursor shown,
// auto-wrap on, the main screen. The settings are the ones the pane read just after the
// command ended, or `settings` where they are read otherwise (SettingsNow).
std::string GivenBackMismatch(const TmuxSession& session);
std::string GivenBackMismatch(const TmuxSession& session, const std::string& settings);

// stty -g of the pane's terminal now, read from outside the pane.
std::string SettingsNow(const TmuxSession& session);

// The pane terminal's settings as `stty -a` names them ("-icanon", "cs8", "min = 1; ..."), read
// from outside the pane; and whether `flags` holds the word `flag`.
std::string TerminalFlags(const TmuxSession& session);
bool HasFlag(const std::string& flags, std::string_view flag);

// Waits for the command to end; then it must have ended with `status` (128 + n for signal n)
// and given the terminal back.
std::string EndMismatch(const TmuxSession& session, int status,
                        std::chrono::milliseconds timeout = PaneTimeout);

}  // namespace brindlex::testing
