// The command line for scripts, run as the real program without any terminal: a session of its
// own and standard input from /dev/null, a file or nothing at all. Its results must be the
// dialogue's for the same entries, so one table of entries goes through both.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/e2e_programs.h"
#include "support/doubles/dialogue_oracle.h"
#include "support/pane/run_process.h"
#include "support/reference/batch_cases.h"
#include "support/reference/calculator_screens.h"

namespace brindlex::testing {
namespace {

// The program with these arguments, detached from every terminal.
ProcessResult RunDetached(const std::vector<std::string>& arguments, ProcessOptions options = {}) {
  options.newSession = true;
  std::vector<std::string> command = {Calculator};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProcess(command, options);
}

std::string Usage() {
  static const std::string usage = RunDetached({"--help"}).output;
  return usage;
}

std::string WarningFor(const std::string& height) {
  return "brindlex-calc: warning: " + height +
         " lines exceed 346, the waterfall runs longer than 13.7 s\n";
}
const std::string Warning434 = WarningFor("434");

struct ArgumentCase {
  std::vector<std::string> arguments;
  int status;
  std::string output;
  std::string errors;  // in both, "<usage>" stands for the usage text
};

std::string WithUsage(std::string text) {
  if (const std::size_t at = text.find("<usage>"); at != std::string::npos) {
    text.replace(at, std::string("<usage>").size(), Usage());
  }
  return text;
}

void PrintTo(const ArgumentCase& c, std::ostream* out) {
  *out << "brindlex-calc";
  for (const std::string& argument : c.arguments) *out << " '" << argument << "'";
}

class ArgumentTableTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentTableTest, StatusOutputAndErrors) {
  const ArgumentCase& c = GetParam();
  const ProcessResult result = RunDetached(c.arguments);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.output, WithUsage(c.output));
  EXPECT_EQ(result.errors, WithUsage(c.errors));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ArgumentTableTest,
    ::testing::Values(
        // The entry syntax, the rest of an argument after its number ignored.
        ArgumentCase{{"640", "480"}, 0, "145 434\n", Warning434},
        ArgumentCase{{"1.5E3", "&H280"}, 0, "145 247\n", ""},
        ArgumentCase{{"&H280", "480"}, 0, "145 434\n", Warning434},
        ArgumentCase{{"640px", "480 and more"}, 0, "145 434\n", Warning434},
        ArgumentCase{{"  1920", "1080,5"}, 0, "145 326\n", ""},
        ArgumentCase{{"6D2", "&O1010"}, 0, "145 502\n", WarningFor("502")},
        // Negative numbers are entries, not options; 346 lines give no warning, 347 do.
        ArgumentCase{{"-640", "480"}, 0, "145 -435\n", ""},
        ArgumentCase{{"--", "-640", "480"}, 0, "145 -435\n", ""},
        ArgumentCase{{"-0.5", "480"}, 0, "145 -556800\n", ""},  // the edges of the digits
        ArgumentCase{{"-9", "480"}, 0, "145 -30934\n", ""},
        ArgumentCase{{"-.5", "480"}, 0, "145 -556800\n", ""},
        ArgumentCase{{"-0", "480"},
                     1,
                     "",
                     "brindlex-calc: error 11 (division by zero) in the target height, 145 / "
                     "quarter aspect\n"},
        ArgumentCase{{"580", "346"}, 0, "145 346\n", ""},
        ArgumentCase{{"580", "347"}, 0, "145 347\n", WarningFor("347")},
        ArgumentCase{{"1", "1E6"}, 0, "145 5.8E+8\n", WarningFor("5.8E+8")},
        // Faults: the error number, and the entry or the step that caused it.
        ArgumentCase{{"100", "0"},
                     1,
                     "",
                     "brindlex-calc: error 11 (division by zero) in the aspect, width / height\n"},
        ArgumentCase{{"0", "0"},
                     1,
                     "",
                     "brindlex-calc: error 11 (zero divided by zero) in the aspect, width / "
                     "height\n"},
        ArgumentCase{{"abc", "100"},
                     1,
                     "",
                     "brindlex-calc: error 11 (division by zero) in the target height, 145 / "
                     "quarter aspect\n"},
        ArgumentCase{{"1E39", "0"}, 1, "", "brindlex-calc: error 6 (overflow) in the width\n"},
        ArgumentCase{{"100", "-1E39"}, 1, "", "brindlex-calc: error 6 (overflow) in the height\n"},
        ArgumentCase{{"1E-4933", "1"}, 1, "", "brindlex-calc: error 6 (overflow) in the width\n"},
        // From 1E4932 on a number reads as 2^127, a Single: no fault; just below, it overflows.
        ArgumentCase{{"1E4931", "1"}, 1, "", "brindlex-calc: error 6 (overflow) in the width\n"},
        ArgumentCase{{"1E4932", "1"}, 0, "145 0\n", ""},
        ArgumentCase{{"1e9999", "1"}, 0, "145 0\n", ""},
        ArgumentCase{{"-1E99999", "1"}, 0, "145 -1\n", ""},
        ArgumentCase{{"1", "1E9999"},
                     1,
                     "",
                     "brindlex-calc: error 6 (overflow) in the target height, 145 / quarter "
                     "aspect\n"},
        ArgumentCase{{"1E38", "0.1"},
                     1,
                     "",
                     "brindlex-calc: error 6 (overflow) in the aspect, width / height\n"},
        ArgumentCase{{"1", "1E37"},
                     1,
                     "",
                     "brindlex-calc: error 6 (overflow) in the target height, 145 / quarter "
                     "aspect\n"},
        // An entry is at most 255 characters, as in the dialogue.
        ArgumentCase{{std::string(252, '0') + "640", "480"}, 0, "145 434\n", Warning434},
        ArgumentCase{{"640", std::string(253, '0') + "480"},
                     1,
                     "",
                     "brindlex-calc: an entry longer than 255 characters\n"},
        // Help and version go to standard output; a command line not understood gets the
        // usage on standard error and status 2.
        ArgumentCase{{"--version"}, 0, "brindlex-calc 1.0.0\n", ""},
        ArgumentCase{{"640", "--help"}, 0, "<usage>", ""},
        ArgumentCase{{"640"},
                     2,
                     "",
                     "brindlex-calc: needs WIDTH HEIGHT, or - to read them from standard "
                     "input\n<usage>"},
        ArgumentCase{{"640", "480", "1"},
                     2,
                     "",
                     "brindlex-calc: needs WIDTH HEIGHT, or - to read them from standard "
                     "input\n<usage>"},
        ArgumentCase{{"-", "640"},
                     2,
                     "",
                     "brindlex-calc: - stands alone: it reads WIDTH HEIGHT from standard "
                     "input\n<usage>"},
        ArgumentCase{{"-x", "480"}, 2, "", "brindlex-calc: unknown option -x\n<usage>"},
        ArgumentCase{{"--width=640"}, 2, "", "brindlex-calc: unknown option --width=640\n<usage>"},
        // Standard input from /dev/null: no lines, nothing to do.
        ArgumentCase{{"-"}, 0, "", ""}));

