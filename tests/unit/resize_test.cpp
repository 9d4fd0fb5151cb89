// The resize computation: where values are reduced to Single precision decides the height,
// and a faulting step stores nothing while the later steps run on the values then held.

#include "dialogue/resize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "numeric/bit_copy.h"
#include "support/doubles/scripted_console.h"

namespace brindlex {
namespace {

Single S(std::uint32_t bits) {
  return BitCopy<Single>(bits);
}
std::uint32_t Bits(Single x) {
  return BitCopy<std::uint32_t>(x);
}

// The six values; compared bit for bit, so that -0 and +0 differ.
struct Held {
  Single originalWidth, originalHeight, aspect, quarterAspect, targetWidth, targetHeight;
};

// The values the cycles of a test share, as the dialogue's are shared by its cycles.
ResizeValues values;

Held Now() {
  return {values.originalWidth, values.originalHeight, values.aspect,
          values.quarterAspect, values.targetWidth,    values.targetHeight};
}

void ExpectHeld(const Held& expected, const std::string& where) {
  const Held now = Now();
  const auto expect = [&](const char* name, Single want, Single got) {
    EXPECT_EQ(Bits(got), Bits(want)) << where << ": " << name << " is " << got << ", not " << want;
  };
  expect("originalWidth", expected.originalWidth, now.originalWidth);
  expect("originalHeight", expected.originalHeight, now.originalHeight);
  expect("aspect", expected.aspect, now.aspect);
  expect("quarterAspect", expected.quarterAspect, now.quarterAspect);
  expect("targetWidth", expected.targetWidth, now.targetWidth);
  expect("targetHeight", expected.targetHeight, now.targetHeight);
}

// An entry as the dialogue hands it over: the value of the typed number, not yet a Single.
Extended Entry(Single value) {
  return Extended::FromSingle(value);
}

// An entry beyond every Single (about 1E39).
Extended BeyondSingle() {
  return Multiply(Entry(1e38f), Extended::FromInt(10)).value;
}

class Resize : public ::testing::Test {
 protected:
  // A fresh console holds no fault.
  void SetUp() override {
    run_.emplace();
    values = ResizeValues{};
  }

  // One cycle as the dialogue runs it: each step's fault recorded for the report.
  void RunCycle(Extended width, Extended height) {
    Console& console = run_->console;
    console.RecordFault(StoreEntry(values.originalWidth, width));
    console.RecordFault(StoreEntry(values.originalHeight, height));
    console.RecordFault(ComputeResize(values).fault);
  }
  int PendingFault() const { return run_->console.PendingFault(); }

