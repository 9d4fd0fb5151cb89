#include "windows/windows_terminal.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>

#include "console/terminal_edge.h"
#include "keys/key_queue.h"
#include "screen/screen.h"
#include "windows/console_control.h"
#include "windows/console_handles.h"
#include "windows/console_input.h"
#include "windows/console_output.h"
#include "windows/console_state.h"

namespace brindlex {

struct WindowsTerminal::Parts {
  WindowsConsoleHandles handles;
  WindowsConsoleState found;
  WindowsConsoleOutput output;
  HANDLE breakEvent;
};

namespace {

// The status of a process that its console ended (the system's own STATUS_CONTROL_C_EXIT).
constexpr UINT EndedByConsole = 0xC000013A;
constexpr DWORD DefaultCursorSize = 25;

// The console taken over, for the control handler and the crash filter, which run on threads
// of their own. Whoever takes it out gives the console back, so that happens once however the
// endings overlap. The lock keeps a give-back from running into a flush.
std::atomic<WindowsTerminal::Parts*> active{nullptr};
SRWLOCK consoleLock = SRWLOCK_INIT;
// The break request of Ctrl+Break and the console's Ctrl+C, set by the control handler's thread
// until ReadKeys takes it. An int: word-sized atomics are lock-free on every target.
std::atomic<int> breakSignalled{0};
static_assert(std::atomic<int>::is_always_lock_free, "the control handler sets breakSignalled");

// The one give-back: the console as it was found, once.
void GiveBackConsole() {
  if (WindowsTerminal::Parts* parts = active.exchange(nullptr); parts != nullptr) {
    RestoreWindowsConsoleState(parts->handles, parts->found);
  }
}

void CloseHandles(const WindowsConsoleHandles& handles) {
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
  GiveBackConsole();
  ExitProcess(status);
}

BOOL WINAPI OnControl(DWORD type) {
  return OnConsoleControl(type) ? TRUE : FALSE;
}

// A crash gives the console back before the system ends the process. The thread that crashed
// may hold the lock, so this does not take it.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  GiveBackConsole();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool OnConsoleControl(unsigned long type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakSignalled.store(1);
      if (WindowsTerminal::Parts* parts = active.load(); parts != nullptr) {
        SetEvent(parts->breakEvent);
      }
      return true;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      EndNow(EndedByConsole);
    default:
      return false;
  }
}

std::unique_ptr<WindowsTerminal> WindowsTerminal::Open(std::string& failure) {
  if (!ClaimEdge(failure)) return nullptr;
  WindowsConsoleHandles handles{OpenConsoleFile(L"CONIN$"), OpenConsoleFile(L"CONOUT$")};
  WindowsConsoleState found;
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (handles.input == INVALID_HANDLE_VALUE || handles.output == INVALID_HANDLE_VALUE ||
      !ReadWindowsConsoleState(handles, found) ||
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
  auto parts = std::make_unique<Parts>(
      Parts{handles, found, WindowsConsoleOutput(handles.output, window, cursorSize), breakEvent});
  return std::unique_ptr<WindowsTerminal>(new WindowsTerminal(std::move(parts)));
}

bool WindowsTerminal::TakeOver(std::string& failure) {
  if (takenOver_) {
    failure = "the console is taken over already";
    return false;
  }
  // Marked before the switch: an ending that comes in between gives back a console that may
  // already be in the program's modes, rather than leave it so.
  active.store(parts_.get());
  if (!EnterProgramState(parts_->handles, parts_->found)) {
    failure = Describe("cannot set the console's modes");
    GiveBackConsole();
    return false;
  }
  takenOver_ = true;
  SetConsoleCtrlHandler(OnControl, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  return true;
}

WindowsTerminal::WindowsTerminal(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

// Only a test lets one go (the program's lives to the end): nothing may reach it afterwards.
WindowsTerminal::~WindowsTerminal() {
  AcquireSRWLockExclusive(&consoleLock);
  if (active.load() == parts_.get()) GiveBackConsole();
  ReleaseSRWLockExclusive(&consoleLock);
  if (takenOver_) SetConsoleCtrlHandler(OnControl, FALSE);
  CloseHandle(parts_->breakEvent);
  CloseHandles(parts_->handles);
}

int WindowsTerminal::Width() const {
  return parts_->output.Width();
}

int WindowsTerminal::Height() const {
  return parts_->output.Height();
}

void WindowsTerminal::ReadKeys(KeyQueue& keys) {
  if (breakSignalled.exchange(0) != 0) keys.Push(BreakEvent);
  // Straight into the console's queue, as far as it surely has room. Bounded, so that a
  // console that never stops delivering cannot hold the program in here; what is left keeps
  // the input handle signalled.
  for (int batch = 0; batch < 8; ++batch) {
    DWORD read = 0;
    // A console that has gone away ends the program, as a hang-up does on a terminal.
    if (!TakeWaitingRecords(parts_->handles.input, keys, read)) EndNow(EndedByConsole);
    if (read == 0) break;
  }
}

void WindowsTerminal::WaitForInput() {
  if (breakSignalled.load() != 0) return;
  // The input handle is signalled while any record waits, key-ups and other events included;
  // ReadKeys takes them as far as their keys fit, and this wait comes only once the console's
  // queue is empty, so it wakes only for something new.
  const HANDLE watched[2] = {parts_->handles.input, parts_->breakEvent};
  if (WaitForMultipleObjects(2, watched, FALSE, INFINITE) == WAIT_FAILED) EndNow(EndedByConsole);
}

void WindowsTerminal::Present(const ConsoleScreen& screen) {
  AcquireSRWLockExclusive(&consoleLock);
  parts_->output.Present(screen);
  ReleaseSRWLockExclusive(&consoleLock);
}

void WindowsTerminal::End(int status) {
  AcquireSRWLockExclusive(&consoleLock);
  // Held to the end: a close of the window from now on finds nothing more to do.
  GiveBackConsole();
  std::exit(status);
}

}  // namespace brindlex
