// Writing must not destroy what it writes through: settings and line files
// reached through a symbolic link update the link's target, keep their mode,
// and leave no stray file beside them; a FIFO or a device is never opened
// for writing, let alone removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "files/files_lifetime.h"
#include "program_files_fixture.h"

namespace {

using ravelin::files_test::ProgramFilesTest;
namespace fs = std::filesystem;

// One kind of write-back file: how to change the named file and what it then holds.
struct TableKind {
  const char* what;
  const char* before;
  std::function<void(const std::string& name)> change;
  const char* after;
  const char* fromNothing;  // what the change makes of a missing file
};

const TableKind kKinds[] = {
    {"settings", "[A]\nx=1\n",
     [](const std::string& name) {
       INI_OPEN(name.c_str());
       INI_PUT("A", "x", "2");
     },
     "[A]\r\nx=2\r\n", "[A]\r\nx=2\r\n"},
    {"lines", "a\r\nb\r\n", [](const std::string& name) { LINEFILE_PUT(name.c_str(), 1, "B"); },
     "a\r\nB\r\n", "\r\nB\r\n"},
};

class WriteBackTest : public ProgramFilesTest {
 protected:
  // Every entry of the test folder, so a leftover temporary file shows.
  std::set<std::string> folderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path(""))) {
      names.insert(entry.path().filename());
    }
    return names;
  }
  static mode_t modeOf(const std::string& name) {
    struct stat info {};
    EXPECT_EQ(lstat(name.c_str(), &info), 0) << name;
    return info.st_mode;
  }
};

TEST_F(WriteBackTest, ALinkedFileIsUpdatedThroughItsLinkWhichStays) {
  for (const TableKind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    fs::create_directories(path("real"));
    writeFile("real/target", kind.before);
    fs::create_symlink("real/target", path("hop"));  // relative, resolved beside the link
    fs::create_symlink(path("hop"), path("link"));   // and a link to a link
    kind.change(path("link"));
    ravelin::files::StopFiles();
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_TRUE(fs::is_symlink(path("hop")));
    EXPECT_EQ(readFile("real/target"), kind.after);
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"hop", "link", "real"}));
    EXPECT_EQ(fs::directory_iterator(path("real"))->path().filename(), "target");
    fs::remove_all(path("real"));
    fs::remove(path("hop"));
    fs::remove(path("link"));
  }
}

TEST_F(WriteBackTest, ADanglingLinkGetsItsTargetCreated) {
  for (const TableKind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    fs::create_symlink("made-by-write-back", path("dangling"));
    kind.change(path("dangling"));
    ravelin::files::StopFiles();
    EXPECT_TRUE(fs::is_symlink(path("dangling")));
    EXPECT_EQ(readFile("made-by-write-back"), kind.fromNothing);
    fs::remove(path("dangling"));
    fs::remove(path("made-by-write-back"));
  }
}

TEST_F(WriteBackTest, AFileKeepsItsMode) {
  for (const TableKind& kind : kKinds) {
    for (mode_t mode : {0600, 0640, 0604}) {
      SCOPED_TRACE(std::string(kind.what) + " mode " + std::to_string(mode));
      const std::string name = writeFile("kept.txt", kind.before);
      ASSERT_EQ(chmod(name.c_str(), mode), 0);
      kind.change(name);
      ravelin::files::StopFiles();
      EXPECT_EQ(readFile("kept.txt"), kind.after);
      EXPECT_EQ(modeOf(name) & 07777, mode);
      EXPECT_TRUE(S_ISREG(modeOf(name)));
      fs::remove(name);
    }
  }
}

TEST_F(WriteBackTest, AFileKeepsItsOwnerWhereTheSystemAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "only a privileged user may hand a file to another owner";
  for (const TableKind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    const std::string name = writeFile("owned.txt", kind.before);
    ASSERT_EQ(chown(name.c_str(), 4321, 8765), 0);
    kind.change(name);
    ravelin::files::StopFiles();
    struct stat info {};
    ASSERT_EQ(lstat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
    EXPECT_EQ(readFile("owned.txt"), kind.after);
    fs::remove(name);
  }
}

TEST_F(WriteBackTest, AFifoIsNeverOpenedForWritingNorReplaced) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, path("link-to-fifo"));
  for (const std::string& name : {fifo, path("link-to-fifo")}) {
    SCOPED_TRACE(name);
    for (RtInt mode : {0, -1}) {
      EXPECT_EQ(FILE_OPEN(0, name.c_str(), mode), 0);
      EXPECT_EQ(errorCode(), 3);
    }
    for (const TableKind& kind : kKinds) {
      kind.change(name);
      ravelin::files::StopFiles();
    }
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
  }
  EXPECT_TRUE(fs::is_symlink(path("link-to-fifo")));
  EXPECT_EQ(folderEntries(), (std::set<std::string>{"fifo", "link-to-fifo"}));
}

TEST_F(WriteBackTest, TheNullDeviceIsNeverOpenedForWritingNorReplaced) {
  // Only run when the device is there as it should be; the test then checks it stays so.
  struct stat before {};
  if (lstat("/dev/null", &before) != 0 || !S_ISCHR(before.st_mode)) GTEST_SKIP();
  for (RtInt mode : {0, -1}) {
    EXPECT_EQ(FILE_OPEN(0, "/dev/null", mode), 0);
    EXPECT_EQ(errorCode(), 3);
  }
  struct stat after {};
  ASSERT_EQ(lstat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
}

}  // namespace
