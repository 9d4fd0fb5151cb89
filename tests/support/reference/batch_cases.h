#pragma once
// The batch form's lines and what the program must make of them, written out by hand: one table
// for every build that runs the batch, the native program and the Windows one under wine alike.
// The outputs are those of a POSIX system; a Windows console program ends its written lines
// with CR LF, which its test reads as LF. Standard library only.

#include <ostream>
#include <string>
#include <vector>

namespace brindlex::testing {

struct BatchCase {
  const char* name;   // for the test's name: letters and digits only
  std::string input;  // standard input, byte for byte
  int status;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// A case by its name: its input may be megabytes long.
inline void PrintTo(const BatchCase& c, std::ostream* out) {
  *out << c.name;
}

inline std::string BatchWarningOfLine(int number, const std::string& height = "434") {
  return "brindlex-calc: line " + std::to_string(number) + ": warning: " + height +
         " lines exceed 346, the waterfall runs longer than 13.7 s\n";
}

inline std::string BatchErrorOfLine(int number, const std::string& text) {
  return "brindlex-calc: line " + std::to_string(number) + ": " + text + "\n";
}

inline const std::vector<BatchCase>& BatchCases() {
  const std::string needsTwo = "needs two fields, WIDTH HEIGHT";
  const std::string overLong = "an entry longer than 255 characters";
  // 640 as an entry of exactly 255 characters, and of one more: leading zeros change nothing
  // but the length.
  const std::string longest640 = std::string(252, '0') + "640";
  const std::string tooLong640 = "0" + longest640;
  static const std::vector<BatchCase> cases = {
      // A bad line in the middle reports its error with its number and the run goes on; lines
      // after a faulting one start afresh; the last line may lack its line end.
      {"BadLinesByNumberAndTheRunGoesOn",
       "640 480\n"
       "100 0\n"
       "just-one-field\n"
       "\n"
       "1920\t1080\r\n"
       "1 2 3\n"
       "1E39 1\n"
       "580 346",
       1, "145 434\n145 326\n145 346\n",
       BatchWarningOfLine(1) +
           BatchErrorOfLine(2, "error 11 (division by zero) in the aspect, width / height") +
           BatchErrorOfLine(3, needsTwo) + BatchErrorOfLine(4, needsTwo) +
           BatchErrorOfLine(6, needsTwo) + BatchErrorOfLine(7, "error 6 (overflow) in the width")},
      {"WithoutFailuresEndsWithZero", "1920 1080\n580 346\n", 0, "145 326\n145 346\n", ""},
      // CR LF line ends read as LF ones; a CR counts as a blank wherever it stands.
      {"CarriageReturnLineFeed", "1920 1080\r\n580\r346\r\n\r\n", 1, "145 326\n145 346\n",
       BatchErrorOfLine(3, needsTwo)},
      // A Ctrl+Z byte is a line's content like any other, not the end of the input.
      {"CtrlZIsNoEndOfInput", "640 480\n\x1a\n1920 1080\n", 1, "145 434\n145 326\n",
       BatchWarningOfLine(1) + BatchErrorOfLine(2, needsTwo)},
      // An entry is at most 255 characters, as in the dialogue: one more is its line's error,
      // the width's or the height's, and the run goes on.
      {"EntriesOfAtMost255Characters",
       longest640 + " 480\n" + tooLong640 + " 480\n" + "640 " + tooLong640 + "\n1920 1080\n", 1,
       "145 434\n145 326\n",
       BatchWarningOfLine(1) + BatchErrorOfLine(2, overLong) + BatchErrorOfLine(3, overLong)},
      // A line of any length is read to its end: blanks around the fields, or a field far beyond
      // the bound, or many fields.
      {"LongLinesAreReadToTheirEnd",
       std::string(100'000, ' ') + "1920" + std::string(100'000, '\t') + "1080\n" +
           std::string(100'000, '7') + " 1\n" + "640 480\n",
       1, "145 326\n145 434\n", BatchErrorOfLine(2, overLong) + BatchWarningOfLine(3)},
      {"ManyFieldsAreOneError",
       [] {
         std::string line;
         for (int field = 0; field < 50'000; ++field) line += "1 ";
         return line + "\n1920 1080\n";
       }(),
       1, "145 326\n", BatchErrorOfLine(1, needsTwo)},
  };
  return cases;
}

}  // namespace brindlex::testing
