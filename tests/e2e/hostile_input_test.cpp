// Bytes no keyboard sends, pasted into the real program: control codes, escape sequences
// whole and cut, strings, invalid UTF-8 and NUL bytes. The pane must show exactly what the
// program's model holds after the same bytes (the calculator run in-process on a scripted
// terminal is the oracle), the program must still answer, and nothing typed may reach the
// terminal as a command: no clearing, no answer-back.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "e2e/e2e_programs.h"
#include "screen/renderer.h"
#include "support/doubles/dialogue_oracle.h"
#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

// Seeded garbage of about `size` bytes, in pieces of every kind a confused or hostile sender
// could produce. `excluded` bytes never occur on their own (Enter, the break key, the answer
// letters), so that the program stays where the test put it; sequences are always ended, so
// that they do not swallow the keys the test types next.
std::string Garbage(std::uint32_t seed, std::size_t size, const std::string& excluded) {
  std::mt19937 engine(seed);
  const auto below = [&](int count) {
    return static_cast<int>(engine() % static_cast<std::uint32_t>(count));
  };
  const auto anyByte = [&] {
    for (;;) {
      const char byte = static_cast<char>(below(256));
      if (byte != '\x1b' && excluded.find(byte) == std::string::npos) return byte;
    }
  };
  static const std::vector<std::string> sequences = {"\x1b[A",
                                                     "\x1b[1;5D",
                                                     "\x1bOP",
                                                     "\x1b[24~",
                                                     "\x1b[200~",
                                                     "\x1b[201~",
                                                     "\x1b[2J",
                                                     "\x1b[c",
                                                     "\x1b[6n",
                                                     "\x1b[?1049h",
                                                     "\x1b[99999999999999999999m",
                                                     "\x1b[[A",
                                                     "\x1b\x1b[B",
                                                     "\x1b]0;title\x07",
                                                     "\x1b]11;?\x1b\\",
                                                     "\x1bP+q544e\x1b\\",
                                                     "\x1b_apc\x07",
                                                     "\x1b[?25l",
                                                     "\x1b(0",
                                                     "\x1b#8",
                                                     "\x1b"
                                                     "c",
                                                     "\x1b[>c",
                                                     "\x1b[57;5u"};
  static const std::vector<std::string> badUtf8 = {
      "\x80", "\xbf", "\xc0\xaf", "\xc3",        "\xe2\x82", "\xed\xa0\x80", "\xf4\x90\x80\x80",
      "\xf5", "\xff", "\xfe",     "\xf0\x9f\x98"};
  static const std::vector<std::string> goodUtf8 = {"\xc3\xa9", "\xe2\x96\x92", "\xe2\x82\xac",
                                                    "\xf0\x9f\x98\x80", "\xc2\xa0"};
  std::string bytes;
  while (bytes.size() < size) {
    switch (below(8)) {
      case 0:  // raw bytes of any value
        for (int count = 1 + below(20); count > 0; --count) bytes.push_back(anyByte());
        break;
      case 1:  // control codes
        for (int count = 1 + below(6); count > 0; --count) {
          const char code = static_cast<char>(below(32));
          if (code != '\x1b' && excluded.find(code) == std::string::npos) bytes.push_back(code);
        }
        break;
      case 2:  // NUL bytes
        bytes.append(static_cast<std::size_t>(1 + below(5)), '\0');
        break;
      case 3:
        bytes += sequences[below(static_cast<int>(sequences.size()))];
        break;
      case 4:  // a sequence cut short, then whatever comes
        bytes += std::string("\x1b[") + std::to_string(below(1000)) + ";";
        bytes.push_back(static_cast<char>('0' + below(10)));
        break;
      case 5:
        bytes += badUtf8[below(static_cast<int>(badUtf8.size()))];
        break;
      case 6:
        bytes += goodUtf8[below(static_cast<int>(goodUtf8.size()))];
        break;
      default:  // ESC and one byte: Alt with a key, or an introducer
        bytes += "\x1b";
        bytes.push_back(static_cast<char>('a' + below(26)));
        break;
    }
  }
  // Ends a string that a stray introducer may have begun.
  return bytes + "\x07";
}

