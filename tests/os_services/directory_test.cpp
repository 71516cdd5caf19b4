// The current folder and folder listings on a real temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/wildcard.h"
#include "ravelin.h"
#include "support/child_process.h"

namespace {

// Fixture for the folder tests. SetUp records the process's working folder and makes a fresh
// temporary folder for the test. TearDown uses chdir to return to the recorded folder, so a folder
// entered through DIR_SET in one test does not carry over into later tests.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The buffer holds at most 4,095 characters and a terminator. A longer working path makes
    // getcwd return null, and the assertion then stops SetUp.
    char cwd[4096] = {};
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    startFolder_ = cwd;
    dir_ = ravelin::testing::MakeTempDirectory("dirs");
  }
  void TearDown() override { ASSERT_EQ(chdir(startFolder_.c_str()), 0); }

  void MakeFile(const std::string& name) {
    // Mode "wb" creates an empty file, or truncates one that already exists. Only the name matters
    // to these tests.
    std::FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fclose(f);
  }
  // mkdir fails if the name already exists, so each test can make a given folder only once.
  void MakeFolder(const std::string& name) { ASSERT_EQ(mkdir((dir_ + "/" + name).c_str(), 0755), 0) << name; }

  // Copies elements 0 … Dim1()-1 into std::strings. EXPECT_EQ can then compare a whole listing,
  // order included, against a vector.
  static std::vector<std::string> Names(const RtStringArray& names) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < names.Dim1(); ++i) out.emplace_back(names(i).Data());
    return out;
  }

  std::string startFolder_;
  std::string dir_;
};

