#include "posix/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/terminal_edge.h"
#include "posix/locale_charset.h"
#include "posix/raw_mode.h"
#include "posix/terminal_signals.h"
#include "screen/screen.h"

namespace brindlex {
namespace {

constexpr int DefaultWidth = 80;
constexpr int DefaultHeight = 25;

struct Size {
  int width;
  int height;
};

// Read once: a later change of the window's size is not followed, only repainted over.
Size SizeOf(int fd) {
  winsize window{};
  if (ioctl(fd, TIOCGWINSZ, &window) != 0) return {DefaultWidth, DefaultHeight};
  return {window.ws_col != 0 ? window.ws_col : DefaultWidth,
          window.ws_row != 0 ? window.ws_row : DefaultHeight};
}

unsigned char EraseOf(const termios& found) {
  const cc_t erase = found.c_cc[VERASE];
  return erase == _POSIX_VDISABLE ? 127 : erase;
}

// The decoder for this terminal: its erase character, and Shift+Tab on the Linux console
// (TERM=linux, read once), which sends the bytes of Alt+Tab elsewhere (ESC TAB).
KeyDecoder DecoderFor(const termios& found, DeclaredKeys declared) {
  const char* term = std::getenv("TERM");
  const bool linuxConsole = term != nullptr && std::string_view(term) == "linux";
  return KeyDecoder(EraseOf(found), linuxConsole, std::move(declared));
}

std::int64_t NowMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// Bytes taken from the terminal for one ReadKeys at most when they give no key, so that a
// terminal that never stops sending what is no key cannot hold the program in there.
constexpr std::size_t MaxBytesPerRead = 64 * 1024;

// The least room in the key queue for which the terminal is read.
constexpr std::size_t ReadBatch = 256;

std::string Describe(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool Gone(short events) {
  return (events & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Bytes waiting in the terminal's input queue. Counted right after raw mode began (at the start,
// or on the first read after a continue), they are the keys typed before it (a key typed in the
// moment between is counted too).
std::size_t QueuedInput(int fd) {
  int queued = 0;
  if (ioctl(fd, FIONREAD, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

}  // namespace

std::unique_ptr<PosixTerminal> PosixTerminal::Open(std::string& failure) {
  if (!ClaimEdge(failure)) return nullptr;
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    failure = Describe("cannot open /dev/tty");
    return nullptr;
  }
  termios found{};
  if (tcgetattr(fd, &found) != 0) {
    failure = Describe("cannot read the settings of /dev/tty");
    close(fd);
    return nullptr;
  }
  const Size size = SizeOf(fd);
  if (std::string refused = ScreenSizeRefusal(size.width, size.height); !refused.empty()) {
    failure = std::move(refused);
    close(fd);
    return nullptr;
  }
  // Made in full before the terminal is taken over, so that nothing fails in raw mode.
  TerminalCapabilities capabilities = ReadCapabilities(fd);
  auto terminal = std::make_unique<PosixTerminal>(
      OpenKey(), fd, size.width, size.height, GlyphsOfLocale(),
      DecoderFor(found, std::move(capabilities.keys)), capabilities.erase);
  terminal->found_ = found;
  return terminal;
}

bool PosixTerminal::TakeOver(std::string& failure) {
  if (takenOver_) {
    failure = "the terminal is taken over already";
    return false;
  }
  if (!TakeOverTerminal(fd_, found_, RawModeOf(found_), LeaveSequence(), &failure)) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  takenOver_ = true;
  // Keys typed before the start went through the shell's mode: with ICRNL each Enter now
  // reads as a line feed, which the line editor would take as Ctrl+J and never end the entry.
  cookedEnter_ = (found_.c_iflag & ICRNL) != 0;
  cookedLeft_ = QueuedInput(fd_);
  return true;
}

PosixTerminal::PosixTerminal(OpenKey, int fd, int width, int height, GlyphSet glyphs,
                             KeyDecoder decoder, EraseColour erase)
    : fd_(fd),
      width_(width),
      height_(height),
      keys_(std::move(decoder)),
      renderer_(width, height, glyphs, erase),
      enter_(EnterSequence()) {}

void PosixTerminal::ReadKeys(KeyQueue& keys) {
  // Out of band: a SIGINT is a break however many keys wait ahead of it.
  if (TakeInterrupt()) keys.Push(BreakEvent);
  keys_.MoveInto(keys);
  // Read in batches, not a key at a time: a queue that a flood keeps nearly full would
  // otherwise cost two system calls per key. An empty queue always has room for a batch.
  const bool batchFits = keys.Room() >= std::min(ReadBatch, keys.Capacity());
  char buffer[KeyStream::MaxFeed];
  for (std::size_t taken = 0; batchFits && taken < MaxBytesPerRead;) {
    const std::size_t wanted = keys_.Wanted(keys);
    if (wanted == 0) break;
    const std::size_t count = ReadAvailable(buffer, wanted);
    if (count == 0) break;
    keys_.Feed(std::string_view(buffer, count), NowMilliseconds());
    keys_.MoveInto(keys);
    taken += count;
  }
  keys_.Expire(NowMilliseconds());
  keys_.MoveInto(keys);
}

std::size_t PosixTerminal::ReadAvailable(char* buffer, std::size_t capacity) {
  if (capacity == 0) return 0;
  // Continued after a stop: what waits now was typed while the shell had the terminal.
  if (TakeResumedInput()) cookedLeft_ = QueuedInput(fd_);
  // The descriptor blocks (its writes must), so a read happens only once poll says it won't wait.
  pollfd terminal{fd_, POLLIN, 0};
  if (poll(&terminal, 1, 0) <= 0) return 0;
  const ssize_t count = read(fd_, buffer, capacity);
  if (count > 0) {
    const std::size_t cooked = std::min(cookedLeft_, static_cast<std::size_t>(count));
    if (cookedEnter_) std::replace(buffer, buffer + cooked, '\n', '\r');
    cookedLeft_ -= cooked;
    return static_cast<std::size_t>(count);
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  HangUp();
}

void PosixTerminal::WaitForInput() {
  if (keys_.HasKeys()) return;
  const int limit = keys_.WaitLimit(NowMilliseconds());
  HoldStopsForWait();
  pollfd watched[3] = {
      {fd_, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}, {StopDescriptor(), POLLIN, 0}};
  const int ready = poll(watched, 3, limit);
  ActOnHeldStops();
  if (ready <= 0) return;  // timed out, or a signal came: the caller looks again
  if (watched[1].revents != 0) DrainWakes();
  if (Gone(watched[0].revents)) HangUp();
}

void PosixTerminal::Present(const ConsoleScreen& screen) {
  // After a continue the shell has had the terminal: its modes and every cell are unknown.
  // After a change of the window's size the terminal has cut, moved or reflowed the cells.
  const bool continued = TakeContinued();
  const bool resized = TakeResized();
  if (continued || resized) renderer_.Invalidate();
  const bool enter = continued || !entered_;
  entered_ = true;
  // In the renderer's own room, taken when the terminal was opened: a frame needs no memory.
  const std::string& bytes =
      renderer_.Frame(screen, enter ? std::string_view(enter_) : std::string_view());
  if (!bytes.empty()) Send(bytes);
}

void PosixTerminal::End(int status) {
  HoldSignals();
  GiveBackTerminal();
  std::exit(status);
}

void PosixTerminal::Send(const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = write(fd_, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) HangUp();
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

void PosixTerminal::HangUp() {
  EndBySignal(SIGHUP);
}

}  // namespace brindlex
