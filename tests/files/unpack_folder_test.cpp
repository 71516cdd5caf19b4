// Packed files unpacked to disk go to a private folder of the process: what
// another user plants in the shared temporary folder changes nothing, two
// processes and two resolvers never share a file, and StopFiles leaves
// nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/files_lifetime.h"
#include "files/resolver.h"
#include "files/unpack_folder.h"
#include "program_files_fixture.h"

namespace {

using namespace ravelin::files;
using namespace ravelin::files_test;
namespace fs = std::filesystem;

class UnpackFolderTest : public ProgramFilesTest {
 protected:
  // A carrier whose pack holds the two entries; offsets from its start.
  void SetUp() override {
    ProgramFilesTest::SetUp();
    Bytes carrier = TextBytes("exe");
    layout_ = AppendHandPack(carrier, {{"ground.png", ground_}, {"music.ogg", music_}}, false);
    WriteBytes(path("game"), carrier);
    resolver_.Reset(path("game"));
  }
  void TearDown() override {
    resolver_.Reset({});
    ProgramFilesTest::TearDown();
  }
  // Where the entry at index went before unpacked files had a folder of
  // their own: "zur" + two letters from its offset and stored size + its name.
  std::string sharedNameOf(std::size_t index, const std::string& name, const Bytes& content) const {
    std::string shared = path("zur");
    shared += static_cast<char>('A' + static_cast<std::uint8_t>(layout_.dataStart[index]) % 26);
    shared += static_cast<char>('A' + static_cast<std::uint8_t>(StoredEntry(content).size()) % 26);
    return shared + name;
  }
  static std::string folderOf(const std::string& file) { return fs::path(file).parent_path(); }

  const Bytes ground_ = MixedBytes(5000, 3);
  const Bytes music_ = MixedBytes(7000, 4);
  HandPackLayout layout_;
  Resolver resolver_;
};

TEST_F(UnpackFolderTest, FilesGoToAPrivateFolderUnderTheTemporaryFolder) {
  ResolveResult r = resolver_.Resolve("Media/ground.png", false);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(ReadBytes(r.name), ground_);
  EXPECT_TRUE(r.name.ends_with("ground.png")) << r.name;
  const std::string folder = folderOf(r.name);
  EXPECT_EQ(folderOf(folder) + "/", path(""));
  struct stat info {};
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, geteuid());
}

TEST_F(UnpackFolderTest, APlantedFileOrLinkAtTheSharedNameChangesNothing) {
  const std::string plantedFile = sharedNameOf(0, "ground.png", ground_);
  const std::string plantedLink = sharedNameOf(1, "music.ogg", music_);
  WriteBytes(plantedFile, TextBytes("planted"));
  WriteBytes(path("victim"), TextBytes("keep"));
  fs::create_symlink(path("victim"), plantedLink);

  ResolveResult ground = resolver_.Resolve("ground.png", false);
  ASSERT_TRUE(ground.found);
  EXPECT_NE(ground.name, plantedFile);
  EXPECT_EQ(ReadBytes(ground.name), ground_);
  ResolveResult music = resolver_.Resolve("music.ogg", false);
  ASSERT_TRUE(music.found);
  EXPECT_NE(music.name, plantedLink);
  EXPECT_EQ(ReadBytes(music.name), music_);

  EXPECT_EQ(ReadBytes(plantedFile), TextBytes("planted"));
  EXPECT_TRUE(fs::is_symlink(plantedLink));
  EXPECT_EQ(ReadBytes(path("victim")), TextBytes("keep"));
}

TEST_F(UnpackFolderTest, TwoResolversUnpackingOneEntryEachGetTheirOwnFile) {
  Resolver player(path("game"));
  ResolveResult first = resolver_.Resolve("music.ogg", false);
  ResolveResult second = player.Resolve("MUSIC.OGG", false);
  ASSERT_TRUE(first.found);
  ASSERT_TRUE(second.found);
  EXPECT_NE(first.name, second.name);
  player.Reset({});  // releasing one leaves the other whole
  EXPECT_EQ(ReadBytes(first.name), music_);
}

TEST_F(UnpackFolderTest, TwoProcessesEachUseAFolderOfTheirOwn) {
  ResolveResult mine = resolver_.Resolve("music.ogg", false);
  ASSERT_TRUE(mine.found);
  // A forked child unpacks the same entry, then ends its files subsystem.
  EXPECT_EXIT(
      {
        Resolver child(path("game"));  // the inherited one would release the parent's file
        ResolveResult theirs = child.Resolve("music.ogg", false);
        const bool apart = theirs.found && folderOf(theirs.name) != folderOf(mine.name) &&
                           ReadBytes(theirs.name) == music_ && ReadBytes(mine.name) == music_;
        StopFiles();
        std::fprintf(stderr, apart && !fs::exists(folderOf(theirs.name)) ? "apart\n" : "shared\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "apart");
  EXPECT_EQ(ReadBytes(mine.name), music_);
  EXPECT_TRUE(fs::exists(folderOf(mine.name)));
}

TEST_F(UnpackFolderTest, StopFilesLeavesNothingBehindAndAStartMakesAFreshFolder) {
  ResolveResult kept = resolver_.Resolve("ground.png", false);
  ResolveResult released = PlayerResolver().Resolve("ground.png", false);  // no pack: a miss
  EXPECT_FALSE(released.found);
  ASSERT_TRUE(kept.found);
  const std::string folder = folderOf(kept.name);
  // A file and a folder the program made itself in the private folder go too.
  WriteBytes(folder + "/extra", TextBytes("x"));
  fs::create_directory(folder + "/sub");
  WriteBytes(folder + "/sub/deeper", TextBytes("y"));
  fs::create_symlink(path("game"), folder + "/link-out");

  StopFiles();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(path("game"))) << "a link out of the folder is not followed";
  StopFiles();
  EXPECT_FALSE(resolver_.Resolve("ground.png", false).found) << "stopped: nothing unpacked to disk";
  EXPECT_TRUE(resolver_.Resolve("ground.png", true).found) << "memory lookups still work";

  StartFiles();
  ResolveResult again = resolver_.Resolve("ground.png", false);
  ASSERT_TRUE(again.found);
  EXPECT_NE(folderOf(again.name), folder);
  StopFiles();
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(path(""))) left.insert(entry.path().filename());
  EXPECT_EQ(left, std::set<std::string>{"game"});
}

}  // namespace
