// Playing videos in a real window: the picture in its fitted rectangle with
// black around it, a key or button ending the video (but not one already held
// at the call), looping until a key, and the sound track heard.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "program/subsystem_wiring.h"
#include "sound/video_player.h"
#include "sound/wav_bytes.h"
#include "video_fixture.h"

namespace ravelin::video_test {
namespace {

using ravelin::sound::VideoRect;
using ravelin::testing::Screenshot;

// Every pixel outside `rect` is exactly black; inside, the top half's colour
// above the middle and the bottom half's below it, to the first and last row
// and column. Rows next to the middle, where filtering blends the halves, are
// left out.
::testing::AssertionResult ShowsHalvesIn(const Screenshot& shot, const VideoRect& rect) {
  if (shot.width != kClientWidth) return ::testing::AssertionFailure() << "no screenshot";
  const int middle = rect.y + rect.height / 2;
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
      bool ok = true;
      if (!inside) {
        ok = shot.Matches(x, y, 0, 0, 0, 0);
      } else if (y < middle - 4) {
        ok = shot.Matches(x, y, kTopColour.r, kTopColour.g, kTopColour.b, kYuvTolerance);
      } else if (y >= middle + 4) {
        ok = shot.Matches(x, y, kBottomColour.r, kBottomColour.g, kBottomColour.b, kYuvTolerance);
      }
      if (!ok && wrong++ == 0) {
        const std::uint8_t* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
        first << "(" << x << ", " << y << ") is " << int{p[0]} << "," << int{p[1]} << "," << int{p[2]}
              << (inside ? " inside" : " outside");
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels wrong, first " << first.str();
}

TEST(VideoFit, PictureScaledToFitAndCentred) {
  struct Case {
    int width, height, clientWidth, clientHeight;
    VideoRect rect;
  };
  const Case cases[] = {
      {320, 240, 1024, 768, {0, 0, 1024, 768}},
      {640, 360, 1024, 768, {0, 96, 1024, 576}},
      {1280, 720, 1024, 768, {0, 96, 1024, 576}},
      {300, 400, 1024, 768, {224, 0, 576, 768}},  // taller than wide: bars left and right
      {333, 250, 1024, 768, {1, 0, 1022, 768}},   // 768 / 250 = 3.072; 333 × 3.072 = 1022.976 rounds down
      {1, 1, 1024, 768, {128, 0, 768, 768}},
      {0, 240, 1024, 768, {}},
      {320, 240, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const VideoRect got = ravelin::sound::FitPicture(c.width, c.height, c.clientWidth, c.clientHeight);
    EXPECT_EQ(got, c.rect) << c.width << "x" << c.height << " -> (" << got.x << ", " << got.y << ") "
                           << got.width << "x" << got.height;
  }
}

TEST_F(VideoTest, PictureFillsItsFittedRectangleWithBlackAround) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  struct Case {
    const char* clip;
    VideoRect rect;
  };
  const Case cases[] = {
      {"halves_320x240.mp4", {0, 0, 1024, 768}},
      {"halves_640x360.mp4", {0, 96, 1024, 576}},
  };
  for (const Case& c : cases) {
    Screenshot shot;
    RtInt result = -1;
    {
      User user([&] {
        // Until the new video's first picture is up, the window may still
        // show the last one: the screenshot is the first that is right.
        ravelin::testing::WaitUntil(
            [&] {
              shot = Shot();
              return static_cast<bool>(ShowsHalvesIn(shot, c.rect));
            },
            15s);
        Press("space");
      });
      result = VIDEO_PLAY(Clip(c.clip).c_str());
    }
    FRAME_SHOW();
    EXPECT_EQ(result, 0) << c.clip;
    EXPECT_TRUE(ShowsHalvesIn(shot, c.rect)) << c.clip;
  }
  // The program's own drawing is back: a frame it draws shows no video.
  RECT_FILL(10, 10, 20, 20, 0x00FF00);
  EXPECT_EQ(PixelAt(15, 15), 0x00FF00);
  EXPECT_EQ(PixelAt(500, 400), 0);
}

// A key or a mouse button pressed while the video plays ends it long before
// its six seconds are over; VIDEO_PLAY_LOOP ends only that way.
TEST_F(VideoTest, KeyOrButtonEndsTheVideo) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  struct Case {
    const char* what;
    bool loop;
    const char* clip;
    bool button;
  };
  const Case cases[] = {
      {"key, once", false, "halves_320x240.mp4", false},
      {"button, once", false, "halves_320x240.mp4", true},
      {"key, looping a one-second clip", true, "short_320x240.mp4", false},
  };
  for (const Case& c : cases) {
    std::atomic<bool> returned{false};
    bool playingBeforePress = false;
    Clock::time_point pressed;
    RtInt result = -1;
    {
      User user([&] {
        WaitForPicture(512, 100);
        // A looping one-second clip has started again twice by now.
        std::this_thread::sleep_for(c.loop ? 2500ms : 500ms);
        playingBeforePress = !returned && WaitForPicture(512, 100).width > 0;
        pressed = Clock::now();
        if (c.button) {
          Click();
        } else {
          Press("a");
        }
      });
      result = c.loop ? VIDEO_PLAY_LOOP(Clip(c.clip).c_str()) : VIDEO_PLAY(Clip(c.clip).c_str());
      returned = true;
    }
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_TRUE(playingBeforePress) << c.what;
    EXPECT_LT(SecondsSince(pressed), 3.0) << c.what << ": did not end soon after the press";
  }
}

TEST_F(VideoTest, KeyHeldAtTheCallDoesNotEndTheVideo) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  std::atomic<bool> returned{false};
  bool playingAfterRelease = false;
  Clock::time_point pressed;
  RtInt result = -1;
  {
    ravelin::testing::KeysDown held("space");
    // The program sees the key down before it calls.
    ASSERT_TRUE(ravelin::testing::WaitUntil(
        [] {
          FRAME_SHOW();
          return KEY_STATE(57) == 1;
        },
        10s));
    User user([&] {
      std::this_thread::sleep_for(1500ms);
      ravelin::testing::RunCommand("timeout 10 xdotool keyup space");
      std::this_thread::sleep_for(1000ms);
      playingAfterRelease = !returned && WaitForPicture(512, 100).width > 0;
      pressed = Clock::now();
      Press("a");
    });
    result = VIDEO_PLAY(Clip("halves_320x240.mp4").c_str());
    returned = true;
  }
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(playingAfterRelease) << "the held key ended the video";
  EXPECT_LT(SecondsSince(pressed), 3.0) << "a new press did not end it";
}

// Closes the audio device as shutdown does, so the disk driver's file is complete.
void CloseAudio() {
  ravelin::program::StopMusic();
  ravelin::program::StopSound();
}

// Frames of the left channel of what the disk driver wrote.
std::vector<std::int16_t> LeftChannel(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> left;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::int16_t frame[2];
    std::memcpy(frame, bytes.data() + i, sizeof frame);
    left.push_back(frame[0]);
  }
  return left;
}