TEST(CommandLineTest, HelpIsTheUsageAndNamesEveryForm) {
  const ProcessResult help = RunDetached({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.errors, "");
  for (const char* form : {"brindlex-calc WIDTH HEIGHT", "brindlex-calc -", "--version"}) {
    EXPECT_NE(help.output.find(form), std::string::npos) << form << " missing from\n"
                                                         << help.output;
  }
}

// Lines of WIDTH HEIGHT, the table that the Windows program's batch goes through as well.
class BatchTableTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchTableTest, StatusOutputAndErrors) {
  const BatchCase& c = GetParam();
  ProcessOptions options;
  options.input = c.input;
  const ProcessResult result = RunDetached({"-"}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.output, c.output);
  EXPECT_EQ(result.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchTableTest, ::testing::ValuesIn(BatchCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The program under a limit on its address space (ulimit -v, in KiB).
ProcessResult RunUnderLimit(long limitKiB, const std::vector<std::string>& arguments,
                            ProcessOptions options = {}) {
  options.newSession = true;
  std::vector<std::string> command = {
      "sh", "-c", "ulimit -v " + std::to_string(limitKiB) + " && exec \"$0\" \"$@\"", Calculator};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProcess(command, options);
}

// The lowest limit at which the program starts and answers --version, found by halving; below
// it the system's loader or the language's run-time fails before the program's own code runs.
long LowestLimitToStart() {
  const auto starts = [](long limitKiB) {
    const ProcessResult result = RunUnderLimit(limitKiB, {"--version"});
    return result.status == 0 && result.output == "brindlex-calc 1.0.0\n";
  };
  long fails = 256;
  long works = 1L << 20;
  if (starts(fails) || !starts(works)) return -1;
  while (works - fails > 4) {
    const long middle = (fails + works) / 2;
    (starts(middle) ? works : fails) = middle;
  }
  return works;
}

// The end of a long text, for a failure's message.
std::string TailOf(const std::string& text) {
  return text.substr(text.size() > 300 ? text.size() - 300 : 0);
}

// True when `part` is `whole` cut after one of its lines.
bool IsLinesOf(const std::string& part, const std::string& whole) {
  return whole.starts_with(part) && (part.empty() || part.back() == '\n');
}

// From the lowest limit at which it starts up to 2 MiB above, in steps of 16 KiB: the batch
// either does all its lines or, where its memory runs out, ends with what it had done, one line
// that says so and status 1; never with an abort. Its work (ten thousand lines that each give a
// warning, and a megabyte line) grows the held output, so in some of the steps it does run out.
TEST(CommandLineTest, OutOfMemoryIsOneLineAndStatusOne) {
#ifdef BRINDLEX_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime reserves far more address space than any limit here";
#endif
  const long lowest = LowestLimitToStart();
  ASSERT_GT(lowest, 0) << "no limit found at which the program starts";
  constexpr int Lines = 10'000;
  ProcessOptions options;
  options.input = "";
  std::string output;
  std::string errors;
  for (int number = 1; number <= Lines + 1; ++number) {
    options.input->append(number <= Lines ? "640 480\n"
                                          : "640" + std::string(1 << 20, ' ') + "480\n");
    output += "145 434\n";
    errors += "brindlex-calc: line " + std::to_string(number) +
              ": warning: 434 lines exceed 346, the waterfall runs longer than 13.7 s\n";
  }
  const std::string outOfMemory = "brindlex-calc: not enough memory\n";
  int ranOut = 0;
  for (long limit = lowest + 16; limit <= lowest + 2048; limit += 16) {
    const ProcessResult result = RunUnderLimit(limit, {"-"}, options);
    const std::string where = "ulimit -v " + std::to_string(limit) + " (" +
                              std::to_string(limit - lowest) + " KiB above the start): ";
    ASSERT_FALSE(result.timedOut) << where;
    if (result.status == 0) {
      EXPECT_TRUE(result.output == output && result.errors == errors) << where << "wrong output";
      continue;
    }
    ASSERT_EQ(result.status, 1) << where << TailOf(result.errors);
    ++ranOut;
    ASSERT_TRUE(result.errors.ends_with(outOfMemory)) << where << TailOf(result.errors);
    EXPECT_TRUE(
        IsLinesOf(result.errors.substr(0, result.errors.size() - outOfMemory.size()), errors))
        << where << "the lines done before are not whole";
    EXPECT_TRUE(IsLinesOf(result.output, output))
        << where << "the results done before are not whole";
  }
  EXPECT_GT(ranOut, 0) << "the memory never ran out: the limits no longer reach the failure";
}

// No standard input at all, and no TERM: the arguments still work; the batch says it cannot
// read.
TEST(CommandLineTest, WithoutStandardInputOrTerm) {
  ProcessOptions options;
  options.inputClosed = true;
  options.environment = {"TERM"};
  const ProcessResult direct = RunDetached({"640", "480"}, options);
  EXPECT_EQ(direct.status, 0);
  EXPECT_EQ(direct.output, "145 434\n");
  EXPECT_EQ(direct.errors, Warning434);

  const ProcessResult batch = RunDetached({"-"}, options);
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.output, "");
  EXPECT_EQ(batch.errors, "brindlex-calc: cannot read standard input\n");
}

// What the dialogue shows for the same entries typed into its first cycle, in the command
// line's terms: the result ("145 434"), the error number of its report, and the warning.
struct DialogueOutcome {
  std::string result;
  int errorNumber = 0;
  bool warning = false;
};

std::string TrimmedBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

DialogueOutcome DialogueFor(const std::string& width, const std::string& height) {
  const OracleRun run = RunDialogueOn(width + "\r" + height + "\r");
  const std::vector<std::string> rows = PaneViewOf(run.screen).rows;
  const std::string resultStart{ResultStart};
  const std::string heightStart = ", height";
  DialogueOutcome outcome;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const std::string& row = rows[index];
    if (row == VisibleText(WarningText)) outcome.warning = true;
    if (row.rfind(resultStart, 0) != 0) continue;
    const std::size_t comma = row.find(heightStart);
    if (comma == std::string::npos) {
      // The report stands on the next row: "Error 11 at pgm-ctr: 460".
      if (index + 1 < rows.size()) {
        outcome.errorNumber = std::stoi(rows[index + 1].substr(std::string("Error ").size()));
      }
      break;
    }
    outcome.result = TrimmedBlanks(row.substr(resultStart.size(), comma - resultStart.size())) +
                     " " + TrimmedBlanks(row.substr(comma + heightStart.size()));
    break;
  }
  return outcome;
}

// The entries typed into the dialogue and given to the command line, both ways.
const std::vector<std::pair<std::string, std::string>> EntryTable = {
    {"640", "480"},  {"1920", "1080"}, {"1.5E3", "&H280"}, {"&H280", "480"},   {"640px", "480x"},
    {"580", "346"},  {"580", "347"},   {"5", "3"},         {"500", "500"},     {"720", "576"},
    {"480", "640"},  {"5800", "1"},    {"580", "1"},       {"-640", "480"},    {"640", "-480"},
    {"1", "1E6"},    {"3", "1E30"},    {".001", "1"},      {"&B101", "&HFF%"}, {"100", "0"},
    {"0", "100"},    {"0", "0"},       {"abc", ""},        {"1E39", "480"},    {"1E39", "0"},
    {"1E38", "0.1"}, {"1", "1E37"},    {"1E-4933", "1"},   {"1E-40", "1"},     {"1E30", "1E-30"},
    {"1E4931", "1"}, {"1E4932", "1"},  {"1E9999", "1"},    {"1", "1E9999"},
};

// One entry pair, the dialogue's outcome against the command line's. A batch has one status for
// all its lines, checked once by its caller: then `status` is nothing.
void ExpectSameAsDialogue(const std::string& width, const std::string& height,
                          const DialogueOutcome& dialogue, std::optional<int> status,
                          const std::string& output, const std::string& errors,
                          const std::string& where) {
  const std::string entries = where + "entries '" + width + "' and '" + height + "'";
  if (dialogue.errorNumber != 0) {
    if (status) {
      EXPECT_EQ(*status, 1) << entries;
    }
    EXPECT_EQ(output, "") << entries;
    EXPECT_NE(errors.find(": error " + std::to_string(dialogue.errorNumber) + " ("),
              std::string::npos)
        << entries << ": the dialogue reports error " << dialogue.errorNumber << ", not " << errors;
    return;
  }
  ASSERT_FALSE(dialogue.result.empty()) << entries << ": no result row in the dialogue";
  if (status) {
    EXPECT_EQ(*status, 0) << entries;
  }
  EXPECT_EQ(output, dialogue.result + "\n") << entries;
  EXPECT_EQ(errors.find("warning") != std::string::npos, dialogue.warning)
      << entries << ": " << errors;
}

TEST(CommandLineTest, ArgumentsGiveTheDialoguesResults) {
  for (const auto& [width, height] : EntryTable) {
    const ProcessResult result = RunDetached({"--", width, height});
    ExpectSameAsDialogue(width, height, DialogueFor(width, height), result.status, result.output,
                         result.errors, "");
  }
}

// The whole table as one batch, each line on its own: line N's output and errors are those of
// the dialogue for entry pair N.
TEST(CommandLineTest, BatchGivesTheDialoguesResults) {
  ProcessOptions options;
  options.input = "";
  for (const auto& [width, height] : EntryTable) {
    // An empty entry has no field of its own in a line; "," reads as zero just the same.
    options.input->append((width.empty() ? "," : width) + " " + (height.empty() ? "," : height) +
                          "\n");
  }
  const ProcessResult batch = RunDetached({"-"}, options);
  ASSERT_FALSE(batch.timedOut);

  std::vector<std::string> outputs;
  for (std::size_t at = 0, end; (end = batch.output.find('\n', at)) != std::string::npos;
       at = end + 1) {
    outputs.push_back(batch.output.substr(at, end - at + 1));
  }
  std::size_t nextOutput = 0;
  bool anyFault = false;
  for (std::size_t index = 0; index < EntryTable.size(); ++index) {
    const auto& [width, height] = EntryTable[index];
    const DialogueOutcome dialogue = DialogueFor(width, height);
    const std::string prefix = "brindlex-calc: line " + std::to_string(index + 1) + ": ";
    std::string errors;
    for (std::size_t at = batch.errors.find(prefix); at != std::string::npos;
         at = batch.errors.find(prefix, at + 1)) {
      errors += batch.errors.substr(at, batch.errors.find('\n', at) - at + 1);
    }
    std::string output;
    if (dialogue.errorNumber == 0 && nextOutput < outputs.size()) output = outputs[nextOutput++];
    anyFault = anyFault || dialogue.errorNumber != 0;
    ExpectSameAsDialogue(width, height, dialogue, std::nullopt, output, errors,
                         "batch line " + std::to_string(index + 1) + ", ");
  }
  EXPECT_EQ(nextOutput, outputs.size()) << "more result lines than good entries";
  EXPECT_EQ(batch.status, anyFault ? 1 : 0);
}

}  // namespace
}  // namespace brindlex::testing
