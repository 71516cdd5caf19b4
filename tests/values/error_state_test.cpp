// The error state: its texts, the program's commands and the fatal path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "values/fatal_exit.h"
#include "value_text.h"

namespace {

using values_test::FatalPathTest;

class ErrorStateTest : public FatalPathTest {};

// The code is printed zero-padded to four digits, with the sign ahead of the padding (-1 gives
// "-0001") and wider codes in full; codes without a text of their own, such as 8 or 123, read
// "unknown error".
TEST_F(ErrorStateTest, ErrorTextNamesTheCode) {
  const struct {
    RtNumber code;
    const char* text;
  } cases[] = {
      {0, "0000 success"},         {3, "0003 no such file"},    {7, "0007 out of memory"},
      {9, "0009 out of bounds"},   {20, "0020 out of data"},    {8, "0008 unknown error"},
      {123, "0123 unknown error"}, {-1, "-0001 unknown error"}, {12345, "12345 unknown error"},
  };
  for (const auto& c : cases) {
    // ERROR_TEXT describes whatever code ERROR_SET left last.
    ERROR_SET(c.code);
    EXPECT_EQ(Text(ERROR_TEXT()), c.text);
  }
}

// ERROR_SET and ERROR_RAISE record the same code: the value truncated toward
// zero, with values no 32-bit code can hold still giving a defined code.
TEST_F(ErrorStateTest, SetAndRaiseRecordTheTruncatedCodeAtTheCurrentLine) {
  const double inf = std::numeric_limits<double>::infinity();
  // NaN of either sign gives 0; anything at or beyond the 32-bit range, infinities included,
  // clamps to INT32_MAX or INT32_MIN; 2147483646.9 truncates to 2147483646.
  const struct {
    RtNumber value;
    std::int32_t code;
  } cases[] = {
      {2.7, 2},
      {-2.7, -2},
      {0.0, 0},
      {1e300, INT32_MAX},
      {-1e300, INT32_MIN},
      {std::nan(""), 0},
      {-std::nan(""), 0},
      {inf, INT32_MAX},
      {-inf, INT32_MIN},
      {2147483646.9, 2147483646},
      {2147483647.0, INT32_MAX},
      {2147483648.0, INT32_MAX},
      {-2147483648.9, INT32_MIN},
      {-2147483649.0, INT32_MIN},
  };
  // Both commands go through one function-pointer table so every case runs the same way through
  // each.
  const struct {
    const char* name;
    RtNumber (*command)(RtNumber);
  } commands[] = {{"ERROR_SET", ERROR_SET}, {"ERROR_RAISE", ERROR_RAISE}};
  std::int32_t line = 42;
  for (const auto& command : commands) {
    for (const auto& c : cases) {
      // A fresh line before every call, so an errorLine left over from an earlier case cannot
      // pass.
      ravelin::Errors().currentLine = ++line;
      const RtNumber returned = command.command(c.value);
      // NaN compares unequal to itself, so a returned NaN is matched by isnan instead.
      EXPECT_TRUE(returned == c.value || (std::isnan(returned) && std::isnan(c.value)))
          << command.name << "(" << c.value << ") returns its value unchanged";
      EXPECT_EQ(ravelin::Errors().errorCode, c.code) << command.name << "(" << c.value << ")";
      EXPECT_EQ(ravelin::Errors().errorLine, line) << command.name << "(" << c.value << ")";
    }
  }
}

TEST_F(ErrorStateTest, ClearResetsOnlyTheCode) {
  ravelin::Errors().currentLine = 7;
  // RecordError stores the code together with currentLine, 7.
  ravelin::RecordError(20);
  EXPECT_EQ(ravelin::Errors().errorLine, 7);

  // ERROR_CLEAR returns 0 and zeroes the code, but errorLine keeps the line of the last error.
  EXPECT_EQ(ERROR_CLEAR(), 0);
  EXPECT_EQ(ravelin::Errors().errorCode, 0);
  EXPECT_EQ(ravelin::Errors().errorLine, 7);
  EXPECT_EQ(Text(ERROR_TEXT()), "0000 success");
}

TEST_F(ErrorStateTest, FatalErrorRecordsTheCodeAndEndsTheProgram) {
  // FatalError records the given code before ending the process with exit code 0.
  EXPECT_FATAL_ERROR(ravelin::FatalError(21), 21);
  EXPECT_FATAL_ERROR(ravelin::FatalError(7), 7);
}

}  // namespace
