// Helpers of the tests of the program's file commands: a private folder that
// also holds the log of programs ended by a fatal error, and tables left
// clean for the next test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "files/file_channel.h"
#include "files/files_lifetime.h"
#include "files/line_table.h"
#include "files/memory_blocks.h"
#include "files/memory_file_name.h"
#include "files/resolver.h"
#include "files/settings_table.h"
#include "files_fixture.h"
#include "ravelin.h"

namespace ravelin::files_test {

class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Programs ended by a fatal error write their log here, not in /tmp.
    const char* tmpdir = std::getenv("TMPDIR");
    savedTmpdir_ = tmpdir != nullptr ? tmpdir : "";
    ASSERT_EQ(setenv("TMPDIR", folder_.path().c_str(), 1), 0);
    ravelin::Errors() = ravelin::ErrorState();
  }
  void TearDown() override {
    for (int channel = 0; channel < ravelin::files::kChannelCount; ++channel) FILE_CLOSE(channel);
    // Changed tables are written while the folder still exists, then forgotten.
    ravelin::files::Settings().Open("");
    ravelin::files::Lines().Use("");
    ravelin::files::GeneralResolver().Reset({});
    // The unpack folder goes with the test's folder; the next test starts afresh.
    ravelin::files::StopFiles();
    ravelin::files::StartFiles();
    ravelin::Errors() = ravelin::ErrorState();
    if (savedTmpdir_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", savedTmpdir_.c_str(), 1);
    }
  }

  std::string path(const std::string& name) const { return folder_ / name; }
  std::string writeFile(const std::string& name, const std::string& text) const {
    WriteBytes(path(name), TextBytes(text));
    return path(name);
  }
  std::string readFile(const std::string& name) const {
    Bytes bytes = ReadBytes(path(name));
    return std::string(bytes.begin(), bytes.end());
  }
  static int errorCode() { return ravelin::Errors().errorCode; }

 private:
  TempFolder folder_;
  std::string savedTmpdir_;
};

// A registered memory block, released when the test ends.
struct MemoryFile {
  explicit MemoryFile(const std::string& text)
      : id(ravelin::files::RegisterMemoryBlock(TextBytes(text))),
        name(ravelin::files::MemoryFileName(static_cast<std::uint32_t>(text.size()), id)) {}
  ~MemoryFile() { ravelin::files::ReleaseMemoryBlock(id); }
  ravelin::files::MemoryBlockId id;
  std::string name;
};

}  // namespace ravelin::files_test

// Runs in the dying child: reports the recorded error code on stderr as the process exits.
inline void ReportErrorCodeAtExit() {
  std::atexit([] { std::fprintf(stderr, "recorded error code %d.\n", ravelin::Errors().errorCode); });
}

// Expects `statement` to end the program (exit code 0) after recording error `code`.
#define EXPECT_PROGRAM_ENDS_WITH_ERROR(statement, code) \
  EXPECT_EXIT(                                          \
      {                                                 \
        ReportErrorCodeAtExit();                        \
        statement;                                      \
      },                                                \
      ::testing::ExitedWithCode(0), "recorded error code " #code "\\.")
