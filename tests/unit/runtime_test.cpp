// Checked arrays, checked arithmetic and the entry wrapper.
#include <gtest/gtest.h>

#include "Palvento.h"

using namespace Palvento;

TEST(CheckedArray, AcceptsItsBoundsAndStopsOutside) {
  static CheckedArray<int, 1, 100> a;  // zero at start, like a global
  EXPECT_EQ(a[1], 0);
  a[100] = 7;
  EXPECT_EQ(a[100], 7);
  EXPECT_THROW(a[0], RangeCheckError);
  EXPECT_THROW(a[101], RangeCheckError);
  CheckedArray<int, -2, 2> b{};
  b[-2] = 3;
  EXPECT_EQ(b.items[0], 3);
}

TEST(CheckedArithmetic, StopsOnOverflow) {
  EXPECT_EQ(checked_add<int32_t>(2147483646, 1), 2147483647);
  EXPECT_THROW(checked_add<int32_t>(2147483647, 1), OverflowError);
  EXPECT_THROW(checked_mul<uint32_t>(65536u, 65536u), OverflowError);
  EXPECT_THROW(checked_sub<int32_t>(-2147483647 - 1, 1), OverflowError);
}

TEST(RunProgram, ReportsFatalStopsAndProgramExits) {
  EXPECT_EQ(run_program("t", [] { return 0; }), 0);
  EXPECT_EQ(run_program("t", []() -> int { throw ProgramExit{1}; }), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_program("t", []() -> int { range_check_error(); }), FATAL_EXIT_CODE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: Range check error\n");
}
