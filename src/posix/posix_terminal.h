#pragma once
// The real terminal: the process's controlling terminal, opened as /dev/tty whatever standard
// input and output are, in raw mode while the program runs and given back exactly as it was
// found at every ending (see terminal_signals.h for the endings by signal). Its bytes go
// through the key decoder here, made for this terminal (its erase character, the Linux
// console's Shift+Tab, the keys its description declares), and the console is handed keys.
// Its life is an edge's (console/terminal_edge.h).

#include <termios.h>

#include <memory>
#include <string>

#include "console/terminal.h"
#include "keys/key_stream.h"
#include "posix/terminal_capabilities.h"
#include "screen/renderer.h"

namespace brindlex {

class PosixTerminal final : public Terminal {
 public:
  // Only Open can make one: the signal handlers serve one terminal, taken over once.
  class OpenKey {
    friend class PosixTerminal;
    explicit OpenKey() = default;
  };

  // Opens the controlling terminal and reads what the program needs of it (its settings, its
  // size, its description), and makes all it will need while it runs; the terminal itself is
  // left as it is. Once per process. Returns nullptr when the process has no terminal, or one
  // larger than the program serves (MaxScreenWidth by MaxScreenHeight), with `failure` saying
  // why in a few words.
  static std::unique_ptr<PosixTerminal> Open(std::string& failure);

  // Takes the terminal over: raw mode begins (with TCSANOW, so that type-ahead survives) and the
  // signal handlers are in place. Once. From here on the descriptor stays open to the end of
  // the process, whatever becomes of the object: the handlers and the exit hook give the
  // terminal back through it. False when that cannot be had, with `failure` saying what
  // failed; the terminal is then as it was.
  bool TakeOver(std::string& failure);

  PosixTerminal(OpenKey, int fd, int width, int height, GlyphSet glyphs, KeyDecoder decoder,
                EraseColour erase);

  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // A terminal that has gone away (end of file, EIO) ends the process as a hang-up does. The
  // break key among the bytes is a break in the order typed; SIGINT one ahead of every key.
  void ReadKeys(KeyQueue& keys) override;
  // Wakes no later than a held partial sequence must be decided, and never else by itself.
  void WaitForInput() override;
  // One write per frame; a repaint of everything after the process was continued or the window
  // changed its size.
  void Present(const ConsoleScreen& screen) override;
  [[noreturn]] void End(int status) override;

 private:
  // Copies up to `capacity` bytes that the terminal has already delivered; never waits.
  // Returns how many, 0 when none is there.
  std::size_t ReadAvailable(char* buffer, std::size_t capacity);
  void Send(const std::string& bytes);
  // The terminal is gone: the process ends by SIGHUP, writing nothing anywhere.
  [[noreturn]] void HangUp();

  int fd_;
  termios found_{};  // the settings found, given back at every ending
  bool takenOver_ = false;
  // Bytes at the head of the input that the terminal took in before raw mode, under the
  // settings it was found with, and whether those turned each Enter (CR) into a line feed.
  std::size_t cookedLeft_ = 0;
  bool cookedEnter_ = false;
  int width_;
  int height_;
  KeyStream keys_;
  Renderer renderer_;
  const std::string enter_;  // EnterSequence, made before the terminal is taken over
  bool entered_ = false;     // enter_ sent (again after every continue)
};

}  // namespace brindlex
