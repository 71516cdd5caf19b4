// cratefaller as a user sees it: crates fall, pile up and can be dragged.
#include <cmath>
#include <filesystem>

#include "program_session.h"
#include "screen_reader.h"

namespace {

using namespace std::chrono_literals;
using ravelin::testing::Blob;
using ravelin::testing::Count;
using ravelin::testing::FindBlobs;
using ravelin::testing::RunCommand;
using ravelin::testing::Screenshot;

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSlabTop = 670;  // ground body at y 700, 60 pixels high

std::string CratefallerProgram() { return ravelin::testing::BuildDirectory() + "/app/cratefaller"; }

class Cratefaller : public ravelin::testing::ProgramTest {
 protected:
  // A whole picture of the window; an empty one only when none could be had.
  Screenshot Shot() {
    Screenshot shot;
    EXPECT_TRUE(ravelin::testing::WaitUntil([&] {
      shot = ravelin::testing::TakeScreenshot(windowId_, kWidth, kHeight);
      return shot.width == kWidth;
    }, 10s)) << "no screenshot of the window";
    return shot;
  }
  // Every crate carries one red emblem; crates never overlap, so emblems count crates.
  std::vector<Blob> Crates(const Screenshot& shot) { return FindBlobs(shot, 138, 31, 31, 12, 12); }
  std::vector<Blob> Crates() { return Crates(Shot()); }
  // The program's mouse mark: the centre of the red cross it draws.
  static bool MarkIn(const Screenshot& shot, double& x, double& y) {
    std::vector<Blob> parts = FindBlobs(shot, 255, 0, 0, 60, 1);
    if (parts.empty()) return false;
    double sx = 0, sy = 0, n = 0;
    for (const Blob& b : parts) {
      sx += b.x * b.pixels;
      sy += b.y * b.pixels;
      n += b.pixels;
    }
    x = sx / n;
    y = sy / n;
    return true;
  }
  bool Cursor(double& x, double& y) {
    lastShot_ = Shot();
    if (!MarkIn(lastShot_, x, y)) return false;
    markX_ = x;
    markY_ = y;
    return true;
  }
  // Moves the mouse by (dx, dy) and waits until the program has drawn its mark
  // somewhere new: a frame that has taken every input sent before. Only the
  // test moves the mouse, so the mark stays where it was last seen.
  bool Nudge(int dx, int dy) {
    double x0 = markX_, y0 = markY_;
    if (x0 < 0 && !Cursor(x0, y0)) {
      ADD_FAILURE() << "no cursor mark on screen";
      return false;
    }
    RunCommand("xdotool mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
    // At least half the way: the edges of the mark shimmer over what moves beneath it.
    const double enough = std::max(1.0, std::hypot(dx, dy) / 2);
    bool moved = ravelin::testing::WaitUntil([&] {
      double x = 0, y = 0;
      return Cursor(x, y) && std::hypot(x - x0, y - y0) >= enough;
    }, 10s);
    EXPECT_TRUE(moved) << "the mark never followed the mouse";
    return moved;
  }
  // The mouse is captured (relative motion): move it by the difference
  // between where the program shows it and where it should go.
  bool MoveMouseTo(double x, double y) {
    double cx = 0, cy = 0;
    if (!Cursor(cx, cy)) {
      ADD_FAILURE() << "no cursor mark on screen";
      return false;
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
      int dx = static_cast<int>(x - markX_), dy = static_cast<int>(y - markY_);
      if (std::abs(dx) <= 2 && std::abs(dy) <= 2) return true;
      if (!Nudge(dx, dy)) return false;
    }
    bool there = std::abs(markX_ - x) <= 3 && std::abs(markY_ - y) <= 3;
    EXPECT_TRUE(there) << "the mark did not reach (" << x << ", " << y << ")";
    return there;
  }
  // Presses the left button, then moves the mouse a little, so the program
  // has surely taken the press once it shows the mark moved.
  bool Press() {
    RunCommand("xdotool mousedown 1");
    return Nudge(2, 0);
  }
  bool Drag(int dx, int dy, int steps) {
    for (int i = 0; i < steps; ++i) {
      if (!Nudge(dx / steps, dy / steps)) return false;
    }
    return true;
  }
  static const Blob* Near(const std::vector<Blob>& crates, double x, double y, double distance) {
    for (const Blob& c : crates) {
      if (std::hypot(c.x - x, c.y - y) <= distance) return &c;
    }
    return nullptr;
  }
  static bool Same(const std::vector<Blob>& a, const std::vector<Blob>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::hypot(a[i].x - b[i].x, a[i].y - b[i].y) >= 1.0) return false;
    }
    return true;
  }
  // Runs the program in fixed-step time: each frame is 1/60 s of the
  // program's clock however long it takes to draw, so the scene plays out as
  // fast as the machine draws and a busy machine cannot change it. Every
  // sixtieth frame goes on file, and the files count the program's seconds.
  void UseFixedStep() {
    framesDir_ = tempDir_ + "/seconds";
    extraEnv_ = {{"RAVELIN_FIXED_STEP", "1"}, {"RAVELIN_FRAMES", framesDir_ + ",every=60"}};
  }
  // Seconds on the program's clock: the real time since the spawn, or in
  // fixed-step time the frames on file.
  std::chrono::milliseconds ProgramTime() const {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    if (framesDir_.empty()) return duration_cast<milliseconds>(std::chrono::steady_clock::now() - spawned_);
    std::error_code error;
    std::filesystem::directory_iterator files(framesDir_, error);
    if (error) return 0ms;
    return 1000ms * std::distance(files, std::filesystem::directory_iterator{});
  }
  // The crates once all have come and nothing moves. The program's clock
  // starts after the spawn, so the twentieth crate (2 s, then one a second)
  // cannot come before 21 s on it; from then on the scene counts as settled
  // when it looks the same for 2.5 s of it, in which another crate would
  // have come if one were still due.
  std::vector<Blob> SettledCrates() {
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (ProgramTime() < 21s && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(100ms);
    }
    std::vector<Blob> reference = Crates();
    auto since = ProgramTime();
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(framesDir_.empty() ? 250ms : 50ms);
      std::vector<Blob> now = Crates();
      if (now.empty() || !Same(now, reference)) {
        reference = now;
        since = ProgramTime();
      } else if (ProgramTime() - since >= 2500ms) {
        return now;
      }
    }
    ADD_FAILURE() << "the crates never came to rest";
    return reference;
  }

  std::string framesDir_;          // where a fixed-step run saves a frame a second
  Screenshot lastShot_;            // the last look at the mark
  double markX_ = -1, markY_ = -1;  // where it was seen then
};