// Frames where sound begins after at least 0.2 s of silence.
std::vector<std::size_t> Onsets(const std::vector<std::int16_t>& left) {
  std::vector<std::size_t> onsets;
  std::size_t silent = left.size();
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (std::abs(left[i]) <= 64) {
      ++silent;
      continue;
    }
    if (silent >= 22050 / 5) onsets.push_back(i);
    silent = 0;
  }
  return onsets;
}

// The clip's sound track starts a second after its pictures. A short sound
// played just before VIDEO_PLAY marks the call in the mix: the track must be
// heard a second after it (plus the moments the player takes to open the
// file), not as soon as it is decoded. Its first packets sit 24 ms early, as
// AAC's lead-in does, so the second may come up a little short.
TEST_F(VideoTest, SoundTrackKeepsItsPlaceOnThePicturesClock) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  const ravelin::sound_test::Bytes marker = ravelin::sound_test::ToneWav(0.1);
  const std::string markerPath = tempDir_ + "/marker.wav";
  std::ofstream(markerPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(marker.data()), static_cast<std::streamsize>(marker.size()));
  ERROR_CLEAR();
  SOUND_LOAD(markerPath.c_str(), 0, 1);
  ASSERT_EQ(ravelin::Errors().errorCode, 0);
  std::this_thread::sleep_for(300ms);  // silence before the marker
  SOUND_PLAY(0, 0, 1);
  EXPECT_EQ(VIDEO_PLAY(Clip("late_sound_320x240.mp4").c_str()), 0);
  std::this_thread::sleep_for(200ms);
  CloseAudio();

  const std::vector<std::size_t> onsets = Onsets(LeftChannel(audioPath_));
  ASSERT_EQ(onsets.size(), 2u) << "the marker and the sound track, each once";
  const double apart = static_cast<double>(onsets[1] - onsets[0]) / 22050.0;
  EXPECT_GT(apart, 0.94) << "the sound track was played ahead of its pictures";
  EXPECT_LT(apart, 1.4) << "the sound track was played late";
  RecordProperty("seconds_between_marker_and_track", std::to_string(apart));
}

// Without a key the one-second clip plays to its end and returns; its 440 Hz
// sound track reaches the mix whole, at its pitch.
TEST_F(VideoTest, ShortClipPlaysToItsEndWithItsSoundTrack) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(VIDEO_PLAY(Clip("short_320x240.mp4").c_str()), 0);
  const double seconds = SecondsSince(start);
  EXPECT_GT(seconds, 0.9);
  EXPECT_LT(seconds, 5.0);
  std::this_thread::sleep_for(200ms);  // the last buffers reach the file
  CloseAudio();

  const std::vector<std::int16_t> left = LeftChannel(audioPath_);
  // The sounding span, and the tone's pitch from its rising zero crossings.
  std::size_t first = left.size(), last = 0, rising = 0;
  int peak = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (std::abs(left[i]) > 64) {
      first = std::min(first, i);
      last = i;
    }
    peak = std::max(peak, std::abs(static_cast<int>(left[i])));
    if (i > 0 && left[i - 1] < 0 && left[i] >= 0) ++rising;
  }
  ASSERT_LT(first, left.size()) << "the sound track is not heard";
  const double span = static_cast<double>(last - first + 1) / 22050.0;
  EXPECT_NEAR(span, 1.0, 0.15) << "sound lost or repeated";
  EXPECT_NEAR(rising / span, 440.0, 25.0) << "the tone at the wrong pitch";
  EXPECT_GT(peak, 2000);
}

// With no audio device to be had the pictures play alone.
TEST_F(VideoTest, WithoutAnAudioDeviceThePicturesPlayAlone) {
  StartWindow();
  if (HasFatalFailure() || IsSkipped()) return;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // the device opens when first needed
  std::atomic<bool> returned{false};
  bool shown = false;
  {
    User user([&] {
      shown = WaitForPicture(512, 100).width > 0 && !returned;
      Press("a");
    });
    EXPECT_EQ(VIDEO_PLAY(Clip("halves_320x240.mp4").c_str()), 0);
    returned = true;
  }
  EXPECT_TRUE(shown);
  EXPECT_NE(ravelin::testing::ReadFile(LogPath()).find("Sound unavailable"), std::string::npos);
}

}  // namespace
}  // namespace ravelin::video_test
