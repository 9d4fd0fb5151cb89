#include "app/command_output.h"

#include <cstdio>

#include "console/standard_stream.h"

namespace brindlex {
namespace {

// Held until the two streams together reach this much: large enough that the writes cost
// nothing beside the work, small enough that a reader of the results sees them come.
constexpr std::size_t PieceSize = 64 * 1024;

// Through the C library's streams: the C++ ones would cost every start of the program, the
// dialogue's too, the set-up of their locale (some 500 KiB of memory and 0.2 ms in the static
// build). False when the text did not all reach the stream's file.
bool WriteOut(std::FILE* stream, const std::string& text) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
    return false;
  }
  return std::fflush(stream) == 0 && !std::ferror(stream);
}

}  // namespace

CommandOutput::CommandOutput()
    : lineByLine_(IsTerminalStream(stdin) || IsTerminalStream(stdout) || IsTerminalStream(stderr)) {
  // The pieces are made here: a buffer of the C library's under them would only split each
  // piece into two writes.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void CommandOutput::Result(std::string_view text) {
  if (resultsLost_) return;
  results_.append(text);
  FlushWhenFull();
}

void CommandOutput::Message(std::string_view text) {
  messages_.append(text);
  FlushWhenFull();
}

void CommandOutput::Flush() {
  // Line by line, a line's result goes before its messages, as they were made. In pieces the
  // messages go first: a reader of the results that has gone (SIGPIPE) cannot take them along.
  if (lineByLine_) WriteResults();
  // A standard error that cannot be written leaves nowhere to say so.
  WriteOut(stderr, messages_);
  messages_.clear();
  WriteResults();
}

void CommandOutput::WriteResults() {
  if (!resultsLost_ && !WriteOut(stdout, results_)) resultsLost_ = true;
  results_.clear();
}

void CommandOutput::LineDone() {
  if (lineByLine_) Flush();
}

void CommandOutput::FlushWhenFull() {
  if (results_.size() + messages_.size() >= PieceSize) Flush();
}

}  // namespace brindlex
