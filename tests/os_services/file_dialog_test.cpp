// The file dialog: suppressed, without zenity, and with a stand-in zenity on
// PATH that records how it was asked and answers as the user would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ravelin.h"
#include "support/child_process.h"

namespace {

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    dir_ = ravelin::testing::MakeTempDirectory("dialog");
    char cwd[4096] = {};
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
  }
  void TearDown() override {
    setenv("PATH", path_.c_str(), 1);
    setenv("RAVELIN_NO_DIALOGS", "1", 1);
    EXPECT_EQ(CurrentFolder(), cwd_);  // the dialog leaves the current folder as it was
  }
  static std::string CurrentFolder() {
    char cwd[4096] = {};
    return getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
  }
  // A zenity that writes its arguments, one a line, to <dir>/asked, prints
  // `answer` and exits with `exitCode`; the only one on PATH.
  void FakeZenity(const std::string& answer, int exitCode) {
    const std::string script = dir_ + "/zenity";
    std::ofstream(script) << "#!/bin/sh\ncd /\nprintf '%s\\n' \"$@\" > '" << dir_ << "/asked'\nprintf '%s' '" << answer
                          << "'\nexit " << exitCode << "\n";
    chmod(script.c_str(), 0755);
    setenv("PATH", (dir_ + ":/usr/bin:/bin").c_str(), 1);
    setenv("RAVELIN_NO_DIALOGS", "0", 1);
  }
  std::string Asked() const { return ravelin::testing::ReadFile(dir_ + "/asked"); }

  std::string path_, dir_, cwd_;
};

TEST_F(FileDialogTest, NoFileAtOnceWhenDialogsAreSuppressed) {
  FakeZenity("/should/not/be/asked", 0);
  for (const char* value : {"1", "yes"}) {
    setenv("RAVELIN_NO_DIALOGS", value, 1);
    EXPECT_STREQ(FILE_DIALOG(1, "Images|*.png;*.jpg|All|*.*").Data(), "NO_FILE") << value;
    EXPECT_STREQ(FILE_DIALOG(0, "").Data(), "NO_FILE") << value;
  }
  EXPECT_EQ(Asked(), "");  // zenity was never started
}

TEST_F(FileDialogTest, NoFileWithoutZenity) {
  setenv("RAVELIN_NO_DIALOGS", "0", 1);
  setenv("PATH", dir_.c_str(), 1);  // an empty folder: nothing to start
  EXPECT_STREQ(FILE_DIALOG(1, "All|*.*").Data(), "NO_FILE");
}

TEST_F(FileDialogTest, AsksZenityWithTheFiltersAndGivesTheChosenPath) {
  struct Case {
    RtInt open;
    const char* filter;
    const char* answer;
    int exitCode;
    const char* asked;
    const char* result;
  };
  const Case cases[] = {
      {1, "Images|*.png;*.jpg|All|*.*", "/home/me/my pictures/a.png\n", 0,
       "--file-selection\n--file-filter=Images | *.png *.jpg\n--file-filter=All | *\n", "/home/me/my pictures/a.png"},
      {0, "Text|*.txt", "/home/me/notes.txt\n", 0,
       "--file-selection\n--save\n--confirm-overwrite\n--file-filter=Text | *.txt\n", "/home/me/notes.txt"},
      {1, "", "/x/y\\z\n", 0, "--file-selection\n", "/x/y/z"},  // handed back with "/" only
      {1, "Only a description", "/x\n", 0, "--file-selection\n", "/x"},
      {1, "All|*.*", "", 1, "--file-selection\n--file-filter=All | *\n", "NO_FILE"},  // cancelled
      {1, "All|*.*", "/x\n", 5, "--file-selection\n--file-filter=All | *\n", "NO_FILE"},
  };
  for (const Case& c : cases) {
    FakeZenity(c.answer, c.exitCode);
    EXPECT_STREQ(FILE_DIALOG(c.open, c.filter).Data(), c.result) << c.filter;
    EXPECT_EQ(Asked(), c.asked) << c.filter;
  }
}

}  // namespace
