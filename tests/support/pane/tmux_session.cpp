#include "support/pane/tmux_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/pane/run_process.h"
#include "support/system/poll_until.h"

namespace brindlex::testing {
namespace {

// One session, one window, one pane, all of the given size, and nothing else on the screen (no
// status line).
constexpr const char* Configuration =
    "set -g status off\n"
    "set -g remain-on-exit on\n"  // only if the script itself is killed
    "set -g history-limit 0\n";

// $1 is the folder, the rest the command. The pid file comes before the command starts, the
// status file last, so that everything else is there once it appears. Then the script stays,
// silent, so that the pane keeps the screen exactly as the command left it.
std::string WrapperScript(const std::string& standardOutputFile) {
  // The command gets the terminal as standard error from its own shell: a redirection on the
  // script's command line would also carry the script's message about how the command ended.
  std::string run =
      "sh -c 'exec 2>&3 3>&-; echo $$ >\"$0/pid.part\" && mv \"$0/pid.part\" \"$0/pid\" && "
      "exec \"$@\"' \"$d\" \"$@\"";
  if (!standardOutputFile.empty()) run += " >\"$d/" + standardOutputFile + "\"";
  // The script's own messages ("Terminated" and the like) go to a file, not onto the screen;
  // no core files from the crash signals that tests send. A Ctrl+C that the terminal turns into
  // SIGINT for the whole foreground group (as under wine's console, which leaves ISIG on) must
  // not end the script before it has recorded how the command ended: a trap, which unlike an
  // ignored signal the command does not inherit.
  return "d=$1; shift\nexec 3>&2 2>\"$d/script-errors\"\nulimit -c 0\ntrap : INT\n"
         "stty -g >\"$d/before.part\"; mv \"$d/before.part\" \"$d/before\"\n" +
         run +
         "\n"
         "echo $? >\"$d/status.part\"\n"
         "stty -g >\"$d/after.part\"; mv \"$d/after.part\" \"$d/after\"\n"
         "mv \"$d/status.part\" \"$d/status\"\n"
         "exec sleep 100000\n";
}

std::string MakeFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/brindlex-tmux-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("TmuxSession: no folder");
  return pattern;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& command, PaneOptions options)
    : folder_(MakeFolder()),
      socket_(folder_ + "/tmux.socket"),
      configuration_(folder_ + "/tmux.conf"),
      width_(options.width),
      height_(options.height) {
  std::ofstream(configuration_) << Configuration;
  std::vector<std::string> arguments = {"new-session",
                                        "-d",
                                        "-s",
                                        "test",
                                        "-x",
                                        std::to_string(options.width),
                                        "-y",
                                        std::to_string(options.height),
                                        "/bin/sh",
                                        "-c",
                                        WrapperScript(options.standardOutputFile),
                                        "sh",
                                        folder_,
                                        "env",
                                        "LC_ALL=" + options.locale};
  arguments.insert(arguments.end(), options.environment.begin(), options.environment.end());
  for (std::string argument : command) {
    for (std::size_t at; (at = argument.find("{folder}")) != std::string::npos;) {
      argument.replace(at, 8, folder_);
    }
    arguments.push_back(std::move(argument));
  }
  Tmux(arguments);
}

TmuxSession::~TmuxSession() {
  try {
    CloseTerminal();
  } catch (...) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"tmux", "-u", "-f", configuration_, "-S", socket_};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // The server measures characters by the C library under its locale: it needs UTF-8 to give
  // every glyph its one cell.
  ProcessOptions options;
  options.environment = {"LC_ALL=C.UTF-8"};
  const ProcessResult result = RunProcess(command, options);
  if (result.status != 0) {
    throw std::runtime_error("tmux " + arguments.front() + " failed (" +
                             std::to_string(result.status) + "): " + result.errors);
  }
  return result.output;
}

std::string TmuxSession::Display(std::string_view format) const {
  return Trimmed(Tmux({"display-message", "-p", "-t", "test", std::string(format)}));
}

void TmuxSession::SendText(std::string_view text) const {
  // tmux reads an argument that ends in ";" as the end of a command, so a final ";" goes as a
  // byte; "--" keeps a leading "-" from being read as a flag.
  const bool endsInSemicolon = !text.empty() && text.back() == ';';
  if (endsInSemicolon) text.remove_suffix(1);
  if (!text.empty()) Tmux({"send-keys", "-t", "test", "-l", "--", std::string(text)});
  if (endsInSemicolon) SendBytes(";");
}

void TmuxSession::SendBytes(std::string_view bytes) const {
  std::vector<std::string> arguments = {"send-keys", "-t", "test", "-H"};
  char hex[3];
  for (const char byte : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
    arguments.emplace_back(hex);
  }
  Tmux(arguments);
}

void TmuxSession::Paste(std::string_view bytes) const {
  const std::string file = PathOf("paste");
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Tmux({"load-buffer", "-b", "paste", file});
  Tmux({"paste-buffer", "-d", "-r", "-b", "paste", "-t", "test"});
}

std::vector<std::string> TmuxSession::Rows() const {
  std::istringstream captured(Tmux({"capture-pane", "-p", "-t", "test"}));
  std::vector<std::string> rows;
  for (std::string row; std::getline(captured, row);) rows.push_back(Trimmed(row));
  rows.resize(static_cast<std::size_t>(height_));
  return rows;
}