TEST_F(Cratefaller, CratesFallOneASecondAndSettleOnTheSlab) {
  auto child = Launch(CratefallerProgram(), "cratefaller");
  EXPECT_EQ(ravelin::testing::WindowTitle(windowId_), "cratefaller");
  EXPECT_EQ(Count(Log(), "Init GFX"), 1u);

  // Look until the first crate shows. The first comes 2 s after the program's
  // clock starts, and that clock starts after the spawn.
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastEmptyLook = spawned_, firstCrateSeen;
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] {
    Clock::time_point lookStart = Clock::now();
    if (Crates().empty()) {
      lastEmptyLook = lookStart;
      return false;
    }
    firstCrateSeen = Clock::now();
    return true;
  }, 30s)) << "no crate came\n" << Diagnosis();
  EXPECT_GE(firstCrateSeen - spawned_, 2s) << "no crate before 2 seconds";
  // One a second: the third comes at least 2 s after the first, which came
  // after the last look without one (less the time one frame may take to show).
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return Crates().size() >= 3; }, 30s)) << "crates stopped coming";
  EXPECT_GE(Clock::now() - std::max(lastEmptyLook, spawned_ + 2s), 1500ms) << "one crate a second";

  // The slab spans the whole window, so a crate pushed over its end may leave
  // the window; none may sink into the slab.
  std::vector<Blob> crates = SettledCrates();
  EXPECT_GE(crates.size(), 12u);
  EXPECT_LE(crates.size(), 20u);
  for (const Blob& c : crates) {
    EXPECT_LT(c.bottom, kSlabTop) << "a crate sank into the slab at x " << c.x;
    EXPECT_GT(c.top, 0) << "a crate is out of the window at x " << c.x;
  }
  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);
}

