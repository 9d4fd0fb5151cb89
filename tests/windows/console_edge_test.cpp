// The Windows edge in a real console: records injected into the console's input come out as
// the keys the dialogue expects, the model's cells and cursor reach the console's window, and
// the console is given back as it was found. Runs under pty_run, which gives it a console.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "keys/key_queue.h"
#include "screen/screen.h"
#include "text/cp437.h"
#include "windows/console_control.h"
#include "windows/console_handles.h"
#include "windows/console_input.h"
#include "windows/console_output.h"
#include "windows/console_state.h"
#include "windows/windows_terminal.h"

namespace brindlex {
namespace {

HANDLE OpenConsoleFile(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// The console holds everything it was found with: both modes, the cursor, the attribute.
void ExpectGivenBack(const WindowsConsoleHandles& console, const WindowsConsoleState& before) {
  WindowsConsoleState after;
  ASSERT_TRUE(ReadWindowsConsoleState(console, after));
  EXPECT_EQ(after.inputMode, before.inputMode);
  EXPECT_EQ(after.outputMode, before.outputMode);
  EXPECT_EQ(after.cursor.bVisible, before.cursor.bVisible);
  EXPECT_EQ(after.cursor.dwSize, before.cursor.dwSize);
  EXPECT_EQ(after.attribute, before.attribute);
}

// The console of the test process, opened as the program opens it.
class WindowsConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console_ = {OpenConsoleFile(L"CONIN$"), OpenConsoleFile(L"CONOUT$")};
    ASSERT_NE(console_.input, INVALID_HANDLE_VALUE) << "no console: run under pty_run";
    ASSERT_NE(console_.output, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(ReadWindowsConsoleState(console_, found_));
    ASSERT_TRUE(FlushConsoleInputBuffer(console_.input));
  }
  void TearDown() override {
    RestoreWindowsConsoleState(console_, found_);
    CloseHandle(console_.input);
    CloseHandle(console_.output);
  }

  void Inject(const std::vector<INPUT_RECORD>& records) const {
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(console_.input, records.data(),
                                   static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(written, records.size());
  }

  SMALL_RECT Window() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    EXPECT_TRUE(GetConsoleScreenBufferInfo(console_.output, &info));
    return info.srWindow;
  }

  // The window's cells, read back from the console.
  std::vector<CHAR_INFO> ReadWindow(SMALL_RECT window) const {
    const COORD size{static_cast<SHORT>(window.Right - window.Left + 1),
                     static_cast<SHORT>(window.Bottom - window.Top + 1)};
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(size.X) * size.Y);
    SMALL_RECT area = window;
    EXPECT_TRUE(ReadConsoleOutputW(console_.output, cells.data(), size, COORD{0, 0}, &area));
    return cells;
  }

