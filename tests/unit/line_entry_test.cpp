// The prompted number entry through the scripted terminal: prompt, editing keys, the value.

#include "console/line_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "console/output.h"
#include "support/doubles/screen_text.h"
#include "support/doubles/scripted_terminal.h"

namespace brindlex::testing {
namespace {

const std::string Prompt = " Original image width ";

class LineEntry : public ::testing::Test {
 protected:
  void Start(int width = 80, int height = 25) {
    terminal_ = ScriptedTerminal(width, height);
    StartConsoleServices(terminal_);
  }
  void SetUp() override { Start(); }

  // PromptNumber on keys typed ahead, stored as a Single.
  Single Prompted(const std::string& keys, const std::string& prompt = Prompt) {
    terminal_.Type(keys);
    const SingleResult stored = StoreSingle(PromptNumber(prompt));
    EXPECT_EQ(stored.fault, Fault::None);
    return stored.value;
  }
  std::string Row(int row) const { return RowsOf(Screen())[row - 1]; }

  ScriptedTerminal terminal_;
};

TEST_F(LineEntry, EnterAtOnceGivesZeroAndEndsTheLine) {
  EXPECT_EQ(Prompted("\r"), 0.0f);
  EXPECT_EQ(Row(1).substr(0, 24), Prompt + "? ");
  EXPECT_EQ(Screen().cursorRow, 2);
  EXPECT_EQ(Screen().cursorColumn, 1);
  EXPECT_FALSE(Screen().cursorVisible);
}

TEST_F(LineEntry, CursorIsShownOnlyWhileTyping) {
  terminal_.Type("6");
  terminal_.TypeLater("40\r");
  PromptNumber(Prompt);
  // The screen was presented while waiting for the rest of the entry.
  EXPECT_TRUE(terminal_.Shown().cursorVisible);
  EXPECT_EQ(terminal_.Shown().cursorColumn, 26);
  EXPECT_FALSE(Screen().cursorVisible);
}

TEST_F(LineEntry, TwoNumbersOnOneLineAnswerOnlyOnePrompt) {
  EXPECT_EQ(Prompted("640,480\r"), 640.0f);
  EXPECT_EQ(Prompted("300\r", " Original image height "), 300.0f);
  EXPECT_EQ(Row(1).substr(0, 31), Prompt + "? 640,480");
  EXPECT_EQ(Row(2).substr(0, 28), " Original image height ? 300");
}

TEST_F(LineEntry, KeepsTheFirst255Characters) {
  terminal_.Type(std::string(300, '1') + "\r");
  PromptNumber(Prompt);
  EXPECT_EQ(EntryLine(), std::string(255, '1'));
  // 24 cells of prompt and 255 digits: rows 1 to 4, ending in column 39 of row 4.
  const std::vector<std::string> rows = RowsOf(Screen());
  EXPECT_EQ(rows[3].substr(0, 39), std::string(39, '1'));
  EXPECT_EQ(rows[3][39], ' ');
  EXPECT_EQ(Screen().cursorRow, 5);
}

TEST_F(LineEntry, BackspaceOnAnEmptyEntryChangesNothing) {
  terminal_.Type("\x7f\b");
  terminal_.TypeLater("\r");
  PromptNumber(Prompt);
  EXPECT_EQ(RowsOf(terminal_.Shown())[0], PaddedRows({Prompt + "? "})[0]);
  EXPECT_EQ(terminal_.Shown().cursorColumn, 25);
  EXPECT_EQ(terminal_.Shown().cursorRow, 1);
}

// An entry that wrapped onto the next row is erased back across the row boundary.
TEST_F(LineEntry, ErasingCrossesRowBoundaries) {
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
    Start();
    terminal_.Type(std::string(60, '7'));  // columns 25..80 of row 1 and 1..4 of row 2
    terminal_.TypeLater(c.eraseKeys);
    terminal_.TypeLater("\r");
    PromptNumber(Prompt);
    const ConsoleScreen& shown = terminal_.Shown();
    EXPECT_EQ(RowsOf(shown)[0], PaddedRows({Prompt + "? "})[0]);
    EXPECT_EQ(RowsOf(shown)[1], std::string(80, ' '));
    EXPECT_EQ(shown.cursorRow, 1);
    EXPECT_EQ(shown.cursorColumn, 25);
    EXPECT_EQ(EntryLine(), "");
  }
}

TEST_F(LineEntry, KeysWithoutACharacterAppendABlankCode) {
  EXPECT_EQ(Prompted("12\x1b[C3\r"), 12.0f);
  EXPECT_EQ(EntryLine(), std::string("12\0"
                                     "3",
                                     4));
  EXPECT_EQ(Row(1).substr(24, 4), "12 3");
}

TEST_F(LineEntry, ControlCharactersAreAppendedLikeLetters) {
  EXPECT_EQ(Prompted("5\t\x03\n\x1a\r"), 5.0f);
  EXPECT_EQ(EntryLine(), "5\t\x03\n\x1a");
  EXPECT_EQ(Screen().At(1, 26).code, '\t');
  EXPECT_EQ(Screen().At(1, 28).code, '\n');
}

TEST_F(LineEntry, PromptNearTheRightEdgeWrapsInItsMiddle) {
  Start(30, 5);
  PlaceText(Screen(), std::string(20, '-'));
  EXPECT_EQ(Prompted("7\r"), 7.0f);
  EXPECT_EQ(Row(1), std::string(20, '-') + " Original ");
  EXPECT_EQ(Row(2).substr(0, 16), "image width ? 7 ");
}

TEST_F(LineEntry, TypeAheadIsTakenInOrderAcrossPrompts) {
  terminal_.Type("12\r34\r");
  EXPECT_EQ(StoreSingle(PromptNumber(Prompt)).value, 12.0f);
  EXPECT_EQ(StoreSingle(PromptNumber(Prompt)).value, 34.0f);
}

// An entry so small that its power of ten cannot be built: the fault waits for the next number
// output; the prompt itself shows nothing of it.
TEST_F(LineEntry, PowerOfTenOverflowIsRecorded) {
  terminal_.Type("1E-4933\r");
  PromptNumber(Prompt);
  EXPECT_EQ(PendingFault(), 6);
  EXPECT_EQ(Screen().cursorRow, 2);
}

// The top-left cell is as far back as the cursor goes: the character stays in the line.
TEST_F(LineEntry, NothingIsErasedBackPastTheTopLeftCell) {
  Start(10, 2);
  // "ab? " and 17 nines on a 10 by 2 screen: the last nine scrolls the first row away, so the
  // entry's first six nines are off the screen.
  terminal_.Type(std::string(17, '9'));
  terminal_.TypeLater(std::string(20, '\x7f'));
  terminal_.TypeLater("\r");
  PromptNumber("ab");
  EXPECT_EQ(EntryLine(), std::string(6, '9'));
  EXPECT_EQ(RowsOf(terminal_.Shown()), PaddedRows({}, 10, 2));
  EXPECT_EQ(terminal_.Shown().cursorRow, 1);
  EXPECT_EQ(terminal_.Shown().cursorColumn, 1);
}

TEST_F(LineEntry, BreakWhileWaitingEndsAtOnceWithTheLineDropped) {
  terminal_.Type("12");
  terminal_.InterruptLater();
  try {
    PromptNumber(Prompt);
    FAIL() << "the break request did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(RowsOf(terminal_.Shown())[0].substr(0, 27), Prompt + "? 12 ");
  EXPECT_EQ(terminal_.Shown().cursorRow, 1) << "the line is not ended";
  EXPECT_EQ(terminal_.Shown().cursorColumn, 27);
}

}  // namespace
}  // namespace brindlex::testing
