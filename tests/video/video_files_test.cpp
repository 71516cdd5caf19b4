// Where videos come from and what happens to bad ones: a clip plays from
// disk, from the pack (through the player resolver's file) and from a memory
// block alike; a missing, empty, garbage or cut-short file gives 3 and error
// 3 at once, without a crash; a clip whose index survived a cut plays what it
// holds.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/memory_blocks.h"
#include "files/memory_file_name.h"
#include "files/resolver.h"
#include "video_fixture.h"

namespace ravelin::video_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class VideoFiles : public VideoTest {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string path = tempDir_ + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(VideoFiles, ClipPlaysFromDiskPackAndMemory) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  const Bytes clip = ReadBytes(Clip("short_320x240.mp4"));
  ASSERT_FALSE(clip.empty());
  const std::string disk = Write("clip.mp4", clip);

  // A pack written by the real tool, made the player resolver's carrier.
  int code = -1;
  ravelin::testing::RunCommand("'" + std::string(RAVELIN_PACK_TOOL) + "' add '" + tempDir_ + "/media.pack' '" +
                                   Write("packed.mp4", clip) + "' 2>&1",
                               &code);
  ASSERT_EQ(code, 0);
  std::filesystem::remove(tempDir_ + "/packed.mp4");
  ravelin::files::PlayerResolver().Reset(tempDir_ + "/media.pack");

  const ravelin::files::MemoryBlockId id = ravelin::files::RegisterMemoryBlock(clip);
  const std::string memory = ravelin::files::MemoryFileName(static_cast<std::uint32_t>(clip.size()), id);

  for (const std::string& name : {disk, std::string("Media/packed.mp4"), memory}) {
    ERROR_CLEAR();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VIDEO_PLAY(name.c_str()), 0) << name;
    EXPECT_EQ(ravelin::Errors().errorCode, 0) << name;
    EXPECT_GT(SecondsSince(start), 0.9) << name << ": the one-second clip was not played";
  }
  ravelin::files::ReleaseMemoryBlock(id);
}

TEST_F(VideoFiles, BadFilesGive3AtOnce) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  const Bytes clip = ReadBytes(Clip("halves_320x240.mp4"));
  ASSERT_GT(clip.size(), 4096u);
  Bytes garbage(64 * 1024);
  std::uint32_t state = 12345;  // a fixed sequence: the same bytes every run
  for (std::uint8_t& b : garbage) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 16);
  }
  // An MP4 header followed by garbage: the demuxer starts, nothing decodes.
  Bytes headed(clip.begin(), clip.begin() + 64);
  headed.insert(headed.end(), garbage.begin(), garbage.end());

  struct Case {
    const char* what;
    std::string name;
  };
  const Case cases[] = {
      {"missing", tempDir_ + "/missing.mp4"},
      {"empty name", ""},
      {"a folder", tempDir_},
      {"empty file", Write("empty.mp4", {})},
      {"garbage", Write("garbage.mp4", garbage)},
      {"MP4 header, then garbage", Write("headed.mp4", headed)},
      {"first 2,000 bytes (index at the end lost)", Write("cut.mp4", Bytes(clip.begin(), clip.begin() + 2000))},
      {"first half (index at the end lost)", Write("half.mp4", Bytes(clip.begin(), clip.begin() + clip.size() / 2))},
      {"text", Write("text.mp4", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o', '\n'})},
  };
  for (const Case& c : cases) {
    ERROR_CLEAR();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VIDEO_PLAY(c.name.c_str()), 3) << c.what;
    EXPECT_EQ(ravelin::Errors().errorCode, 3) << c.what;
    EXPECT_EQ(VIDEO_PLAY_LOOP(c.name.c_str()), 3) << c.what;
    EXPECT_LT(SecondsSince(start), 5.0) << c.what;
  }
}

// With the index at the front, a clip cut to a third still opens: it plays the
// pictures it holds and ends by itself. Its pictures overwritten with garbage
// end it just as surely, played or refused; so does a jump in the time stamps.
TEST_F(VideoFiles, DamagedClipWithItsIndexEndsByItself) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  const Bytes clip = ReadBytes(Clip("faststart_320x240.mp4"));
  ASSERT_GT(clip.size(), 4096u);
  const Bytes cut(clip.begin(), clip.begin() + clip.size() / 3);
  Bytes overwritten = clip;
  std::uint32_t state = 777;
  for (std::size_t i = overwritten.size() / 4; i < overwritten.size(); ++i) {
    state = state * 1103515245u + 12345u;
    overwritten[i] = static_cast<std::uint8_t>(state >> 16);
  }
  Clock::time_point start = Clock::now();
  EXPECT_EQ(VIDEO_PLAY(Write("cut.mp4", cut).c_str()), 0);
  EXPECT_LT(SecondsSince(start), 6.0) << "played longer than what the cut file holds";

  start = Clock::now();
  const RtInt result = VIDEO_PLAY(Write("overwritten.mp4", overwritten).c_str());
  EXPECT_TRUE(result == 0 || result == 3) << result;
  EXPECT_LT(SecondsSince(start), 10.0);

  // Two seconds of pictures, the second half stamped 1,000 s late.
  start = Clock::now();
  EXPECT_EQ(VIDEO_PLAY(Clip("jump_320x240.mp4").c_str()), 0);
  EXPECT_GT(SecondsSince(start), 1.5) << "the pictures after the jump were rushed";
  EXPECT_LT(SecondsSince(start), 6.0) << "the player waited on the jump";
}

// Three seconds of content whose last two are stamped 29 s late, the pictures
// alone or with the sound jumping alike: played in about three seconds.
TEST_F(VideoFiles, AJumpOfLessThanThirtySecondsHoldsNoPicture) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  for (const char* clip : {"jump29_320x240.mp4", "jump29_sound_320x240.mp4"}) {
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VIDEO_PLAY(Clip(clip).c_str()), 0) << clip;
    EXPECT_GT(SecondsSince(start), 2.0) << clip << ": the pictures after the jump were rushed";
    EXPECT_LT(SecondsSince(start), 10.0) << clip << ": the player waited on the jump";
  }
}

}  // namespace
}  // namespace ravelin::video_test
