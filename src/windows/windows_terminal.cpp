#include "windows/windows_terminal.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>

#include "keys/key_queue.h"
#include "screen/screen.h"
#include "windows/console_handles.h"
#include "windows/console_input.h"
#include "windows/console_output.h"
#include "windows/console_state.h"

namespace brindlex {

struct WindowsTerminal::Console {
  ConsoleHandles handles;
  ConsoleState found;
  ConsoleOutput output;
  HANDLE breakEvent;
  // The keys of the records last read that the console had no room for yet.
  KeyQueue keys;
};

namespace {

// The status of a process that its console ended (the system's own STATUS_CONTROL_C_EXIT).
constexpr UINT EndedByConsole = 0xC000013A;
constexpr DWORD DefaultCursorSize = 25;

// What the control handler and the crash filter reach, which run on threads of their own. The
// lock keeps a give-back from running into a flush.
WindowsTerminal::Console* active = nullptr;
SRWLOCK consoleLock = SRWLOCK_INIT;
// The break request of Ctrl+Break and the console's Ctrl+C, set by the control handler's thread
// until ReadKeys takes it. An int: word-sized atomics are lock-free on every target.
std::atomic<int> breakSignalled{0};
static_assert(std::atomic<int>::is_always_lock_free, "the control handler sets breakSignalled");

void CloseHandles(const ConsoleHandles& handles) {
  if (handles.input != INVALID_HANDLE_VALUE) CloseHandle(handles.input);
  if (handles.output != INVALID_HANDLE_VALUE) CloseHandle(handles.output);
}

HANDLE OpenConsoleFile(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

std::string Describe(const char* what) {
  return std::string(what) + " (error " + std::to_string(GetLastError()) + ")";
}

// Gives the console back and ends the process; the lock is never released, so that nothing is
// drawn after the give-back.
[[noreturn]] void EndNow(UINT status) {
  AcquireSRWLockExclusive(&consoleLock);
  if (active != nullptr) RestoreConsoleState(active->handles, active->found);
  ExitProcess(status);
}

BOOL WINAPI OnControl(DWORD type) {
  return WindowsTerminal::OnControlEvent(type) ? TRUE : FALSE;
}

// A crash gives the console back before the system ends the process. The thread that crashed
// may hold the lock, so this does not take it.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  if (active != nullptr) RestoreConsoleState(active->handles, active->found);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

std::unique_ptr<WindowsTerminal> WindowsTerminal::Open(std::string& failure) {
  if (active != nullptr) {
    failure = "the console is open already";
    return nullptr;
  }
  ConsoleHandles handles{OpenConsoleFile(L"CONIN$"), OpenConsoleFile(L"CONOUT$")};
  ConsoleState found;
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (handles.input == INVALID_HANDLE_VALUE || handles.output == INVALID_HANDLE_VALUE ||
      !ReadConsoleState(handles, found) ||
      GetConsoleScreenBufferInfo(handles.output, &buffer) == 0) {
    failure = Describe("no console");
    CloseHandles(handles);
    return nullptr;
  }
  const SMALL_RECT& window = buffer.srWindow;
  if (std::string refused =
          ScreenSizeRefusal(window.Right - window.Left + 1, window.Bottom - window.Top + 1);
      !refused.empty()) {
    failure = std::move(refused);
    CloseHandles(handles);
    return nullptr;
  }
  const HANDLE breakEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (breakEvent == nullptr) {
    failure = Describe("cannot make an event");
    CloseHandles(handles);
    return nullptr;
  }
  // The window's size, not the buffer's, read once: a later resize is not followed.
  const DWORD cursorSize = found.cursor.dwSize != 0 ? found.cursor.dwSize : DefaultCursorSize;
  auto console = std::make_unique<Console>(
      Console{handles, found, ConsoleOutput(handles.output, window, cursorSize), breakEvent,
              KeyQueue(KeysPerRead)});
  return std::unique_ptr<WindowsTerminal>(new WindowsTerminal(std::move(console)));
}

bool WindowsTerminal::TakeOver(std::string& failure) {
  if (active != nullptr) {
    failure = "the console is taken over already";
    return false;
  }
  Console& console = *console_;
  active = &console;
  if (!EnterProgramState(console.handles, console.found)) {
    failure = Describe("cannot set the console's modes");
    RestoreConsoleState(console.handles, console.found);
    active = nullptr;
    return false;
  }
  SetConsoleCtrlHandler(OnControl, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  return true;
}

bool WindowsTerminal::OnControlEvent(unsigned long type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakSignalled.store(1);
      if (active != nullptr) SetEvent(active->breakEvent);
      return true;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      EndNow(EndedByConsole);
    default:
      return false;
  }
}

WindowsTerminal::WindowsTerminal(std::unique_ptr<Console> console) : console_(std::move(console)) {}

// Only a test lets one go (the program's lives to the end): nothing may reach it afterwards.
WindowsTerminal::~WindowsTerminal() {
  AcquireSRWLockExclusive(&consoleLock);
  if (active == console_.get()) active = nullptr;
  ReleaseSRWLockExclusive(&consoleLock);
  SetConsoleCtrlHandler(OnControl, FALSE);
  CloseHandle(console_->breakEvent);
  CloseHandles(console_->handles);
}

int WindowsTerminal::Width() const {
  return console_->output.Width();
}

int WindowsTerminal::Height() const {
  return console_->output.Height();
}

void WindowsTerminal::ReadKeys(KeyQueue& keys) {
  if (breakSignalled.exchange(0) != 0) keys.Push(BreakEvent);
  KeyQueue& staged = console_->keys;
  staged.MoveInto(keys);
  // Bounded, so that a console that never stops delivering cannot hold the program in here;
  // what is left keeps the input handle signalled.
  for (int batch = 0; batch < 8 && staged.Empty() && keys.Room() > 0; ++batch) {
    DWORD read = 0;
    // A console that has gone away ends the program, as a hang-up does on a terminal.
    if (!TakeWaitingRecords(console_->handles.input, staged, read)) EndNow(EndedByConsole);
    staged.MoveInto(keys);
    if (read == 0) break;
  }
}

void WindowsTerminal::WaitForInput() {
  if (!console_->keys.Empty() || breakSignalled.load() != 0) return;
  // The input handle is signalled while any record waits, key-ups and other events included;
  // ReadKeys takes them as far as their keys fit, and this wait comes only once the console's
  // queue is empty, so it wakes only for something new.
  const HANDLE watched[2] = {console_->handles.input, console_->breakEvent};
  if (WaitForMultipleObjects(2, watched, FALSE, INFINITE) == WAIT_FAILED) EndNow(EndedByConsole);
}

void WindowsTerminal::Present(const ConsoleScreen& screen) {
  AcquireSRWLockExclusive(&consoleLock);
  console_->output.Present(screen);
  ReleaseSRWLockExclusive(&consoleLock);
}

void WindowsTerminal::GiveBack() {
  AcquireSRWLockExclusive(&consoleLock);
  RestoreConsoleState(console_->handles, console_->found);
  ReleaseSRWLockExclusive(&consoleLock);
}

void WindowsTerminal::End(int status) {
  AcquireSRWLockExclusive(&consoleLock);
  RestoreConsoleState(console_->handles, console_->found);
  // Held to the end: a close of the window from now on finds nothing more to do.
  active = nullptr;
  std::exit(status);
}

}  // namespace brindlex
