#pragma once
// The lines of the batch form, read as a stream. Of each line only what the entry syntax can
// use is kept: its first two fields, each up to the entry line's capacity (255 characters, the
// longest entry the dialogue takes), and whether it holds more. A line of any length, of blanks
// or of fields, costs no more memory than a short one.

#include <cstdio>
#include <string>

namespace brindlex {

struct BatchLine {
  // The first two fields, as far as they are kept.
  std::string width;
  std::string height;
  // How many fields the line holds, counted as far as 3: "more than two".
  int fields = 0;
  // A field longer than the entry line's capacity: what is kept of it is not the whole field.
  bool overLong = false;
};

// Takes the memory of the two fields, at their longest, once for the whole batch.
BatchLine EmptyBatchLine();

// Reads the next line of `stream` into `line`, up to its line feed, and splits it at blanks
// (space, tab, CR, VT, FF: a line that ends in CR LF reads as one that ends in LF). False at
// the end of the stream with nothing read; a last line without its line feed still counts.
bool ReadBatchLine(std::FILE* stream, BatchLine& line);

}  // namespace brindlex
