#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_output.h"
#include "app/resize_entries.h"

namespace brindlex {
namespace {

constexpr std::string_view ProgramName = "brindlex-calc";

constexpr std::string_view UsageText =
    "Usage: brindlex-calc                the dialogue, on the terminal\n"
    "       brindlex-calc WIDTH HEIGHT   print the size to resize to, for example \"145 434\"\n"
    "       brindlex-calc -              the same for each line \"WIDTH HEIGHT\" of standard "
    "input\n"
    "       brindlex-calc --help | --version\n"
    "WIDTH and HEIGHT are read as the dialogue reads its entries (640, 1.5E3, &H280; the rest\n"
    "of a number is ignored). Status: 0 done, 1 a fault, 2 a command line not understood.\n";

// "brindlex-calc: ", then `where` ("line 3: " or nothing) and `text`, as one line.
void WriteError(CommandOutput& output, std::string_view where, std::string_view text) {
  std::string line(ProgramName);
  line.append(": ").append(where).append(text).append("\n");
  output.Message(line);
}

// One line of `stream` without its line feed; false at the end of the stream with nothing read.
bool ReadLine(std::FILE* stream, std::string& line) {
  line.clear();
  for (int c; (c = std::getc(stream)) != EOF;) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  return !line.empty();
}

// Any argument that starts with "-" and is not a number such as -640 or -.5.
bool LooksLikeOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return !(next == '.' || (next >= '0' && next <= '9'));
}

int Misused(CommandOutput& output, std::string_view why) {
  WriteError(output, "", why);
  output.Message(UsageText);
  return 2;
}

// Works out one resize and writes its result or its fault; `where` ("line 3: ") goes before
// anything written to standard error. True when the entries gave a result.
bool ReportResize(CommandOutput& output, const std::string& width, const std::string& height,
                  std::string_view where) {
  const EntriesResize resize = ResizeEntries(width, height);
  if (resize.fault.fault != Fault::None) {
    WriteError(output, where, FaultText(resize));
    return false;
  }
  output.Result(ResultText(resize) + "\n");
  if (resize.exceedsMaxLines) WriteError(output, where, WarningLineText(resize));
  return true;
}

// The fields of a batch line, split at blanks; a carriage return counts as one, so that lines
// that end in CR LF read the same.
std::vector<std::string> FieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  constexpr std::string_view Blanks = " \t\r\v\f";
  while ((at = line.find_first_not_of(Blanks, at)) != std::string::npos) {
    const std::size_t end = line.find_first_of(Blanks, at);
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// Each line starts afresh: nothing that one line stores reaches the next. Once the results
// cannot be written the rest of the input is left unread: there is nowhere for its results.
int RunBatch(CommandOutput& output) {
  bool failed = false;
  std::string line;
  for (long number = 1; !output.ResultsLost() && ReadLine(stdin, line); ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    const std::vector<std::string> fields = FieldsOf(line);
    if (fields.size() != 2) {
      WriteError(output, where, "needs two fields, WIDTH HEIGHT");
      failed = true;
    } else if (!ReportResize(output, fields[0], fields[1], where)) {
      failed = true;
    }
    output.LineDone();
  }
  if (std::ferror(stdin)) {
    WriteError(output, "", "cannot read standard input");
    failed = true;
  }
  return failed ? 1 : 0;
}

// The results are the point of the run: losing them (a full disk, a closed pipe) is a failure.
int Finished(CommandOutput& output, int status) {
  output.Flush();
  if (output.ResultsLost()) {
    WriteError(output, "", "cannot write the results");
    output.Flush();
    return 1;
  }
  return status;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv) {
  CommandOutput output;
  std::vector<std::string_view> operands;
  bool optionsEnded = false;  // after "--" every argument is an operand
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (!optionsEnded) {
      if (argument == "--") {
        optionsEnded = true;
        continue;
      }
      if (argument == "--help") {
        output.Result(UsageText);
        return Finished(output, 0);
      }
      if (argument == "--version") {
        output.Result(std::string(ProgramName) + " " + BRINDLEX_VERSION + "\n");
        return Finished(output, 0);
      }
      if (LooksLikeOption(argument)) {
        return Finished(output, Misused(output, "unknown option " + std::string(argument)));
      }
    }
    operands.push_back(argument);
  }
  const bool batch = std::find(operands.begin(), operands.end(), "-") != operands.end();
  if (batch && operands.size() == 1) return Finished(output, RunBatch(output));
  if (batch) {
    return Finished(output,
                    Misused(output, "- stands alone: it reads WIDTH HEIGHT from standard input"));
  }
  if (operands.size() != 2) {
    return Finished(output,
                    Misused(output, "needs WIDTH HEIGHT, or - to read them from standard input"));
  }
  const bool done = ReportResize(output, std::string(operands[0]), std::string(operands[1]), "");
  return Finished(output, done ? 0 : 1);
}

}  // namespace brindlex