namespace {

// capture-pane -e shows the attributes as SGR sequences before the cells they apply to.
void ApplyGraphicRendition(std::string_view parameters, PaneCell& pen) {
  std::vector<int> values;
  for (std::size_t start = 0; start <= parameters.size();) {
    const std::size_t end = std::min(parameters.find(';', start), parameters.size());
    const std::string value(parameters.substr(start, end - start));
    values.push_back(value.empty() ? 0 : std::stoi(value));
    start = end + 1;
  }
  for (std::size_t index = 0; index < values.size(); ++index) {
    const int value = values[index];
    if (value == 0) {
      pen = PaneCell{};
    } else if ((value >= 30 && value <= 37) || (value >= 90 && value <= 97) || value == 39) {
      pen.foreground = value;
    } else if ((value >= 40 && value <= 47) || (value >= 100 && value <= 107) || value == 49) {
      pen.background = value;
    } else if (value == 38 || value == 48) {
      // Indexed or direct colour: not one of ours, whatever it is.
      (value == 38 ? pen.foreground : pen.background) = -1;
      index += index + 1 < values.size() && values[index + 1] == 5 ? 2 : 4;
    } else {
      pen.plain = false;
    }
  }
}

// The attributes carry on from one row to the next, as on the terminal.
std::vector<PaneCell> CellsOfRow(std::string_view row, PaneCell& pen) {
  std::vector<PaneCell> cells;
  for (std::size_t at = 0; at < row.size();) {
    if (row[at] == '\x1b' && at + 1 < row.size() && row[at + 1] == '[') {
      std::size_t end = at + 2;
      while (end < row.size() && (row[end] < 0x40 || row[end] > 0x7E)) ++end;
      if (end == row.size()) break;
      if (row[end] == 'm') ApplyGraphicRendition(row.substr(at + 2, end - at - 2), pen);
      at = end + 1;
      continue;
    }
    // One glyph: a lead byte and its continuation bytes.
    std::size_t length = 1;
    while (at + length < row.size() &&
           (static_cast<unsigned char>(row[at + length]) & 0xC0) == 0x80) {
      ++length;
    }
    PaneCell cell = pen;
    cell.glyph = std::string(row.substr(at, length));
    cells.push_back(std::move(cell));
    at += length;
  }
  return cells;
}

}  // namespace

std::vector<std::vector<PaneCell>> TmuxSession::Cells(bool writtenBlanks) const {
  std::vector<std::string> capture = {"capture-pane", "-p", "-e", "-t", "test"};
  if (writtenBlanks) capture.push_back("-N");
  std::istringstream captured(Tmux(capture));
  std::vector<std::vector<PaneCell>> rows;
  PaneCell pen;
  for (std::string row; std::getline(captured, row);) rows.push_back(CellsOfRow(row, pen));
  rows.resize(static_cast<std::size_t>(height_));
  return rows;
}

std::string TmuxSession::Screen() const {
  std::string screen;
  for (const std::string& row : Rows()) screen += "|" + row + "\n";
  return screen;
}

PaneModes TmuxSession::Modes() const {
  std::istringstream values(
      Display("#{cursor_y} #{cursor_x} #{cursor_flag} #{wrap_flag} #{alternate_on} #{pane_dead}"));
  PaneModes modes;
  int visible = 0, wrap = 0, alternate = 0, dead = 0;
  values >> modes.cursorRow >> modes.cursorColumn >> visible >> wrap >> alternate >> dead;
  ++modes.cursorRow;
  ++modes.cursorColumn;
  modes.cursorVisible = visible != 0;
  modes.autoWrap = wrap != 0;
  modes.alternateScreen = alternate != 0;
  modes.dead = dead != 0 || ExitStatus().has_value();
  return modes;
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) const {
  bool found = false;
  PollUntil(timeout, [&] {
    const bool dead = Modes().dead;
    found = Screen().find(text) != std::string::npos;
    return found || dead;
  });
  return found;
}

bool TmuxSession::WaitForExit(std::chrono::milliseconds timeout) const {
  return PollUntil(timeout, [&] { return Modes().dead; });
}

bool TmuxSession::WaitForFile(std::string_view name, std::chrono::milliseconds timeout) const {
  struct stat status {};
  return PollUntil(timeout, [&] { return stat(PathOf(name).c_str(), &status) == 0; });
}

bool TmuxSession::WaitForFileHolding(std::string_view name, std::string_view text,
                                     std::chrono::milliseconds timeout) const {
  return PollUntil(timeout, [&] { return ReadFile(name).find(text) != std::string::npos; });
}

std::optional<int> TmuxSession::ExitStatus() const {
  const std::string status = ReadFile("status");
  if (status.empty()) return std::nullopt;
  return std::stoi(status);
}

int TmuxSession::PanePid() const {
  return std::stoi(Display("#{pane_pid}"));
}

int TmuxSession::ProgramPid() const {
  if (!WaitForFile("pid")) return -1;
  return std::stoi(ReadFile("pid"));
}

std::string TmuxSession::SettingsBefore() const {
  WaitForFile("before");
  return Trimmed(ReadFile("before"));
}

std::string TmuxSession::SettingsAfter() const {
  return Trimmed(ReadFile("after"));
}

std::string TmuxSession::PaneTty() const {
  return Display("#{pane_tty}");
}

void TmuxSession::CloseTerminal() {
  if (closed_) return;
  closed_ = true;
  Tmux({"kill-server"});
}

void TmuxSession::Resize(int width, int height) {
  Tmux({"resize-window", "-t", "test", "-x", std::to_string(width), "-y", std::to_string(height)});
  width_ = width;
  height_ = height;
}

void TmuxSession::RecordOutput(std::string_view name) const {
  Tmux({"pipe-pane", "-O", "-t", "test", "cat >'" + PathOf(name) + "'"});
}

std::string TmuxSession::ReadFile(std::string_view name) const {
  std::ifstream file(PathOf(name), std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace brindlex::testing