  WindowsConsoleHandles console_;
  WindowsConsoleState found_;
};

INPUT_RECORD Key(bool down, WORD virtualKey, wchar_t character, DWORD state = 0, WORD repeat = 1) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = repeat;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

INPUT_RECORD Focus() {
  INPUT_RECORD record{};
  record.EventType = FOCUS_EVENT;
  record.Event.FocusEvent.bSetFocus = TRUE;
  return record;
}

// Records no more than their keys surely fit: a queue with room for two records' worth of the
// longest repeat takes two of three, and the third waits in the console.
TEST_F(WindowsConsoleTest, RecordsAreTakenOnlyAsFarAsTheirKeysFit) {
  Inject({Key(true, 'A', L'a'), Key(true, 'B', L'b'), Key(true, 'C', L'c')});
  KeyQueue keys(2 * MaxRepeat + 1);
  DWORD read = 0;
  ASSERT_TRUE(TakeWaitingRecords(console_.input, keys, read));
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(keys.Size(), 2u);
  DWORD left = 0;
  ASSERT_TRUE(GetNumberOfConsoleInputEvents(console_.input, &left));
  EXPECT_EQ(left, 1u);
}

// Records as wine's console makes them of typing: every key-down with its key-up, Shift on its
// own, Esc without a character, a character beyond ASCII without a virtual key, and events that
// are not keys. Only the presses come out, in order, and nothing is left to wake a wait.
TEST_F(WindowsConsoleTest, KeyDownsComeOutInOrderAndEverythingElseIsTaken) {
  // As the program reads: a Ctrl+C record is a key, not the console's signal.
  ASSERT_TRUE(SetConsoleMode(console_.input, ProgramInputMode(found_.inputMode)));
  Inject({Key(true, 'A', L'a'), Key(false, 'A', L'a'), Key(true, VK_SHIFT, 0, SHIFT_PRESSED),
          Key(true, 'Y', L'Y', SHIFT_PRESSED), Key(false, 'Y', L'Y', SHIFT_PRESSED),
          Key(false, VK_SHIFT, 0), Focus(), Key(true, VK_ESCAPE, 0), Key(false, VK_ESCAPE, 0),
          Key(true, VK_LEFT, 0, 0, 3), Key(true, 0, L'\u00e9'), Key(true, 0, L'\u20ac'),
          Key(true, 'C', 3, LEFT_CTRL_PRESSED), Key(true, VK_CANCEL, 0, LEFT_CTRL_PRESSED)});
  KeyQueue keys(KeysPerRead);
  DWORD read = 0;
  ASSERT_TRUE(TakeWaitingRecords(console_.input, keys, read));
  EXPECT_EQ(read, 14u);
  const std::vector<KeyCode> expected = {
      {'a', 30}, {'Y', 21}, {27, 1}, {0, 75}, {0, 75}, {0, 75}, {0x82, 0},  // é in code page 437
      {0, 0},    // € has no glyph there: a key without a character
      {3, 46}};  // Ctrl+C as a key, when the console delivers it as one
  std::vector<KeyCode> taken;
  while (!keys.Empty()) taken.push_back(keys.Pop());
  EXPECT_EQ(taken, expected);
  EXPECT_TRUE(keys.TakeBreak()) << "Ctrl+Break is the break request";
  DWORD left = 1;
  ASSERT_TRUE(GetNumberOfConsoleInputEvents(console_.input, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(WaitForSingleObject(console_.input, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

ConsoleScreen SampleScreen(int width, int height) {
  ConsoleScreen screen = MakeScreen(width, height);
  screen.cursorRow = 3;
  screen.cursorColumn = 7;
  screen.cursorVisible = true;
  const Text text = std::string("A\0z", 3) + "\x01\xb0\xdb\xe1\xff";
  for (std::size_t at = 0; at < text.size(); ++at) {
    screen.At(2, static_cast<int>(at) + 1).code = static_cast<std::uint8_t>(text[at]);
  }
  screen.At(height, width).code = '#';  // the window's last cell is written like any other
  return screen;
}

// Every cell of the window as its glyph in the model's colour, code 0 as a blank; the cursor
// where the model has it, shown.
TEST_F(WindowsConsoleTest, PresentShowsTheModelInTheWindow) {
  const SMALL_RECT window = Window();
  WindowsConsoleOutput output(console_.output, window, found_.cursor.dwSize);
  const ConsoleScreen screen = SampleScreen(output.Width(), output.Height());
  output.Present(screen);

  const std::vector<CHAR_INFO> cells = ReadWindow(window);
  for (int row = 1; row <= screen.height; ++row) {
    for (int column = 1; column <= screen.width; ++column) {
      const CHAR_INFO& cell = cells[static_cast<std::size_t>(row - 1) * screen.width + column - 1];
      const std::uint8_t code = screen.At(row, column).code;
      const char32_t glyph = code == 0 ? U' ' : Cp437Glyph(code);
      ASSERT_EQ(static_cast<char32_t>(cell.Char.UnicodeChar), glyph) << row << "," << column;
      ASSERT_EQ(cell.Attributes & 0xFF, OutputColour) << row << "," << column;
    }
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(console_.output, &info));
  EXPECT_EQ(info.dwCursorPosition.X, window.Left + 6);
  EXPECT_EQ(info.dwCursorPosition.Y, window.Top + 2);
  CONSOLE_CURSOR_INFO cursor{};
  ASSERT_TRUE(GetConsoleCursorInfo(console_.output, &cursor));
  EXPECT_TRUE(cursor.bVisible);

  ConsoleScreen hidden = screen;
  hidden.cursorVisible = false;
  output.Present(hidden);
  ASSERT_TRUE(GetConsoleCursorInfo(console_.output, &cursor));
  EXPECT_FALSE(cursor.bVisible);
}

// A flush writes the rows that changed and no others: a mark made behind the edge's back on an
// unchanged row stays, while the changed row shows the model.
TEST_F(WindowsConsoleTest, PresentWritesOnlyTheRowsThatChanged) {
  const SMALL_RECT window = Window();
  WindowsConsoleOutput output(console_.output, window, found_.cursor.dwSize);
  ConsoleScreen screen = SampleScreen(output.Width(), output.Height());
  output.Present(screen);

  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleOutputCharacterW(
      console_.output, L"@", 1, COORD{window.Left, static_cast<SHORT>(window.Top + 4)}, &written));
  screen.At(9, 2).code = 'Q';
  output.Present(screen);

  const std::vector<CHAR_INFO> cells = ReadWindow(window);
  EXPECT_EQ(cells[static_cast<std::size_t>(4) * screen.width].Char.UnicodeChar, L'@');
  EXPECT_EQ(cells[static_cast<std::size_t>(8) * screen.width + 1].Char.UnicodeChar, L'Q');
}

// The whole terminal: it takes the console over (the program's input mode, the cursor hidden,
// the output colour), reads the window's size, wakes for a key and for the console's Ctrl+C,
// and gives back exactly what it found when it is let go.
TEST_F(WindowsConsoleTest, TerminalTakesTheConsoleOverAndGivesItBack) {
  ASSERT_TRUE(SetConsoleTextAttribute(console_.output, 0x1E));  // something to give back
  WindowsConsoleState before;
  ASSERT_TRUE(ReadWindowsConsoleState(console_, before));
  std::string failure;
  std::unique_ptr<WindowsTerminal> terminal = WindowsTerminal::Open(failure);
  ASSERT_NE(terminal, nullptr) << failure;
  WindowsConsoleState opened;
  ASSERT_TRUE(ReadWindowsConsoleState(console_, opened));
  EXPECT_EQ(opened.inputMode, before.inputMode) << "opening changes nothing yet";
  EXPECT_EQ(opened.attribute, before.attribute);
  ASSERT_TRUE(terminal->TakeOver(failure)) << failure;

  WindowsConsoleState running;
  ASSERT_TRUE(ReadWindowsConsoleState(console_, running));
  EXPECT_EQ(running.inputMode, ProgramInputMode(before.inputMode));
  EXPECT_EQ(running.inputMode & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT),
            0u);
  EXPECT_FALSE(running.cursor.bVisible);
  EXPECT_EQ(running.attribute, OutputColour);
  // The window's size, which is the terminal's that the console was made on.
  EXPECT_EQ(terminal->Width(), BRINDLEX_CONSOLE_WIDTH);
  EXPECT_EQ(terminal->Height(), BRINDLEX_CONSOLE_HEIGHT);

  Inject({Key(false, 'Q', L'q'), Key(true, VK_F1, 0, SHIFT_PRESSED)});
  terminal->WaitForInput();
  KeyQueue keys(KeyQueueCapacity);
  terminal->ReadKeys(keys);
  ASSERT_EQ(keys.Size(), 1u);
  EXPECT_EQ(keys.Pop(), (KeyCode{0, 84}));
  terminal->ReadKeys(keys);
  EXPECT_TRUE(keys.Empty());

  if (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    // Should the event never come, a key after 10 s ends the wait and the test fails on time.
    const HANDLE woken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Watch {
      HANDLE woken;
      HANDLE input;
    } watch{woken, console_.input};
    const HANDLE watchdog = CreateThread(
        nullptr, 0,
        [](void* argument) -> DWORD {
          const Watch& w = *static_cast<Watch*>(argument);
          if (WaitForSingleObject(w.woken, 10000) == WAIT_TIMEOUT) {
            const INPUT_RECORD record = Key(true, 'Z', L'z');
            DWORD written = 0;
            WriteConsoleInputW(w.input, &record, 1, &written);
          }
          return 0;
        },
        &watch, 0, nullptr);
    const ULONGLONG start = GetTickCount64();
    terminal->WaitForInput();
    EXPECT_LT(GetTickCount64() - start, 5000u);
    SetEvent(woken);
    WaitForSingleObject(watchdog, INFINITE);
    CloseHandle(watchdog);
    CloseHandle(woken);
    terminal->ReadKeys(keys);
    EXPECT_TRUE(keys.TakeBreak()) << "the console's Ctrl+C is the break request";
  } else {
    ADD_FAILURE() << "the console cannot raise Ctrl+C (error " << GetLastError() << ")";
  }

  terminal.reset();
  ExpectGivenBack(console_, before);
}

// What ends a process of its own that has taken the console over, and the status it ends with.
struct Ending {
  const char* name;
  void (*end)();
  bool (*status)(int);
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

// A closing console window (CTRL_CLOSE_EVENT, which no console lets a program send itself, so
// the handler's work is called as the handler calls it).
void CloseTheConsole() {
  OnConsoleControl(CTRL_CLOSE_EVENT);
}

// A crash: an access violation on a thread of the program's, where nothing catches it.
void Crash() {
  const auto crash = [](void*) -> DWORD {
    *static_cast<volatile int*>(nullptr) = 1;
    return 0;
  };
  WaitForSingleObject(CreateThread(nullptr, 0, crash, nullptr, 0, nullptr), INFINITE);
}

class WindowsConsoleEndingTest : public WindowsConsoleTest,
                                 public ::testing::WithParamInterface<Ending> {};

// The process ends with its ending's status (1 and 2 are the body's own failures), and the
// console is given back as it was found before the system ends the process.
TEST_P(WindowsConsoleEndingTest, GivesTheConsoleBackAndEnds) {
  ASSERT_TRUE(SetConsoleTextAttribute(console_.output, 0x1E));
  WindowsConsoleState before;
  ASSERT_TRUE(ReadWindowsConsoleState(console_, before));
  EXPECT_EXIT(
      {
        std::string failure;
        const std::unique_ptr<WindowsTerminal> terminal = WindowsTerminal::Open(failure);
        if (terminal == nullptr || !terminal->TakeOver(failure)) std::exit(1);
        GetParam().end();
        std::exit(2);
      },
      GetParam().status, "");
  ExpectGivenBack(console_, before);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WindowsConsoleEndingTest,
    ::testing::Values(
        // The status of a process its console ended.
        Ending{"ClosingTheConsole", CloseTheConsole,
               [](int status) { return status == static_cast<int>(0xC000013AU); }},
        // Whatever the system makes of the crash, but none of the body's own.
        Ending{"ACrash", Crash,
               [](int status) { return status != 0 && status != 1 && status != 2; }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// Started with no console at all (detached, standard error a pipe): one line on standard error
// and status 1.
TEST(ProgramWithoutConsoleTest, WritesOneLineAndExitsWithStatusOne) {
  std::wstring path;
  for (const char c : std::string(BRINDLEX_CALC_PATH)) path += c == '/' ? L'\\' : wchar_t(c);
  if (!path.empty() && path[0] == L'\\') path = L"Z:" + path;  // wine's drive for the host's /

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + path + L"\"";
  ASSERT_TRUE(CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                             DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
      << GetLastError();
  CloseHandle(writeEnd);
  std::string output;
  char buffer[512];
  DWORD count = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    output.append(buffer, count);
  }
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD status = 0;
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &status));
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(readEnd);
  EXPECT_EQ(status, 1u);
  ASSERT_FALSE(output.empty());
  EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
  EXPECT_EQ(output.rfind("brindlex-calc: ", 0), 0u) << output;
}

}  // namespace
}  // namespace brindlex
