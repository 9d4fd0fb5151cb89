#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_lines.h"
#include "app/command_output.h"
#include "app/resize_entries.h"
#include "console/console.h"
#include "console/standard_stream.h"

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

// An entry takes at most the entry line's capacity, in the batch and as an argument alike: a
// longer one is refused rather than cut, as a cut number would be another number.
std::string OverLongText() {
  return "an entry longer than " + std::to_string(EntryCapacity) + " characters";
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

// Each line starts afresh: nothing that one line stores reaches the next. Once the results
// cannot be written the rest of the input is left unread: there is nowhere for its results.
// A line is read as a stream and only as much of it kept as an entry can hold, so a line of
// any length costs the memory of a short one.
int RunBatch(CommandOutput& output) {
  ReadAsBytes(stdin);
  bool failed = false;
  BatchLine line = EmptyBatchLine();
  for (long number = 1; !output.ResultsLost() && ReadBatchLine(stdin, line); ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.fields != 2) {
      WriteError(output, where, "needs two fields, WIDTH HEIGHT");
      failed = true;
    } else if (line.overLong) {
      WriteError(output, where, OverLongText());
      failed = true;
    } else if (!ReportResize(output, line.width, line.height, where)) {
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

// The command line's work, in `output`; a memory failure (std::bad_alloc, or a text that cannot
// grow: std::length_error) comes out as an exception.
int CarryOut(CommandOutput& output, int argc, const char* const* argv) {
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
  if (operands[0].size() > EntryCapacity || operands[1].size() > EntryCapacity) {
    WriteError(output, "", OverLongText());
    return Finished(output, 1);
  }
  const bool done = ReportResize(output, std::string(operands[0]), std::string(operands[1]), "");
  return Finished(output, done ? 0 : 1);
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv) {
  CommandOutput output;
  try {
    return CarryOut(output, argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // What was done before the failure goes out; the line itself is written as it stands, as
  // there may be no memory to put it anywhere first.
  output.Flush();
  std::fputs("brindlex-calc: not enough memory\n", stderr);
  return 1;
}

}  // namespace brindlex
