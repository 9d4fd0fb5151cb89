#pragma once
// A terminal for in-process tests: keys come from a script of bytes, decoded here as the POSIX
// edge decodes its terminal's (on a clock of the script's own), the screen the program
// presents is kept for the test to read, and the end of the program is caught as an exception.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "keys/key_stream.h"

namespace brindlex::testing {

// Thrown by End: the program ended with this status.
struct ProgramEnded {
  int status;
};

// Thrown when the program waits for input that the script will never deliver.
struct ScriptExhausted {};

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(int width = 80, int height = 25) : width_(width), height_(height) {}

  // Bytes the terminal has already delivered (type-ahead). They wait here, as in a terminal's
  // own buffer, until the console's queue has room for them.
  void Type(std::string_view bytes) { available_.append(bytes); }

  // Bytes that arrive only once the program waits for input and nothing is held: each such
  // wait delivers the next chunk. A wait while a partial sequence is held lets its time pass.
  void TypeLater(std::string bytes) { later_.push_back(std::move(bytes)); }

  // A break request signalled now (SIGINT), and one that arrives during the next wait.
  void Interrupt() { interrupted_ = true; }
  void InterruptLater() {
    later_.push_back(std::string());
    interruptAt_.push_back(later_.size());
  }

  // The script's clock moves on by `milliseconds`, with nothing typed.
  void Advance(int milliseconds) { now_ += milliseconds; }

  // Bytes typed and not yet taken by the console.
  std::size_t Unread() const { return available_.size() - read_; }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Takes no more bytes than the queue has room for, as the POSIX edge does.
  void ReadKeys(KeyQueue& keys) override;
  // A wait that a held partial sequence limits lets its time pass.
  void WaitForInput() override;
  void Present(const ConsoleScreen& screen) override;
  [[noreturn]] void End(int status) override;

  // What the program last presented, and the screen at its end.
  const ConsoleScreen& Shown() const { return shown_; }
  int Waits() const { return waits_; }
  bool Ended() const { return ended_; }

 private:
  int width_;
  int height_;
  std::string available_;
  std::size_t read_ = 0;  // of available_, taken
  bool interrupted_ = false;
  KeyStream keys_;
  std::deque<std::string> later_;
  std::vector<std::size_t> interruptAt_;  // 1-based chunk numbers that come with a SIGINT
  std::size_t delivered_ = 0;
  std::int64_t now_ = 0;
  ConsoleScreen shown_;
  int waits_ = 0;
  bool ended_ = false;
};

}  // namespace brindlex::testing
