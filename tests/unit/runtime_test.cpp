// Checked arrays, checked arithmetic and the entry wrapper.
#include <gtest/gtest.h>

#include <palvento/Palvento.h>
#include <palvento/core/messagebox.h>
#include "support/message_boxes.h"

using namespace Palvento;

// The bounds are inclusive, so a[1] and a[100] are valid while 0 and 101 throw RangeCheckError;
// being static, the array starts zeroed.
TEST(CheckedArray, AcceptsItsBoundsAndStopsOutside) {
  static CheckedArray<int, 1, 100> a;  // zero at start, like a global
  EXPECT_EQ(a[1], 0);
  a[100] = 7;
  EXPECT_EQ(a[100], 7);
  EXPECT_THROW(a[0], RangeCheckError);
  EXPECT_THROW(a[101], RangeCheckError);
  // The index is offset by the lower bound, so b[-2] lands in items[0].
  CheckedArray<int, -2, 2> b{};
  b[-2] = 3;
  EXPECT_EQ(b.items[0], 3);
}

// Each overflow case sits one step past its type's range: 2147483647 + 1 passes the int32 maximum,
// 65536 * 65536 is 2^32, and the int32 minimum minus 1 falls below it; 2147483646 + 1 lands
// exactly on the maximum.
TEST(CheckedArithmetic, StopsOnOverflow) {
  EXPECT_EQ(checked_add<int32_t>(2147483646, 1), 2147483647);
  EXPECT_THROW(checked_add<int32_t>(2147483647, 1), OverflowError);
  EXPECT_THROW(checked_mul<uint32_t>(65536u, 65536u), OverflowError);
  EXPECT_THROW(checked_sub<int32_t>(-2147483647 - 1, 1), OverflowError);
}

// The body's return value or ProgramExit code comes back as is, and a fatal stop becomes
// FATAL_EXIT_CODE with "name: message" on stderr.
TEST(RunProgram, ReportsFatalStopsAndProgramExits) {
  EXPECT_EQ(run_program("t", [] { return 0; }), 0);
  EXPECT_EQ(run_program("t", []() -> int { throw ProgramExit{1}; }), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_program("t", []() -> int { range_check_error(); }), FATAL_EXIT_CODE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: Range check error\n");
}

// The file and line, then the field, prefix the message, and that one line goes both to stderr and
// into a single box captioned Error.
TEST(RunProgram, ShowsTheReportInAnErrorBoxWhenBoxesAreInPlace) {
  testsupport::MessageBoxRecorder boxes;
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_program("t", []() -> int {
              ConversionError e("\"3,5\" is an invalid float");
              locate_stop(e, "modelli\\x.vorm", 57);
              name_stop_field(e, "CUBE.SX[2]");
              throw e;
            }),
            FATAL_EXIT_CODE);
  const std::string report = "t: modelli\\x.vorm:57: CUBE.SX[2]: \"3,5\" is an invalid float";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), report + "\n");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_EQ(boxes.boxes[0].text, report);
  // Masking to the low byte compares just the button and icon flags.
  EXPECT_EQ(boxes.boxes[0].style & 0xFF, platform::MB_OK | platform::MB_ICONERROR);
}

TEST(RunProgram, WithoutBoxesInPlaceOnlyTheLineOnStderr) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_program("t", []() -> int { throw InOutError("Read error"); }), FATAL_EXIT_CODE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: Read error\n");
}

// what() shows control bytes, 0x7F included, as \xHH in upper-case hex; a line of 0 drops the line
// number.
TEST(FatalError, PlaceFieldAndNoteComposeOneReportWithControlsEscaped) {
  ConversionError e("\"\x1b[2J\" is an invalid integer");
  EXPECT_STREQ(e.what(), "\"\\x1B[2J\" is an invalid integer");
  EXPECT_EQ(e.message, "\"\x1b[2J\" is an invalid integer");  // the bare text stays as raised
  locate_stop(e, "a\tb.vorm", 3);
  EXPECT_STREQ(e.what(), "a\\x09b.vorm:3: \"\\x1B[2J\" is an invalid integer");
  name_stop_field(e, "TORUS.SIDES[1]");
  add_stop_note(e, "why\x7f");
  EXPECT_STREQ(e.what(), "a\\x09b.vorm:3: TORUS.SIDES[1]: \"\\x1B[2J\" is an invalid integer\nwhy\\x7F");
  locate_stop(e, "f.vorm", 0);  // no line known: the file alone
  EXPECT_STREQ(e.what(), "f.vorm: TORUS.SIDES[1]: \"\\x1B[2J\" is an invalid integer\nwhy\\x7F");
  EXPECT_EQ(escape_controls("caf\xe9 \\ ok"), "caf\xe9 \\ ok");  // 8-bit text and backslashes stay
}
