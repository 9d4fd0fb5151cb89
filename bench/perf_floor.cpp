// The floor program of the performance benchmark: the least a program can do to show the
// benchmark's cycle. It takes the terminal into raw mode, draws the first prompt, echoes
// digits, erases on Backspace and, after the second Enter, draws the rest of the screen that
// the cycle leaves (whatever was typed: it only stands in for the calculator in the harness).
// "y" starts again, "n" ends. One write per key, a blocking read between keys, nothing else:
// its figures are the floor against which the benchmark sets the calculator's.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "bench/cycle_screen.h"

namespace {

using namespace brindlex::bench;

int tty = -1;
termios original{};

void Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t count = write(tty, bytes.data() + sent, bytes.size() - sent);
    if (count <= 0) _exit(1);
    sent += static_cast<std::size_t>(count);
  }
}

// Where the cursor stands, as the row-start moves need it.
struct Cursor {
  int row = 0;  // 0: unknown, as at the start
  int column = 0;
};

// Appends column 1 of `row`, then `text`, to `out`.
void AppendRow(std::string& out, Cursor& cursor, int row, std::string_view text) {
  out += RowStartMove(cursor.row, cursor.column, row);
  out += text;
  cursor = {row, static_cast<int>(text.size()) + 1};
}

// The clear screen, the title and the width prompt with the cursor shown behind it.
std::string CycleStart(Cursor& cursor) {
  std::string out(EraseScreen);
  AppendRow(out, cursor, 2, CycleRows[1]);
  AppendRow(out, cursor, 4, WidthPrompt);
  out += ShowCursor;
  return out;
}

// Everything from the row below the height entry to the cursor's place below the question.
std::string CycleEnd(Cursor& cursor) {
  std::string out;
  for (int row = 6; row <= static_cast<int>(CycleRows.size()); ++row) {
    const std::string_view text = VisibleText(CycleRows[row - 1]);
    if (!text.empty() || row == CycleCursorRow) AppendRow(out, cursor, row, text);
  }
  out += HideCursor;
  return out;
}

void EnterRawMode() {
  tcgetattr(tty, &original);
  termios raw = original;
  cfmakeraw(&raw);
  tcsetattr(tty, TCSANOW, &raw);
}

}  // namespace

int main() {
  tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  if (tty < 0) return 1;
  EnterRawMode();

  Cursor cursor;
  Send(std::string(SetColour) + std::string(AutoWrapOff) + CycleStart(cursor));
  int entry = 0;  // 0: width, 1: height, 2: the answer wait
  std::size_t typed = 0;
  char bytes[64];
  for (;;) {
    const ssize_t count = read(tty, bytes, sizeof bytes);
    if (count <= 0) return 1;
    std::string out;
    for (ssize_t index = 0; index < count; ++index) {
      const char key = bytes[index];
      if (entry == 2) {
        if (key == 'y' || key == 'Y') {
          out += CycleStart(cursor);
          entry = 0;
        } else if (key == 'n' || key == 'N') {
          Send(out + "\x1b[0m\x1b[?7h\x1b[?25h");
          tcsetattr(tty, TCSANOW, &original);
          return 0;
        }
      } else if (key >= '0' && key <= '9') {
        out += key;
        ++typed;
        ++cursor.column;
      } else if ((key == 127 || key == 8) && typed > 0) {
        out += "\b \b";
        --typed;
        --cursor.column;
      } else if (key == '\r' && entry == 0) {
        AppendRow(out, cursor, 5, HeightPrompt);
        entry = 1;
        typed = 0;
      } else if (key == '\r') {
        out += CycleEnd(cursor);
        entry = 2;
        typed = 0;
      }
    }
    if (!out.empty()) Send(out);
  }
}
