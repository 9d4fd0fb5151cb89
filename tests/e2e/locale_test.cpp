// How the program draws codes beyond printable ASCII follows the locale's character set: told by
// the locale's name, or, for a name without one, by the locale's own files, which the program
// then loads. Ctrl+A typed into the entry is code 1, whose code page 437 glyph is U+263A.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/pane/dialogue_screens.h"
#include "support/pane/pane_steps.h"
#include "support/pane/run_process.h"
#include "support/pane/tmux_session.h"
#include "support/system/poll_until.h"

namespace brindlex::testing {
namespace {

const std::string Smiley = "\u263A";

// The width prompt's row after Ctrl+A, with the program started under `environment`; the
// program is then ended by the break key.
std::string EntryRowWithCtrlA(const std::vector<std::string>& environment) {
  std::vector<std::string> command = {"env"};
  command.insert(command.end(), environment.begin(), environment.end());
  command.push_back(BRINDLEX_CALC_PATH);
  PaneOptions options;
  options.locale = "";
  TmuxSession session(command, options);
  EXPECT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  session.SendBytes("\x01");
  // Drawn when the cursor stands behind it: prompt, blank, glyph.
  const int column = static_cast<int>(WidthRow.size()) + 3;
  PollUntil(PaneTimeout, [&] { return session.Modes().cursorColumn == column; });
  const std::string row = session.Rows().at(3);
  session.SendBytes("\x1c");
  EXPECT_EQ(EndMismatch(session, 0), "");
  return row;
}

TEST(LocaleTest, TheNameSaysTheCharacterSet) {
  struct Case {
    std::vector<std::string> environment;
    std::string glyph;
  };
  const Case cases[] = {
      {{"LC_ALL=C.UTF-8"}, Smiley},
      {{"LC_ALL=C"}, "?"},
      // LC_CTYPE comes before LANG; an empty LC_ALL counts as not set.
      {{"LC_CTYPE=C", "LANG=C.UTF-8"}, "?"},
      {{"LC_CTYPE=", "LANG=C.utf8"}, Smiley},
      // The name alone decides: this locale need not be installed.
      {{"LANG=xx_XX.UTF-8"}, Smiley},
      // A name without a character set that no locale answers to: the C library's own.
      {{"LANG=xx_XX"}, "?"},
  };
  for (const Case& c : cases) {
    std::string environment;
    for (const std::string& word : c.environment) environment += word + " ";
    EXPECT_EQ(EntryRowWithCtrlA(c.environment), WidthRow + " " + c.glyph) << environment;
  }
}

// A locale named without its character set, made here from the C library's sources.
TEST(LocaleTest, ANameWithoutACharacterSetLoadsTheLocale) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("brindlex-locale-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const ProcessResult made =
      RunProcess({"localedef", "-i", "C", "-f", "UTF-8", (folder / "bare").string()});
  if (made.status != 0) {
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "localedef cannot make a locale here: " << made.errors;
  }
  EXPECT_EQ(EntryRowWithCtrlA({"LANG=bare", "LOCPATH=" + folder.string()}),
            WidthRow + " " + Smiley);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace brindlex::testing
