/*
 * Drives a program in a tmux pane and reports what went wrong as text. HeldBackStart and
 * TypeBeforeTheStart form a pair: the shell prints "waiting" and loops until the file "go" appears
 * in the session's folder, which the typing side creates once the terminal holds the keys. The end
 * checks compare the terminal's settings with those recorded before the command ran, then look at
 * the modes tmux reports.
 */
#include "support/pane/pane_steps.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/pane/dialogue_screens.h"
#include "support/pane/run_process.h"
#include "support/system/poll_until.h"

namespace brindlex::testing {
namespace {

std::string NotSeen(const TmuxSession& session, std::string_view text) {
  return "never saw \"" + std::string(text) + "\" on\n" + session.Screen();
}

// The bytes in the terminal's input queue that no one has read yet; -1 when it cannot be told.
int QueuedInput(const TmuxSession& session) {
  // O_NOCTTY keeps the pane's terminal from becoming the test's own controlling terminal.
  const int tty = open(session.PaneTty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (tty < 0) return -1;
  int queued = -1;
  if (ioctl(tty, FIONREAD, &queued) != 0) queued = -1;
  close(tty);
  return queued;
}

}  // namespace

std::string TypeTheCycle(const TmuxSession& session, std::chrono::milliseconds timeout) {
  if (!session.WaitForText(WidthRow, timeout)) return NotSeen(session, WidthRow);
  session.SendText("640\r");
  if (!session.WaitForText(HeightRow, timeout)) return NotSeen(session, HeightRow);
  session.SendText("480\r");
  if (!session.WaitForText(QuestionRow, timeout)) return NotSeen(session, QuestionRow);
  return {};
}

std::vector<std::string> HeldBackStart(std::string_view setup, const std::string& program) {
  std::string script(setup);
  if (!script.empty()) script += "; ";
  // TmuxSession replaces {folder} with its own folder. The program arrives as $0, so its path
  // needs no quoting inside the script, and exec lets it keep the shell's process id.
  script += "echo waiting; while [ ! -e {folder}/go ]; do sleep 0.02; done; exec \"$0\"";
  return {"sh", "-c", script, program};
}

std::string TypeBeforeTheStart(const TmuxSession& session, std::string_view keys) {
  if (!session.WaitForText("waiting")) return NotSeen(session, "waiting");
  session.SendText(keys);
  const int wanted = static_cast<int>(keys.size());
  int queued = -1;
  PollUntil(
      std::chrono::seconds(5),
      [&] {
        queued = QueuedInput(session);
        return queued >= wanted;
      },
      std::chrono::milliseconds(10));
  // Polling stops at wanted or more, so this also catches surplus bytes, as well as the -1 of a
  // failed query.
  if (queued != wanted) {
    return "the terminal holds " + std::to_string(queued) + " bytes, not " + std::to_string(wanted);
  }
  std::ofstream(session.PathOf("go")).put('\n');
  return {};
}

std::string TerminalFlags(const TmuxSession& session) {
  return RunProcess({"stty", "-F", session.PaneTty(), "-a"}).output;
}

bool HasFlag(const std::string& flags, std::string_view flag) {
  std::istringstream words(flags);
  for (std::string word; words >> word;) {
    // Whole words only: "icanon" is not found in "-icanon".
    if (word == flag) return true;
  }
  return false;
}

std::string SettingsNow(const TmuxSession& session) {
  // The newline must go, since SettingsBefore is trimmed and the two are compared as strings.
  std::string settings = RunProcess({"stty", "-F", session.PaneTty(), "-g"}).output;
  while (!settings.empty() && settings.back() == '\n') settings.pop_back();
  return settings;
}

std::string GivenBackMismatch(const TmuxSession& session, const std::string& settings) {
  std::string wrong;
  const std::string before = session.SettingsBefore();
  if (settings != before) wrong += "settings " + settings + ", found as " + before + "\n";
  const PaneModes modes = session.Modes();
  if (!modes.cursorVisible) wrong += "cursor hidden\n";
  if (!modes.autoWrap) wrong += "auto-wrap off\n";
  if (modes.alternateScreen) wrong += "on the alternate screen\n";
  return wrong;
}

std::string GivenBackMismatch(const TmuxSession& session) {
  // SettingsAfter does not wait. The pane's script puts that file in place before the status file,
  // so call this once the exit status is there.
  return GivenBackMismatch(session, session.SettingsAfter());
}

std::string EndMismatch(const TmuxSession& session, int status, std::chrono::milliseconds timeout) {
  if (!session.WaitForExit(timeout)) return "still running on\n" + session.Screen();
  std::string wrong;
  const std::optional<int> ended = session.ExitStatus();
  // A missing status equals no number, so it is reported as "unknown".
  if (ended != status) {
    wrong += "status " + (ended ? std::to_string(*ended) : std::string("unknown")) + ", expected " +
             std::to_string(status) + "\n";
  }
  return wrong + GivenBackMismatch(session);
}

}  // namespace brindlex::testing