  std::optional<testing::ScriptedConsole> run_;
};

TEST_F(Resize, WorkedExamples) {
  struct Case {
    Single width, height;
    std::uint32_t aspect, quarterAspect;
    Single targetHeight;
    bool warning;
  };
  const Case cases[] = {
      {640, 480, 0x3FAAAAAB, 0x3EAAAAAB, 434, true},  // not 435: floored before it is a Single
      {1920, 1080, 0x3FE38E39, 0x3EE38E39, 326, false},
      {580, 346, 0x3FD69104, 0x3ED69104, 346, false},  // exactly the limit: no warning
      {580, 347, 0x3FD5F2B8, 0x3ED5F2B8, 347, true},
      {5, 3, 0x3FD55555, 0x3ED55555, 348, true},
      {500, 500, 0x3F800000, 0x3E800000, 580, true},  // integer quotients are not lowered
      {720, 576, 0x3FA00000, 0x3EA00000, 464, true},
      {480, 640, 0x3F400000, 0x3E400000, 773, true},
      {580, 1, 0x44110000, 0x43110000, 1, false},
      {5800, 1, 0x45B54000, 0x44B54000, 0, false},
      {-640, 480, 0xBFAAAAAB, 0xBEAAAAAB, -435, false},  // toward negative infinity
      {640, -480, 0xBFAAAAAB, 0xBEAAAAAB, -435, false},
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.width) + " by " + std::to_string(c.height);
    RunCycle(Entry(c.width), Entry(c.height));
    ExpectHeld({c.width, c.height, S(c.aspect), S(c.quarterAspect), 145, c.targetHeight}, where);
    EXPECT_EQ(ExceedsMaxLines(values), c.warning) << where;
    EXPECT_EQ(PendingFault(), 0) << where;
  }
}

// Each fault row, once in a first cycle (every value still zero) and once after a cycle of 640
// by 480: what each value holds afterwards and which error number waits for the report.
TEST_F(Resize, FaultsStoreNothingAndLaterStepsRunOnHeldValues) {
  const Single tiny = S(0x00000001);  // 2^-149: its quarter is stored as zero
  struct Case {
    const char* name;
    Extended width, height;
    int errorNumber;
    Held first;  // after the fault in the first cycle
    Held later;  // after the fault in a cycle that follows 640 by 480
  };
  const Case cases[] = {
      {"height zero: step 1 divides by zero; step 4 faults too on the zero aspect",
       Entry(100),
       Entry(0),
       DivisionByZeroError,
       {100, 0, 0, 0, 145, 0},
       {100, 0, S(0x3FAAAAAB), S(0x3EAAAAAB), 145, 434}},
      {"zero by zero: the invalid division",
       Entry(0),
       Entry(0),
       DivisionByZeroError,
       {0, 0, 0, 0, 145, 0},
       {0, 0, S(0x3FAAAAAB), S(0x3EAAAAAB), 145, 434}},
      {"width zero: aspect and its quarter become zero, step 4 divides by zero",
       Entry(0),
       Entry(100),
       DivisionByZeroError,
       {0, 100, 0, 0, 145, 0},
       {0, 100, 0, 0, 145, 434}},
      {"a quarter aspect that is stored as zero",
       Entry(tiny),
       Entry(1),
       DivisionByZeroError,
       {tiny, 1, tiny, 0, 145, 0},
       {tiny, 1, tiny, 0, 145, 434}},
      {"1E30 by 1E-30: the ratio overflows on storing",
       Entry(1e30f),
       Entry(1e-30f),
       OverflowError,
       {1e30f, 1e-30f, 0, 0, 145, 0},
       {1e30f, 1e-30f, S(0x3FAAAAAB), S(0x3EAAAAAB), 145, 434}},
      {"1E38 by 0.1: the ratio overflows on storing",
       Entry(1e38f),
       Entry(S(0x3DCCCCCD)),
       OverflowError,
       {1e38f, S(0x3DCCCCCD), 0, 0, 145, 0},
       {1e38f, S(0x3DCCCCCD), S(0x3FAAAAAB), S(0x3EAAAAAB), 145, 434}},
      {"1 by 1E37: the height overflows on storing",
       Entry(1),
       Entry(1e37f),
       OverflowError,
       {1, 1e37f, S(0x02081CEA), S(0x01081CEA), 145, 0},
       {1, 1e37f, S(0x02081CEA), S(0x01081CEA), 145, 434}},
      {"width beyond a Single: not stored, the earlier width is used",
       BeyondSingle(),
       Entry(480),
       OverflowError,
       {0, 480, 0, 0, 145, 0},
       {640, 480, S(0x3FAAAAAB), S(0x3EAAAAAB), 145, 434}},
      {"width beyond a Single, height zero: the first fault is the one kept",
       BeyondSingle(),
       Entry(0),
       OverflowError,
       {0, 0, 0, 0, 145, 0},
       {640, 0, S(0x3FAAAAAB), S(0x3EAAAAAB), 145, 434}},
  };
  for (const Case& c : cases) {
    SetUp();
    RunCycle(c.width, c.height);
    ExpectHeld(c.first, std::string("first cycle, ") + c.name);
    EXPECT_EQ(PendingFault(), c.errorNumber) << "first cycle, " << c.name;
    EXPECT_FALSE(ExceedsMaxLines(values)) << "first cycle, " << c.name;

    SetUp();
    RunCycle(Entry(640), Entry(480));
    ASSERT_EQ(PendingFault(), 0);
    RunCycle(c.width, c.height);
    ExpectHeld(c.later, std::string("after 640 by 480, ") + c.name);
    EXPECT_EQ(PendingFault(), c.errorNumber) << "after 640 by 480, " << c.name;
    // The warning follows the height the earlier cycle left.
    EXPECT_TRUE(ExceedsMaxLines(values)) << "after 640 by 480, " << c.name;
  }
}

// A recorded fault stays the one reported: a successful cycle does not clear it, and a later
// fault of another kind does not replace it.
TEST_F(Resize, FirstRecordedFaultStays) {
  RunCycle(Entry(100), Entry(0));
  RunCycle(Entry(640), Entry(480));
  RunCycle(Entry(1), Entry(1e37f));
  EXPECT_EQ(PendingFault(), DivisionByZeroError);
  EXPECT_EQ(values.targetHeight, 434.0f);
}

// The entry store: exact up to 16777216, nearest Single beyond it; overflow leaves the value.
TEST_F(Resize, StoreEntry) {
  Single value = 7;
  EXPECT_EQ(StoreEntry(value, Extended::FromInt(16777217)), Fault::None);
  EXPECT_EQ(value, 16777216.0f);
  EXPECT_EQ(StoreEntry(value, Extended::FromInt(-16777216)), Fault::None);
  EXPECT_EQ(value, -16777216.0f);
  EXPECT_EQ(StoreEntry(value, BeyondSingle()), Fault::Overflow);
  EXPECT_EQ(value, -16777216.0f);
}

// The computation reports the first faulting step of its pass to its caller and records
// nothing itself: the command line computes without a console session to write into.
TEST_F(Resize, TheFirstFaultingStepIsReportedAndNothingIsRecorded) {
  const Single tiny = S(0x00000001);
  struct Case {
    Single width, height;
    Fault fault;
    ResizeStep step;
  };
  const Case cases[] = {
      {640, 480, Fault::None, ResizeStep::Aspect},
      {100, 0, Fault::DivisionByZero, ResizeStep::Aspect},  // step 4 faults as well
      {0, 0, Fault::InvalidDivision, ResizeStep::Aspect},
      {0, 100, Fault::DivisionByZero, ResizeStep::TargetHeight},
      {tiny, 1, Fault::DivisionByZero, ResizeStep::TargetHeight},
      {1e30f, 1e-30f, Fault::Overflow, ResizeStep::Aspect},
      {1, 1e37f, Fault::Overflow, ResizeStep::TargetHeight},
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.width) + " by " + std::to_string(c.height);
    ResizeValues fresh;
    fresh.originalWidth = c.width;
    fresh.originalHeight = c.height;
    const ResizeFault first = ComputeResize(fresh);
    EXPECT_EQ(first.fault, c.fault) << where;
    if (c.fault != Fault::None) {
      EXPECT_EQ(first.step, c.step) << where;
    }
  }
  Single value = 0;
  EXPECT_EQ(StoreEntry(value, BeyondSingle()), Fault::Overflow);
  EXPECT_EQ(PendingFault(), 0);
}

// The warning is due for heights above 346 only, compared exactly.
TEST_F(Resize, ExceedsMaxLinesComparesExactly) {
  const struct {
    Single height;
    bool exceeds;
  } cases[] = {
      {346, false},           {347, true}, {S(0x43AD0001), true},  // the Single just above 346
      {S(0x43ACFFFF), false}, {0, false},  {-435, false},         {S(0x7F7FFFFF), true},
  };
  for (const auto& c : cases) {
    values.targetHeight = c.height;
    EXPECT_EQ(ExceedsMaxLines(values), c.exceeds) << c.height;
  }
}

}  // namespace
}  // namespace brindlex
