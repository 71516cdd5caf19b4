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
  ASSERT_TRUE(file.Open(dir / "data.bin"));
  EXPECT_FALSE(file.IsMemory());
  EXPECT_EQ(file.Size(), 10u);
  std::int32_t a = 0, b = 0;
  ASSERT_TRUE(file.ReadInt32(a));
  ASSERT_TRUE(file.ReadInt32(b));
  EXPECT_EQ(a, 0x12345678);
  EXPECT_EQ(b, -1);
  char tail[4] = {};
  EXPECT_FALSE(file.Read(tail, 4));  // only 2 bytes arrive: a disk read fails
  EXPECT_EQ(std::string(tail, 2), "xy");
  EXPECT_EQ(file.Position(), 10u);   // the position follows what really arrived
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Size(), 0u);
}

TEST(DiskVirtualFile, BackslashesAreSeparators) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "Media");
  WriteBytes(dir / "Media/a.txt", TextBytes("abc"));
  VirtualFile file;
  EXPECT_TRUE(file.Open(dir.path() + "\\Media\\a.txt"));
  EXPECT_EQ(file.Size(), 3u);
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
    EXPECT_FALSE(file.Open(name)) << name.substr(0, 80);
    EXPECT_FALSE(file.IsOpen());
  }
  VirtualFile file;
  ASSERT_TRUE(file.Open(dir / "ok.txt"));
  EXPECT_FALSE(file.Open(dir / "missing.txt"));  // a failed open closes what was open
  EXPECT_FALSE(file.IsOpen());
}

}  // namespace