TEST_F(DirectoryTest, ListsEveryFolderFirstThenTheMatchingFilesEachSortedIgnoringCase) {
  // The names cover hidden names, an upper-case extension, spaces, a UTF-8 name, names with and
  // without a dot, and three-letter names for "?at".
  for (const char* name : {"a.png", "b.PNG", "c.txt", "abc.txt", "axc", "a.c", ".hidden", ".hidden.png",
                           "name with spaces.png", "gr\xc3\xbc\xc3\x9f" "e.png", "Zeta.png", "cat", ".at"}) {
    MakeFile(name);
  }
  MakeFolder("Media");
  MakeFolder("sub dir");
  ASSERT_EQ(symlink("Media", (dir_ + "/link_to_media").c_str()), 0);  // a link to a folder lists as a folder
  ASSERT_EQ(symlink("missing", (dir_ + "/dangling").c_str()), 0);     // one to nothing as a file
  ASSERT_EQ(DIR_SET(dir_.c_str()), 1);

  // Every listing starts with these folders, whatever the pattern. Sorting ignores case, so
  // "link_to_media" comes before "Media" because l sorts before m.
  const std::vector<std::string> folders = {".", "..", "link_to_media", "Media", "sub dir"};
  // Sorted ignoring case: names starting with "." come first, and "Zeta.png" comes last because z
  // follows every other first letter here.
  const std::vector<std::string> everyFile = {
      ".at", ".hidden", ".hidden.png", "a.c", "a.png", "abc.txt", "axc", "b.PNG", "c.txt", "cat", "dangling",
      "gr\xc3\xbc\xc3\x9f" "e.png", "name with spaces.png", "Zeta.png"};
  struct Case {
    const char* pattern;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"*.png", {".hidden.png", "a.png", "b.PNG", "gr\xc3\xbc\xc3\x9f" "e.png", "name with spaces.png", "Zeta.png"}},
      {"*.PNG", {".hidden.png", "a.png", "b.PNG", "gr\xc3\xbc\xc3\x9f" "e.png", "name with spaces.png", "Zeta.png"}},
      {"a?c*", {"abc.txt", "axc"}},  // "?" never stands for the dot of "a.c"
      {"?at", {"cat"}},
      {"*.jpg", {}},
      {"*", everyFile},
      {"*.*", everyFile},  // also the names without a dot
      {"*SPACES*", {"name with spaces.png"}},
      {"gr\xc3\xbc*", {"gr\xc3\xbc\xc3\x9f" "e.png"}},
      {".*", {".at", ".hidden", ".hidden.png"}},
      {"**a**.c", {"a.c"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    RtStringArray names;
    names.Redim(3);  // whatever the array held before goes
    const RtNumber result = DIR_LIST(c.pattern, names);
    std::vector<std::string> expected = folders;
    expected.insert(expected.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(Names(names), expected) << c.pattern;
    // The result packs both counts as folders × 65536 + files. For "a?c*" that is 5 × 65536 + 2 =
    // 327,682.
    EXPECT_EQ(result, 5 * 65536.0 + static_cast<double>(c.files.size())) << c.pattern;
  }
}

// Past 65,535 files the count's file part stays at 65,535 instead of carrying
// into the folder part; every name is still listed.
TEST_F(DirectoryTest, AFileCountPast65535StopsThereAndEveryNameIsListed) {
  // The new folder holds no subfolders, so only "." and ".." make up the folder part, which is 2.
  ASSERT_EQ(DIR_SET(dir_.c_str()), 1);
  struct Case {
    int files;  // in the folder after this case's files are made
    double count;
  } cases[] = {{65535, 2 * 65536.0 + 65535}, {65536, 2 * 65536.0 + 65535}, {70000, 2 * 65536.0 + 65535}};
  int made = 0;
  char name[16];
  for (const Case& c : cases) {
    // made carries over between cases, so each case adds only the files past the previous case's
    // total.
    for (; made < c.files; ++made) {
      // Six-digit zero padding makes the names sort in numeric order, and "f069999" fits easily in
      // name[16].
      std::snprintf(name, sizeof name, "f%06d", made);
      MakeFile(name);
    }
    RtStringArray names;
    EXPECT_EQ(DIR_LIST("*.*", names), c.count) << c.files;
    ASSERT_EQ(names.Dim1(), 2 + c.files);
    std::snprintf(name, sizeof name, "f%06d", c.files - 1);
    // The two folders sit at indexes 0 and 1, so file k is at index 2 + k and the last file is at
    // 1 + files.
    EXPECT_STREQ(names(1 + c.files).Data(), name);
    // "f00000?" matches f000000 … f000009, which is 10 files. The file part counts only those 10,
    // not every file in the folder.
    EXPECT_EQ(DIR_LIST("f00000?", names), 2 * 65536.0 + 10);  // a pattern counts what it matches
  }
  // Leaves the folder before removing it. The error_code overload of remove_all reports a failure
  // in ec instead of throwing.
  ASSERT_EQ(chdir(startFolder_.c_str()), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  EXPECT_FALSE(ec);
}

TEST_F(DirectoryTest, AnUnreadableFolderListsNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  MakeFolder("locked");
  MakeFile("locked_file");
  ASSERT_EQ(DIR_SET((dir_ + "/locked").c_str()), 1);
  // Mode 0300 gives the owner write and search but not read. DIR_SET ran before this, while the
  // folder was still readable.
  ASSERT_EQ(chmod((dir_ + "/locked").c_str(), 0300), 0);  // may be entered, not read
  RtStringArray names;
  names.Redim(2);
  // An unreadable folder gives a count of 0 and an emptied array, so not even "." and ".." are
  // listed.
  EXPECT_EQ(DIR_LIST("*.*", names), 0.0);
  EXPECT_EQ(names.Dim1(), 0);
  // Gives the folder back its read permission once the test is done.
  chmod((dir_ + "/locked").c_str(), 0755);
}

TEST_F(DirectoryTest, CurrentFolderEndsInASlashAndFollowsDirSet) {
  MakeFolder("sub dir");
  ASSERT_EQ(DIR_SET(dir_.c_str()), 1);
  EXPECT_EQ(std::string(DIR_CURRENT().Data()), dir_ + "/");
  ASSERT_EQ(DIR_SET("sub dir"), 1);  // relative to the current folder
  EXPECT_EQ(std::string(DIR_CURRENT().Data()), dir_ + "/sub dir/");
  // Traced from dir_/sub dir: ".." gives dir_, "sub dir" gives dir_/sub dir, and ".." gives dir_
  // again.
  ASSERT_EQ(DIR_SET("..\\sub dir\\..\\"), 1);  // "\" separators as well
  EXPECT_EQ(std::string(DIR_CURRENT().Data()), dir_ + "/");
  ASSERT_EQ(DIR_SET("/"), 1);
  EXPECT_EQ(std::string(DIR_CURRENT().Data()), "/");  // no second slash at the root
}

TEST_F(DirectoryTest, AFolderRemovedUnderTheProcessHasNoNameAndListsNothing) {
  MakeFolder("gone");
  ASSERT_EQ(DIR_SET((dir_ + "/gone").c_str()), 1);
  // The folder is removed while it is the current one.
  ASSERT_EQ(rmdir((dir_ + "/gone").c_str()), 0);
  EXPECT_STREQ(DIR_CURRENT().Data(), "");
  RtStringArray names;
  EXPECT_EQ(DIR_LIST("*.*", names), 0.0);
  EXPECT_EQ(names.Dim1(), 0);
}

TEST_F(DirectoryTest, DirSetToSomethingNotAFolderFailsAndKeepsTheCurrentOne) {
  MakeFile("plain");
  ASSERT_EQ(DIR_SET(dir_.c_str()), 1);
  const std::string before = DIR_CURRENT().Data();
  // The targets are a missing absolute path, a plain file, an empty name, and a relative path
  // below a missing folder.
  for (const RtString& target : {RtString((dir_ + "/missing").c_str()), RtString("plain"), RtString(""),
                                 RtString("missing/deeper")}) {
    // Cleared before each call, so the check below sees only this call's error code.
    ravelin::Errors().errorCode = 0;
    EXPECT_EQ(DIR_SET(target), 0) << target.Data();
    EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile) << target.Data();
    EXPECT_EQ(std::string(DIR_CURRENT().Data()), before) << target.Data();
  }
  ravelin::Errors().errorCode = 7;
  EXPECT_EQ(DIR_SET("."), 1);
  EXPECT_EQ(ravelin::Errors().errorCode, 0);  // a success clears the error
}

// The pattern must cover the whole name. "?" stands for exactly one character and "*" for any run,
// including none. "*a*a*a*a*b" fails against a run of a's that has no b. "A*B" matches "ab"
// because ASCII letters ignore case.
TEST(Wildcard, MatchesWholeNamesWithStarsAndQuestionMarks) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "no_dot", true},        {"*", ".hidden", true},          {"?at", "cat", true},
      {"?at", ".at", false},          {"?at", "at", false},            {"?at", "cats", false},
      {"A*B", "ab", true},            {"a*b", "axxbyyb", true},        {"a*b", "axxbyyc", false},
      {"a*b*c", "abbbc", true},       {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"*.txt", "a.txt.bak", false},  {"*.txt*", "a.txt.bak", true},   {"", "", true},
      {"", "a", false},               {"*", "", true},                 {"?", "", false},
      {"\xc3\xa9*", "\xc3\xa9t\xc3\xa9", true},  {"\xc3\x89*", "\xc3\xa9t\xc3\xa9", false},  // only ASCII letters ignore case
  };
  for (const Case& c : cases) {
    // On failure, prints both the pattern and the name.
    EXPECT_EQ(ravelin::files::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

}  // namespace
