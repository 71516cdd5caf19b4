// The error state: its texts, the program's commands and the fatal path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "values/fatal_exit.h"

namespace {

using values_test::FatalPathTest;

std::string Text(const RtString& s) { return std::string(s.data(), s.length()); }

class ErrorStateTest : public FatalPathTest {};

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
    ERROR_SET(c.code);
    EXPECT_EQ(Text(ERROR_TEXT()), c.text);
  }
}

TEST_F(ErrorStateTest, SetRecordsTheTruncatedCodeAtTheCurrentLine) {
  ravelin::Errors().currentLine = 42;
  EXPECT_EQ(ERROR_SET(2.7), 2.7);
  EXPECT_EQ(ravelin::Errors().errorCode, 2);
  EXPECT_EQ(ravelin::Errors().errorLine, 42);

  ravelin::Errors().currentLine = 43;
  ERROR_SET(-2.7);
  EXPECT_EQ(ravelin::Errors().errorCode, -2);
  EXPECT_EQ(ravelin::Errors().errorLine, 43);

  // Values no 32-bit code can hold still give a defined code.
  ERROR_SET(1e300);
  EXPECT_EQ(ravelin::Errors().errorCode, INT32_MAX);
  ERROR_SET(-1e300);
  EXPECT_EQ(ravelin::Errors().errorCode, INT32_MIN);
  ERROR_SET(std::nan(""));
  EXPECT_EQ(ravelin::Errors().errorCode, 0);
}

TEST_F(ErrorStateTest, ClearResetsOnlyTheCode) {
  ravelin::Errors().currentLine = 7;
  ravelin::RecordError(20);
  EXPECT_EQ(ravelin::Errors().errorLine, 7);

  EXPECT_EQ(ERROR_CLEAR(), 0);
  EXPECT_EQ(ravelin::Errors().errorCode, 0);
  EXPECT_EQ(ravelin::Errors().errorLine, 7);
  EXPECT_EQ(Text(ERROR_TEXT()), "0000 success");
}

TEST_F(ErrorStateTest, FatalErrorRecordsTheCodeAndEndsTheProgram) {
  EXPECT_FATAL_ERROR(ravelin::FatalError(21), 21);
  EXPECT_FATAL_ERROR(ravelin::FatalError(7), 7);
}

}  // namespace
