// The prompted number entry through the scripted terminal: prompt, editing keys, the value.

#include <gtest/gtest.h>

#include <string>

#include "support/doubles/screen_text.h"
#include "support/doubles/scripted_console.h"

namespace brindlex::testing {
namespace {

const std::string Prompt = " Original image width ";

// PromptNumber on keys typed ahead, stored as a Single.
Single Prompted(ScriptedConsole& run, const std::string& keys, const std::string& prompt = Prompt) {
  run.terminal.Type(keys);
  const SingleResult stored = StoreSingle(run.console.PromptNumber(prompt));
  EXPECT_EQ(stored.fault, Fault::None);
  return stored.value;
}

// Row `row` (from 1) of the model.
std::string Row(ScriptedConsole& run, int row) {
  return RowsOf(run.console.Screen())[row - 1];
}

TEST(LineEntry, EnterAtOnceGivesZeroAndEndsTheLine) {
  ScriptedConsole run;
  EXPECT_EQ(Prompted(run, "\r"), 0.0f);
  EXPECT_EQ(Row(run, 1).substr(0, 24), Prompt + "? ");
  EXPECT_EQ(run.console.Screen().cursorRow, 2);
  EXPECT_EQ(run.console.Screen().cursorColumn, 1);
  EXPECT_FALSE(run.console.Screen().cursorVisible);
}

TEST(LineEntry, CursorIsShownOnlyWhileTyping) {
  ScriptedConsole run;
  run.terminal.Type("6");
  run.terminal.TypeLater("40\r");
  run.console.PromptNumber(Prompt);
  // The screen was presented while waiting for the rest of the entry.
  EXPECT_TRUE(run.terminal.Shown().cursorVisible);
  EXPECT_EQ(run.terminal.Shown().cursorColumn, 26);
  EXPECT_FALSE(run.console.Screen().cursorVisible);
}

TEST(LineEntry, TwoNumbersOnOneLineAnswerOnlyOnePrompt) {
  ScriptedConsole run;
  EXPECT_EQ(Prompted(run, "640,480\r"), 640.0f);
  EXPECT_EQ(Prompted(run, "300\r", " Original image height "), 300.0f);
  EXPECT_EQ(Row(run, 1).substr(0, 31), Prompt + "? 640,480");
  EXPECT_EQ(Row(run, 2).substr(0, 28), " Original image height ? 300");
}

TEST(LineEntry, KeepsTheFirst255Characters) {
  ScriptedConsole run;
  run.terminal.Type(std::string(300, '1') + "\r");
  run.console.PromptNumber(Prompt);
  EXPECT_EQ(run.console.EntryLine(), std::string(255, '1'));
  // 24 cells of prompt and 255 digits: rows 1 to 4, ending in column 39 of row 4.
  const std::vector<std::string> rows = RowsOf(run.console.Screen());
  EXPECT_EQ(rows[3].substr(0, 39), std::string(39, '1'));
  EXPECT_EQ(rows[3][39], ' ');
  EXPECT_EQ(run.console.Screen().cursorRow, 5);
}

TEST(LineEntry, BackspaceOnAnEmptyEntryChangesNothing) {
  ScriptedConsole run;
  run.terminal.Type("\x7f\b");
  run.terminal.TypeLater("\r");
  run.console.PromptNumber(Prompt);
  EXPECT_EQ(RowsOf(run.terminal.Shown())[0], PaddedRows({Prompt + "? "})[0]);
  EXPECT_EQ(run.terminal.Shown().cursorColumn, 25);
  EXPECT_EQ(run.terminal.Shown().cursorRow, 1);
}

// An entry that wrapped onto the next row is erased back across the row boundary.
TEST(LineEntry, ErasingCrossesRowBoundaries) {
  struct Case {
    const char* name;
    std::string eraseKeys;
  };
  const Case cases[] = {
      {"backspace", std::string(60, '\x7f')},
      {"left arrow",
       [] {
         std::string keys;
         for (int i = 0; i < 60; ++i) keys += "\x1b[D";
         return keys;
       }()},
      {"esc", "\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole run;
    run.terminal.Type(std::string(60, '7'));  // columns 25..80 of row 1 and 1..4 of row 2
    run.terminal.TypeLater(c.eraseKeys);
    run.terminal.TypeLater("\r");
    run.console.PromptNumber(Prompt);
    const ConsoleScreen& shown = run.terminal.Shown();
    EXPECT_EQ(RowsOf(shown)[0], PaddedRows({Prompt + "? "})[0]);
    EXPECT_EQ(RowsOf(shown)[1], std::string(80, ' '));
    EXPECT_EQ(shown.cursorRow, 1);
    EXPECT_EQ(shown.cursorColumn, 25);
    EXPECT_EQ(run.console.EntryLine(), "");
  }
}

TEST(LineEntry, KeysWithoutACharacterAppendABlankCode) {
  ScriptedConsole run;
  EXPECT_EQ(Prompted(run, "12\x1b[C3\r"), 12.0f);
  EXPECT_EQ(run.console.EntryLine(), std::string("12\0"
                                                 "3",
                                                 4));
  EXPECT_EQ(Row(run, 1).substr(24, 4), "12 3");
}

TEST(LineEntry, ControlCharactersAreAppendedLikeLetters) {
  ScriptedConsole run;
  EXPECT_EQ(Prompted(run, "5\t\x03\n\x1a\r"), 5.0f);
  EXPECT_EQ(run.console.EntryLine(), "5\t\x03\n\x1a");
  EXPECT_EQ(run.console.Screen().At(1, 26).code, '\t');
  EXPECT_EQ(run.console.Screen().At(1, 28).code, '\n');
}

TEST(LineEntry, PromptNearTheRightEdgeWrapsInItsMiddle) {
  ScriptedConsole run(30, 5);
  run.console.PlaceText(std::string(20, '-'));
  EXPECT_EQ(Prompted(run, "7\r"), 7.0f);
  EXPECT_EQ(Row(run, 1), std::string(20, '-') + " Original ");
  EXPECT_EQ(Row(run, 2).substr(0, 16), "image width ? 7 ");
}

TEST(LineEntry, TypeAheadIsTakenInOrderAcrossPrompts) {
  ScriptedConsole run;
  run.terminal.Type("12\r34\r");
  EXPECT_EQ(StoreSingle(run.console.PromptNumber(Prompt)).value, 12.0f);
  EXPECT_EQ(StoreSingle(run.console.PromptNumber(Prompt)).value, 34.0f);
}

// An entry so small that its power of ten cannot be built: the fault waits for the next number
// output; the prompt itself shows nothing of it.
TEST(LineEntry, PowerOfTenOverflowIsRecorded) {
  ScriptedConsole run;
  run.terminal.Type("1E-4933\r");
  run.console.PromptNumber(Prompt);
  EXPECT_EQ(run.console.PendingFault(), 6);
  EXPECT_EQ(run.console.Screen().cursorRow, 2);
}

// The top-left cell is as far back as the cursor goes: the character stays in the line.
TEST(LineEntry, NothingIsErasedBackPastTheTopLeftCell) {
  ScriptedConsole run(10, 2);
  // "ab? " and 17 nines on a 10 by 2 screen: the last nine scrolls the first row away, so the
  // entry's first six nines are off the screen.
  run.terminal.Type(std::string(17, '9'));
  run.terminal.TypeLater(std::string(20, '\x7f'));
  run.terminal.TypeLater("\r");
  run.console.PromptNumber("ab");
  EXPECT_EQ(run.console.EntryLine(), std::string(6, '9'));
  EXPECT_EQ(RowsOf(run.terminal.Shown()), PaddedRows({}, 10, 2));
  EXPECT_EQ(run.terminal.Shown().cursorRow, 1);
  EXPECT_EQ(run.terminal.Shown().cursorColumn, 1);
}

TEST(LineEntry, BreakWhileWaitingEndsAtOnceWithTheLineDropped) {
  ScriptedConsole run;
  run.terminal.Type("12");
  run.terminal.InterruptLater();
  try {
    run.console.PromptNumber(Prompt);
    FAIL() << "the break request did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(RowsOf(run.terminal.Shown())[0].substr(0, 27), Prompt + "? 12 ");
  EXPECT_EQ(run.terminal.Shown().cursorRow, 1) << "the line is not ended";
  EXPECT_EQ(run.terminal.Shown().cursorColumn, 27);
}

}  // namespace
}  // namespace brindlex::testing
