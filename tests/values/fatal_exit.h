// Death-test support for statements that end the program through the runtime's
// fatal error path (which exits with code 0 and writes the log in TMPDIR).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ravelin.h"

namespace values_test {

// Gives each test a private TMPDIR for the log the end of the program writes.
class FatalPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the first test changes TMPDIR.
    static const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "ravelin-values-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    logDirectory_ = pattern;
    ASSERT_EQ(setenv("TMPDIR", logDirectory_.c_str(), 1), 0);
    ravelin::Errors() = ravelin::ErrorState();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(logDirectory_, ignored);
  }

 private:
  std::string logDirectory_;
};

// Runs in the dying child: reports the recorded error code on stderr as the process exits.
inline void ReportErrorCodeAtExit() {
  std::atexit(
      [] { std::fprintf(stderr, "recorded error code %d.\n", ravelin::Errors().errorCode); });
}

}  // namespace values_test

// Expects `statement` to end the process with exit code 0 after recording error `code`.
#define EXPECT_FATAL_ERROR(statement, code)   \
  EXPECT_EXIT(                                \
      {                                       \
        values_test::ReportErrorCodeAtExit(); \
        statement;                            \
      },                                      \
      ::testing::ExitedWithCode(0), "recorded error code " #code "\\.")
