// The harness itself: what the end-to-end tests read back from tmux must be what the pane's
// command did, or their checks prove nothing.

#include "support/pane/tmux_session.h"

#include <gtest/gtest.h>

#include <string>

namespace brindlex::testing {
namespace {

std::vector<std::string> Shell(const std::string& script) {
  return {"sh", "-c", script};
}

TEST(TmuxSessionTest, PaneHasTheRequestedSize) {
  struct Case {
    int width;
    int height;
    std::string shown;
  };
  for (const Case& size : {Case{80, 25, "25 80"}, Case{40, 10, "10 40"}, Case{7, 3, "3 7"}}) {
    PaneOptions options;
    options.width = size.width;
    options.height = size.height;
    TmuxSession session(Shell("stty size; sleep 30"), options);
    EXPECT_TRUE(session.WaitForText(size.shown)) << session.Screen();
    EXPECT_EQ(session.Rows().size(), static_cast<std::size_t>(size.height));
  }
}

// Rows come back as UTF-8 with trailing blanks dropped; the cursor 1-based; the modes as set.
TEST(TmuxSessionTest, ReadsScreenCursorAndModes) {
  TmuxSession session(
      Shell("printf '\\033[2;3H\\342\\226\\222x  \\033[4;6H\\033[?25l\\033[?7l'; sleep 30"));
  ASSERT_TRUE(session.WaitForText("\xE2\x96\x92x"));
  const std::vector<std::string> rows = session.Rows();
  EXPECT_EQ(rows[1], "  \xE2\x96\x92x");
  const PaneModes modes = session.Modes();
  EXPECT_EQ(modes.cursorRow, 4);
  EXPECT_EQ(modes.cursorColumn, 6);
  EXPECT_FALSE(modes.cursorVisible);
  EXPECT_FALSE(modes.autoWrap);
  EXPECT_FALSE(modes.dead);
}

// Colours carry on from row to row; other attributes are told apart from plain cells.
TEST(TmuxSessionTest, ReadsColoursOfCells) {
  TmuxSession session(
      Shell("printf '\\033[0;37;40mab\\r\\nc\\033[1md\\033[0;94;101me\\033[0mf'; sleep 30"));
  ASSERT_TRUE(session.WaitForText("cdef"));
  const std::vector<std::vector<PaneCell>> cells = session.Cells();
  ASSERT_EQ(cells[0].size(), 2u);
  ASSERT_EQ(cells[1].size(), 4u);
  struct Expected {
    int row;
    int column;
    const char* glyph;
    int foreground;
    int background;
    bool plain;
  };
  for (const Expected& cell :
       {Expected{0, 1, "b", 37, 40, true}, Expected{1, 0, "c", 37, 40, true},
        Expected{1, 1, "d", 37, 40, false}, Expected{1, 2, "e", 94, 101, true},
        Expected{1, 3, "f", 39, 49, true}}) {
    const PaneCell& shown = cells[cell.row][cell.column];
    EXPECT_EQ(shown.glyph, cell.glyph);
    EXPECT_EQ(shown.foreground, cell.foreground) << cell.glyph;
    EXPECT_EQ(shown.background, cell.background) << cell.glyph;
    EXPECT_EQ(shown.plain, cell.plain) << cell.glyph;
  }
}

TEST(TmuxSessionTest, KeysArriveAsSent) {
  TmuxSession session(
      Shell("stty raw -echo; echo ready; head -c 6 | od -An -tx1; stty sane; sleep 30"));
  ASSERT_TRUE(session.WaitForText("ready"));
  session.SendBytes("\x1b\x03\x7f");
  session.SendText("-\\;");
  EXPECT_TRUE(session.WaitForText("1b 03 7f 2d 5c 3b")) << session.Screen();
}

TEST(TmuxSessionTest, ReportsExitStatusAndSettings) {
  struct Case {
    std::string script;
    int status;
    bool settingsKept;
  };
  const Case cases[] = {
      {"exit 3", 3, true},
      {"kill -TERM $$", 128 + 15, true},
      {"stty -echo", 0, false},  // a change that the comparison must see
  };
  for (const Case& run : cases) {
    TmuxSession session(Shell(run.script));
    ASSERT_TRUE(session.WaitForExit()) << run.script;
    EXPECT_TRUE(session.Modes().dead);
    EXPECT_EQ(session.ExitStatus(), run.status) << run.script;
    EXPECT_FALSE(session.SettingsBefore().empty());
    EXPECT_EQ(session.SettingsAfter() == session.SettingsBefore(), run.settingsKept) << run.script;
  }
}

// The command is started through exec: the pid recorded is its own, not its shell script's.
TEST(TmuxSessionTest, ProgramPidIsTheCommandItself) {
  TmuxSession session(Shell("echo pid=$$; sleep 30"));
  const int pid = session.ProgramPid();
  EXPECT_TRUE(session.WaitForText("pid=" + std::to_string(pid))) << session.Screen();
  EXPECT_NE(session.PanePid(), pid);
}

TEST(TmuxSessionTest, StandardOutputCanGoToAFile) {
  PaneOptions options;
  options.standardOutputFile = "out";
  TmuxSession session(Shell("echo to-file; echo to-screen >/dev/tty"), options);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ReadFile("out"), "to-file\n");
  EXPECT_NE(session.Screen().find("to-screen"), std::string::npos);
  EXPECT_EQ(session.Screen().find("to-file"), std::string::npos);
}

// The copy of the output exists from the moment it is started and grows as the command writes:
// waiting for it means waiting for what it must hold.
TEST(TmuxSessionTest, RecordedOutputIsWaitedForUntilItHoldsTheText) {
  TmuxSession session(Shell("read go; echo early; sleep 0.3; echo late-text; sleep 30"));
  session.RecordOutput("output");
  session.SendText("\r");
  ASSERT_TRUE(session.WaitForFileHolding("output", "late-text"));
  const std::string output = session.ReadFile("output");
  EXPECT_NE(output.find("early"), std::string::npos) << output;
  EXPECT_NE(output.find("late-text"), std::string::npos) << output;
  EXPECT_FALSE(
      session.WaitForFileHolding("output", "never written", std::chrono::milliseconds(100)));
}

}  // namespace
}  // namespace brindlex::testing
