// VirtualFile over disk files: exact reads, little-endian integers, and names
// that must be refused rather than opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "files/virtual_file.h"
#include "files_fixture.h"

namespace {

using namespace ravelin::files;
using namespace ravelin::files_test;

TEST(DiskVirtualFile, ReadsBytesAndLittleEndianIntegers) {
  TempFolder dir;
  WriteBytes(dir / "data.bin", {0x78, 0x56, 0x34, 0x12, 0xff, 0xff, 0xff, 0xff, 'x', 'y'});
  VirtualFile file;
  ASSERT_TRUE(file.open(dir / "data.bin"));
  EXPECT_FALSE(file.isMemory());
  EXPECT_EQ(file.size(), 10u);
  std::int32_t a = 0, b = 0;
  ASSERT_TRUE(file.readInt32(a));
  ASSERT_TRUE(file.readInt32(b));
  EXPECT_EQ(a, 0x12345678);
  EXPECT_EQ(b, -1);
  char tail[4] = {};
  EXPECT_FALSE(file.read(tail, 4));  // only 2 bytes arrive: a disk read fails
  EXPECT_EQ(std::string(tail, 2), "xy");
  EXPECT_EQ(file.position(), 10u);   // the position follows what really arrived
  file.close();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.size(), 0u);
}

TEST(DiskVirtualFile, BackslashesAreSeparators) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "Media");
  WriteBytes(dir / "Media/a.txt", TextBytes("abc"));
  VirtualFile file;
  EXPECT_TRUE(file.open(dir.path() + "\\Media\\a.txt"));
  EXPECT_EQ(file.size(), 3u);
}

TEST(DiskVirtualFile, RefusesWhatIsNotAReadableRegularFile) {
  TempFolder dir;
  WriteBytes(dir / "ok.txt", TextBytes("ok"));
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::string longName = dir.path() + "/" + std::string(kMaxNameLength, 'n');
  std::string withNul = dir / "ok.txt";
  withNul.insert(withNul.size() - 4, 1, '\0');
  const std::string refused[] = {
      "", dir / "missing.txt", dir.path(), dir / "pipe" /* must not block either */, longName,
      withNul,
  };
  for (const std::string& name : refused) {
    VirtualFile file;
    EXPECT_FALSE(file.open(name)) << name.substr(0, 80);
    EXPECT_FALSE(file.isOpen());
  }
  VirtualFile file;
  ASSERT_TRUE(file.open(dir / "ok.txt"));
  EXPECT_FALSE(file.open(dir / "missing.txt"));  // a failed open closes what was open
  EXPECT_FALSE(file.isOpen());
}

}  // namespace