// The garbage typed into the width entry: the pane equals the oracle's screen (at most 255
// codes, one cell each); then Esc empties the entry and the dialogue works as ever.
TEST(HostileInputTest, GarbageIntoTheEntryShowsWhatTheModelHolds) {
  const std::string garbage = Garbage(20240611, 10000, "\r\x1c");
  const OracleRun oracle = RunDialogueOn(garbage);
  ASSERT_FALSE(oracle.ended);
  ASSERT_TRUE(oracle.screen.cursorVisible) << "the garbage must leave the entry open";
  ASSERT_EQ(PaneViewOf(oracle.screen).rows[3].rfind(WidthRow, 0), 0u);

  TmuxSession session({Calculator});
  ASSERT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  session.Paste(garbage);
  ASSERT_EQ(AwaitShown(session, PaneViewOf(oracle.screen)), "");
  // Whatever the oracle holds: never more than 255 codes after the prompt, one cell each.
  const PaneModes modes = session.Modes();
  EXPECT_LE((modes.cursorRow - 4) * 80 + modes.cursorColumn - 25, 255);

  // A lone Esc (nothing follows it for a while) erases the whole entry.
  session.SendBytes("\x1b");
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt()), "");
  session.SendText("640\r480\r");
  EXPECT_EQ(AwaitShown(session, ResultOf640By480()), "");
}

// The garbage typed at the question is passed over: nothing is written, and "n" still ends.
TEST(HostileInputTest, GarbageAtTheQuestionChangesNothing) {
  const std::string garbage = Garbage(7, 10000, "\x1cyYnN");
  const OracleRun oracle = RunDialogueOn("640\r480\r" + garbage);
  ASSERT_FALSE(oracle.ended);
  const ExpectedScreen view = PaneViewOf(oracle.screen);
  const ExpectedScreen question = ResultOf640By480();
  ASSERT_EQ(view.rows, PaneRows(question));
  ASSERT_EQ(view.cursorRow, question.cursorRow);
  ASSERT_EQ(view.cursorColumn, question.cursorColumn);

  TmuxSession session({Calculator});
  ASSERT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  session.SendText("640\r480\r");
  ASSERT_EQ(AwaitShown(session, ResultOf640By480()), "");
  session.Paste(garbage);
  session.SendText("n");
  ASSERT_EQ(EndMismatch(session, 0), "");
  EXPECT_EQ(Mismatch(session, Ended(ResultOf640By480())), "");
}

// Sequences that would make a terminal clear its screen or answer into the input, typed into
// the entry: the program draws a cell for each key, never the sequence, so the screen is not
// cleared and the terminal is never asked anything.
TEST(HostileInputTest, TypedTerminalCommandsNeverReachTheTerminal) {
  struct Request {
    const char* name;
    std::string bytes;
  };
  const std::vector<Request> requests = {{"erase screen", "\x1b[2J"},
                                         {"device attributes", "\x1b[c"},
                                         {"cursor position", "\x1b[6n"},
                                         {"background colour", "\x1b]11;?\x07"},
                                         {"secondary attributes", "\x1b[>c"},
                                         {"full reset",
                                          "\x1b"
                                          "c"},
                                         {"identify", "\x1bZ"},
                                         {"window size", "\x1b[18t"}};
  std::string typed = "1";
  for (const Request& request : requests) typed += request.bytes + "2";

  TmuxSession session({Calculator});
  ASSERT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  session.RecordOutput("output");
  session.SendBytes(typed);
  const ExpectedScreen model = PaneViewOf(RunDialogueOn(typed).screen);
  ASSERT_EQ(model.rows[1], TitleRow);
  ASSERT_EQ(AwaitShown(session, model), "");

  // Ended by the break key, the program sends its leave sequence last; once the copy of its
  // output holds that, the copy is complete.
  session.SendBytes("\x1c");
  ASSERT_TRUE(session.WaitForExit());
  ASSERT_TRUE(session.WaitForFileHolding("output", LeaveSequence()))
      << "the copy of the output never held the leave sequence";
  const std::string output = session.ReadFile("output");
  for (const Request& request : requests) {
    EXPECT_EQ(output.find(request.bytes), std::string::npos) << request.name << " was sent";
  }
}

}  // namespace
}  // namespace brindlex::testing
