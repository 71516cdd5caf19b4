// A picture, rotated, lines, a rectangle and text, where the program put them.
#include "program_session.h"
#include "screen_reader.h"

namespace {

using namespace std::chrono_literals;
using ravelin::testing::FindBlobs;

class Showcase : public ravelin::testing::ProgramTest {};

TEST_F(Showcase, EverythingLandsWhereItWasDrawn) {
  auto child = Launch(ravelin::testing::BuildDirectory() + "/examples/showcase", "showcase");
  // Every frame draws the whole picture; the frame counter at the bottom shows
  // that one has been presented.
  ravelin::testing::Screenshot shot;
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] {
    shot = ravelin::testing::TakeScreenshot(windowId_, 480, 320);
    auto white = FindBlobs(shot, 255, 255, 255, 0, 1);
    return std::any_of(white.begin(), white.end(), [](const auto& b) { return b.y > 270; });
  }, 30s)) << "no frame was shown\n" << Diagnosis();
  ASSERT_EQ(shot.width, 480);

  // The crate's emblem sits at the centre of both copies: plain at (8, 40), and
  // turned a quarter about (272, 143).
  auto emblems = FindBlobs(shot, 138, 31, 31, 12, 12);
  ASSERT_EQ(emblems.size(), 2u);
  std::sort(emblems.begin(), emblems.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  EXPECT_NEAR(emblems[0].x, 8 + 72, 2);
  EXPECT_NEAR(emblems[0].y, 40 + 23, 2);
  EXPECT_NEAR(emblems[1].x, 272, 2);
  EXPECT_NEAR(emblems[1].y, 143, 2);
  // Turned, the crate stands upright: its dark frame spans 144 pixels down.
  auto frame = FindBlobs(shot, 0x4a, 0x2e, 0x10, 6, 50);
  bool upright = std::any_of(frame.begin(), frame.end(), [](const auto& b) { return b.bottom - b.top >= 140 && b.x > 240; });
  EXPECT_TRUE(upright);

  // Lines include both end points; the rectangle covers exactly its pixels.
  EXPECT_TRUE(shot.Matches(8, 300, 0, 255, 0, 0));
  EXPECT_TRUE(shot.Matches(470, 300, 0, 255, 0, 0));
  EXPECT_TRUE(shot.Matches(430, 70, 255, 0, 0, 0));
  EXPECT_TRUE(shot.Matches(400, 200, 0, 0, 255, 0));
  EXPECT_TRUE(shot.Matches(439, 229, 0, 0, 255, 0));
  EXPECT_FALSE(shot.Matches(440, 230, 0, 0, 255, 0));

  // Text in the built-in font: white glyph pixels inside the text's cells only.
  auto white = FindBlobs(shot, 255, 255, 255, 0, 1);
  ASSERT_FALSE(white.empty());
  for (const auto& glyph : white) {
    if (glyph.y > 40) continue;  // the frame counter at the bottom
    EXPECT_GE(glyph.x, 8);
    EXPECT_LT(glyph.x, 8 + 16 * 8);
    EXPECT_GE(glyph.top, 8);
    EXPECT_LE(glyph.bottom, 16);
  }

  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);
}

}  // namespace
