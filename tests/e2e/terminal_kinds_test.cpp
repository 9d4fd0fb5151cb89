// The program in terminals of other kinds than a plain tmux pane: GNU screen and others without
// background-colour erase, and the key dialects of st and of a terminal that only its terminfo
// description makes known.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/e2e_programs.h"
#include "support/pane/compiled_description.h"
#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

// Polls until the pane shows `model` with every cell in the output colour (GNU screen may pass a
// frame on in several writes); returns what still differs when the time is up.
std::string AwaitShownInColour(const TmuxSession& session, const ExpectedScreen& model) {
  return AwaitShown(session, model, PaneTimeout, OutputColours::Explicit, CellsChecked::Every);
}

struct ColourCase {
  const char* name;
  std::vector<std::string> command;
  std::vector<std::string> environment;
  bool gnuScreen = false;  // runs GNU screen, which a new machine may not have
};

void PrintTo(const ColourCase& kind, std::ostream* out) {
  *out << kind.name;
}

// GNU screen in the pane, with no start-up message and its sockets in the session's folder;
// it ends with the pane instead of staying on, detached.
ColourCase InGnuScreen() {
  return {"GnuScreen",
          {"sh", "-c",
           "printf 'startup_message off\\nautodetach off\\n' >\"$0/screenrc\" && "
           "SCREENDIR=\"$0/screens\" exec "
           "screen -c \"$0/screenrc\" \"$1\"",
           "{folder}", Calculator},
          {},
          true};
}

class EveryCellTest : public ::testing::TestWithParam<ColourCase> {};

// The cells the program clears are light grey on black however the terminal erases: the blanks
// before and between texts, the blanks that keys without a character add, the cells that erasing
// keys and Esc blank, and the whole result screen.
TEST_P(EveryCellTest, IsLightGreyOnBlack) {
  if (GetParam().gnuScreen && std::system("screen -v >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU screen is not installed";
  }
  PaneOptions options;
  options.environment = GetParam().environment;
  TmuxSession session(GetParam().command, options);
  ASSERT_EQ(AwaitShownInColour(session, AtWidthPrompt()), "");

  // Typed and erased: 12345, two Backspaces, F1 and a euro sign (a blank each), 6.
  session.SendText("12345");
  session.SendBytes("\x7f\x7f\x1bOP");
  session.SendText(
      "\xe2\x82\xac"
      "6");
  ASSERT_EQ(AwaitShownInColour(session, AtWidthPrompt("123  6")), "");
  // Esc blanks the whole entry.
  session.SendBytes("\x1b");
  ASSERT_EQ(AwaitShownInColour(session, AtWidthPrompt()), "");

  ASSERT_EQ(TypeTheCycle(session), "");
  EXPECT_EQ(AwaitShownInColour(session, ResultOf640By480()), "");
}

INSTANTIATE_TEST_SUITE_P(
    TerminalsWithoutBce, EveryCellTest,
    ::testing::Values(InGnuScreen(),
                      ColourCase{"TmuxDescription", {Calculator}, {"TERM=tmux-256color"}},
                      // No description: taken to lack bce.
                      ColourCase{"UnknownTerminal", {Calculator}, {"TERM=no-such-terminal"}}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// A terminal no table knows, whose keys send sequences of its own. Its description, compiled
// with tic into a TERMINFO folder of the test's own, is all the program learns of it.
constexpr const char* MadeUpDescription =
    "brindlex-made-up|a terminal known only by its description,\n"
    "\tam, bce, cols#80, lines#25,\n"
    "\tkcub1=\\E[97~, kich1=\\E[98z, kf1=\\EO5z, kdch1=\\E[[F,\n";

#if BRINDLEX_HAVE_TERMINFO
constexpr const char* MadeUpEntry = "1 3  4";
#else
// Built without the terminfo library: the built-in tables alone, which drop the sequences.
constexpr const char* MadeUpEntry = "1234";
#endif

// Keys of a terminal's own dialect, typed in the number entry, and the entry they leave.
struct KeysCase {
  const char* name;
  std::vector<std::string> environment;
  const char* description;  // terminfo source compiled for the terminal, or nullptr
  // Typed one after another: a piece that starts with a control byte as bytes, others as text.
  std::vector<std::string> keys;
  std::string entry;
};

void PrintTo(const KeysCase& kind, std::ostream* out) {
  *out << kind.name;
}

void Type(const TmuxSession& session, const std::string& keys) {
  const auto first = static_cast<unsigned char>(keys.front());
  if (first < 0x20 || first == 0x7f) {
    session.SendBytes(keys);
  } else {
    session.SendText(keys);
  }
}

// st sends Insert as "ESC [ 4 h" (its description's kich1) and its other editing keys as
// sequences of the same kind; each adds one blank, like a character with no code page 437 code.
const std::vector<std::string> StInsert = {"ab", "\x1b[4h", "c", "\xe2\x82\xac", "d"};

std::vector<std::string> Then(std::vector<std::string> keys, std::vector<std::string> more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

class DialectKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(DialectKeysTest, AreReadAsTheTerminalMeansThem) {
  const KeysCase& kind = GetParam();
  std::optional<CompiledDescription> description;
  PaneOptions options;
  if (kind.description != nullptr) {
    description.emplace(kind.description);
    options.environment.push_back("TERMINFO=" + description->Folder());
  }
  options.environment.insert(options.environment.end(), kind.environment.begin(),
                             kind.environment.end());
  TmuxSession session({Calculator}, options);
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt()), "");
  for (const std::string& keys : kind.keys) Type(session, keys);
  EXPECT_EQ(AwaitShown(session, AtWidthPrompt(kind.entry)), "");
}

INSTANTIATE_TEST_SUITE_P(
    TerminalDialects, DialectKeysTest,
    ::testing::Values(
        // a b, Insert (a blank), c, a euro sign (a blank), d.
        KeysCase{"StInsert", {"TERM=st-256color"}, nullptr, StInsert, "ab c d"},
        // Then Shift+Insert, Ctrl+Insert, Delete, Shift+Delete, Ctrl+Delete, Shift+Home,
        // Shift+End, Ctrl+End; then Backspace still erases the last of their blanks.
        KeysCase{"StEditingKeys",
                 {"TERM=st-256color"},
                 nullptr,
                 Then(StInsert, {"\x1b[4l\x1b[L\x1b[P\x1b[2K\x1b[M\x1b[2J\x1b[K\x1b[J\x7f", "e"}),
                 "ab c d" + std::string(7, ' ') + "e"},
        // 1 2, Left (which erases the 2), Insert (a blank), 3, F1 and Delete (a blank each), 4.
        KeysCase{"TerminfoOnly",
                 {"TERM=brindlex-made-up"},
                 MadeUpDescription,
                 {"12", "\x1b[97~\x1b[98z", "3", "\x1bO5z\x1b[[F", "4"},
                 MadeUpEntry}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlex::testing
