#pragma once
// A real terminal for end-to-end tests: a private tmux server (its own socket, killed at the
// end) with one pane of a given size running a command. The pane's screen, cursor and modes are
// read back; keys go in as literal text or raw bytes. The command runs inside a small shell
// script that records the terminal's settings (stty -g) before and after it, its pid and its
// exit status, in a private folder that the command may use too.
//
// Works without TERM, without a controlling terminal and without standard input.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlex::testing {

inline constexpr std::chrono::milliseconds PaneTimeout = std::chrono::seconds(10);

struct PaneOptions {
  int width = 80;
  int height = 25;
  // LC_ALL for the command: "C.UTF-8" draws codes beyond ASCII as their glyphs, "C" as "?".
  std::string locale = "C.UTF-8";
  // More "NAME=value" for the command's environment.
  std::vector<std::string> environment;
  // When not empty, the command's standard output goes to this file in Folder().
  std::string standardOutputFile;
};

// What the terminal emulator's state is, as tmux reports it.
struct PaneModes {
  int cursorRow = 0;     // 1-based
  int cursorColumn = 0;  // 1-based
  bool cursorVisible = false;
  bool autoWrap = false;
  bool alternateScreen = false;
  bool dead = false;  // the command has ended (the pane stays, showing what it left)
};

// One cell as the pane shows it: the glyph (UTF-8) and its SGR colours (39 and 49 are the
// terminal's defaults); `plain` is false when any other attribute (bold, reverse, ...) is on.
struct PaneCell {
  std::string glyph;
  int foreground = 39;
  int background = 49;
  bool plain = true;
};

class TmuxSession {
 public:
  // In the command, "{folder}" stands for Folder().
  explicit TmuxSession(const std::vector<std::string>& command, PaneOptions options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The private folder (removed at the end).
  const std::string& Folder() const { return folder_; }
  std::string PathOf(std::string_view name) const { return folder_ + "/" + std::string(name); }

  // Keys as typed: each character of `text` literally (send-keys -l), or each byte as it is
  // (send-keys -H), for control codes and escape sequences.
  void SendText(std::string_view text) const;
  void SendBytes(std::string_view bytes) const;
  // Bytes of any number and value in one write, as a terminal delivers a paste (no bracketing,
  // line feeds kept).
  void Paste(std::string_view bytes) const;

  // The pane's size in cells.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The pane's rows as text (UTF-8), trailing blanks dropped, exactly height rows.
  std::vector<std::string> Rows() const;
  // The cells of each row up to its last drawn one (tmux leaves out the blank tail). With
  // `writtenBlanks`, also the blanks written at the end of a row; a cell that was erased or
  // never written is still left out.
  std::vector<std::vector<PaneCell>> Cells(bool writtenBlanks = false) const;
  // The rows joined by line ends, for failure messages.
  std::string Screen() const;
  PaneModes Modes() const;

  // Polls with short sleeps. WaitForText gives up early when the pane has died without it.
  bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = PaneTimeout) const;
  bool WaitForExit(std::chrono::milliseconds timeout = PaneTimeout) const;
  // Waits until a file appears in Folder() (written whole, by rename).
  bool WaitForFile(std::string_view name, std::chrono::milliseconds timeout = PaneTimeout) const;
  // Waits until a file in Folder() that grows while it is written (a RecordOutput copy) holds
  // `text`.
  bool WaitForFileHolding(std::string_view name, std::string_view text,
                          std::chrono::milliseconds timeout = PaneTimeout) const;

  // The command's exit status as its shell saw it (128 + n for signal n), once it has ended.
  std::optional<int> ExitStatus() const;
  // The pane's process (the shell script) and the command's own process.
  int PanePid() const;
  int ProgramPid() const;
  // stty -g of the pane's terminal before the command started and after it ended.
  std::string SettingsBefore() const;
  std::string SettingsAfter() const;
  // The pane's terminal device, e.g. /dev/pts/3.
  std::string PaneTty() const;

  // The terminal goes away: the tmux server ends, hanging the pane's terminal up.
  void CloseTerminal();

  // The window, and with it the pane, takes a new size, as when the user resizes the terminal
  // window: the command gets SIGWINCH. Rows() reads the new number of rows.
  void Resize(int width, int height);

  // From now on everything the command writes to its terminal is copied to a file in Folder().
  void RecordOutput(std::string_view name) const;

  // Contents of a file in Folder(); empty when it does not exist.
  std::string ReadFile(std::string_view name) const;

 private:
  std::string Tmux(const std::vector<std::string>& arguments) const;
  std::string Display(std::string_view format) const;

  std::string folder_;
  std::string socket_;
  std::string configuration_;
  int width_;
  int height_;
  bool closed_ = false;
};

}  // namespace brindlex::testing