// The one real-time run of the scene is above; the drags run in fixed-step
// time, on real X pointer events all the same.
TEST_F(Cratefaller, CratesCanBeGrabbedDraggedAndDropped) {
  UseFixedStep();
  auto child = Launch(CratefallerProgram(), "cratefaller");
  std::vector<Blob> crates = SettledCrates();
  ASSERT_FALSE(crates.empty());
  const std::size_t resting = crates.size();
  // The highest crate has nothing on top of it.
  const Blob top = *std::min_element(crates.begin(), crates.end(), [](const Blob& a, const Blob& b) { return a.y < b.y; });

  // Pressing on the crate and moving the mouse up drags it along.
  ASSERT_TRUE(MoveMouseTo(top.x, top.y));
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Drag(0, -200, 8));
  double cx = 0, cy = 0;
  ASSERT_TRUE(Cursor(cx, cy));
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return Near(Crates(), cx, cy, 40) != nullptr; }, 10s))
      << "the crate follows the mouse";

  // Releasing lets it fall back onto the pile.
  RunCommand("xdotool mouseup 1");
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return Near(Crates(), cx, cy, 40) == nullptr; }, 10s))
      << "the crate fell";
  crates = SettledCrates();
  EXPECT_GE(crates.size() + 1, resting) << "at most the dropped crate may tumble out of sight";

  // Pressing on empty space and then moving onto a crate grabs it.
  const Blob target = *std::min_element(crates.begin(), crates.end(), [](const Blob& a, const Blob& b) { return a.y < b.y; });
  ASSERT_TRUE(MoveMouseTo(target.x, 60));
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Drag(0, static_cast<int>(target.y - 60), 8));
  ASSERT_TRUE(Drag(0, -200, 8));
  ASSERT_TRUE(Cursor(cx, cy));
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return Near(Crates(), cx, cy, 40) != nullptr; }, 10s))
      << "grabbed on the way";
  RunCommand("xdotool mouseup 1");

  // Pressing on the ground and moving along it does nothing: the scene stays
  // as it was, in each of the frames that show the mark moving on.
  crates = SettledCrates();
  ASSERT_TRUE(MoveMouseTo(500, 715));
  ASSERT_TRUE(Press());
  for (int step = 0; step < 8; ++step) {
    ASSERT_TRUE(Nudge(step < 4 ? 0 : 10, step < 4 ? 10 : 0));
    std::vector<Blob> unmoved = Crates(lastShot_);
    ASSERT_EQ(unmoved.size(), crates.size());
    for (std::size_t i = 0; i < crates.size(); ++i) {
      EXPECT_LT(std::hypot(unmoved[i].x - crates[i].x, unmoved[i].y - crates[i].y), 1.0)
          << "crate " << i << " moved";
    }
  }
  RunCommand("xdotool mouseup 1");

  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);
}

TEST_F(Cratefaller, RunsWithoutItsMediaAndEndsCleanly) {
  // A copy of the program in a folder without "Media".
  std::filesystem::path lonely = std::filesystem::path(tempDir_) / "lonely";
  std::filesystem::create_directory(lonely);
  std::filesystem::copy_file(CratefallerProgram(), lonely / "cratefaller");
  auto child = Launch((lonely / "cratefaller").string(), "cratefaller");
  // Crates come (with nothing to draw them) from 2 s after the scene is set
  // up, which is before the first frame shows; the program must live on well
  // past that and keep drawing.
  double cx = 0, cy = 0;
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return Cursor(cx, cy); }, 30s)) << "nothing drawn\n" << Diagnosis();
  std::this_thread::sleep_for(3500ms);  // on the program's clock, past the first two crates
  EXPECT_TRUE(Nudge(5, 5)) << "the program still draws";
  EXPECT_TRUE(child->Running());
  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);
}

}  // namespace
