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
  Screenshot Shot() { return ravelin::testing::TakeScreenshot(windowId_, kWidth, kHeight); }
  // Every crate carries one red emblem; crates never overlap, so emblems count crates.
  std::vector<Blob> Crates(const Screenshot& shot) { return FindBlobs(shot, 138, 31, 31, 12, 12); }
  std::vector<Blob> Crates() { return Crates(Shot()); }
  // The program's mouse mark: the centre of the red cross it draws.
  bool Cursor(double& x, double& y) {
    std::vector<Blob> parts = FindBlobs(Shot(), 255, 0, 0, 60, 1);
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
  // The mouse is captured (relative motion): move it by the difference
  // between where the program shows it and where it should go.
  void MoveMouseTo(double x, double y) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      double cx = 0, cy = 0;
      ASSERT_TRUE(Cursor(cx, cy)) << "no cursor mark on screen";
      int dx = static_cast<int>(x - cx), dy = static_cast<int>(y - cy);
      if (std::abs(dx) <= 2 && std::abs(dy) <= 2) return;
      RunCommand("xdotool mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
      std::this_thread::sleep_for(200ms);
    }
  }
  void Drag(int dx, int dy, int steps) {
    for (int i = 0; i < steps; ++i) {
      RunCommand("xdotool mousemove_relative -- " + std::to_string(dx / steps) + " " + std::to_string(dy / steps));
      std::this_thread::sleep_for(60ms);
    }
  }
  static const Blob* Near(const std::vector<Blob>& crates, double x, double y, double distance) {
    for (const Blob& c : crates) {
      if (std::hypot(c.x - x, c.y - y) <= distance) return &c;
    }
    return nullptr;
  }
  // Waits until the last crate has come (22 seconds after start) and nothing
  // moves between two looks a second apart.
  std::vector<Blob> SettledCrates() {
    std::this_thread::sleep_until(started_ + 22s);
    std::vector<Blob> last = Crates();
    for (int look = 0; look < 90; ++look) {
      std::this_thread::sleep_for(1s);
      std::vector<Blob> now = Crates();
      bool still = !now.empty() && now.size() == last.size();
      for (std::size_t i = 0; still && i < now.size(); ++i) {
        still = std::hypot(now[i].x - last[i].x, now[i].y - last[i].y) < 1.0;
      }
      if (still) return now;
      last = now;
    }
    ADD_FAILURE() << "the crates never came to rest";
    return last;
  }
  std::unique_ptr<ravelin::testing::ChildProcess> LaunchCratefaller() {
    auto child = Launch(CratefallerProgram(), "cratefaller");
    started_ = std::chrono::steady_clock::now();
    return child;
  }

  std::chrono::steady_clock::time_point started_;
};

TEST_F(Cratefaller, CratesFallOneASecondAndSettleOnTheSlab) {
  auto child = LaunchCratefaller();
  EXPECT_EQ(ravelin::testing::WindowTitle(windowId_), "cratefaller");
  EXPECT_EQ(Count(Log(), "Init GFX"), 1u);

  std::this_thread::sleep_until(started_ + 1500ms);
  EXPECT_EQ(Crates().size(), 0u) << "no crate before 2 seconds";
  std::this_thread::sleep_until(started_ + 4500ms);
  std::size_t early = Crates().size();
  EXPECT_GE(early, 1u);
  EXPECT_LE(early, 4u) << "one crate a second";

  // The slab spans the whole window, so a crate pushed over its end may leave
  // the window; none may sink into the slab.
  std::vector<Blob> crates = SettledCrates();
  EXPECT_GE(crates.size(), 12u);
  EXPECT_LE(crates.size(), 20u);
  for (const Blob& c : crates) {
    EXPECT_LT(c.bottom, kSlabTop) << "a crate sank into the slab at x " << c.x;
    EXPECT_GT(c.top, 0) << "a crate is out of the window at x " << c.x;
  }
  ravelin::testing::HoldKeys("Escape", 300);
  ExpectCleanEnd(*child);
}

TEST_F(Cratefaller, CratesCanBeGrabbedDraggedAndDropped) {
  auto child = LaunchCratefaller();
  std::vector<Blob> crates = SettledCrates();
  ASSERT_FALSE(crates.empty());
  const std::size_t resting = crates.size();
  // The highest crate has nothing on top of it.
  const Blob top = *std::min_element(crates.begin(), crates.end(), [](const Blob& a, const Blob& b) { return a.y < b.y; });

  // Pressing on the crate and moving the mouse up drags it along.
  MoveMouseTo(top.x, top.y);
  RunCommand("xdotool mousedown 1");
  std::this_thread::sleep_for(200ms);
  Drag(0, -200, 8);
  std::this_thread::sleep_for(1s);
  double cx = 0, cy = 0;
  ASSERT_TRUE(Cursor(cx, cy));
  EXPECT_NE(Near(Crates(), cx, cy, 40), nullptr) << "the crate follows the mouse";

  // Releasing lets it fall back onto the pile.
  RunCommand("xdotool mouseup 1");
  std::this_thread::sleep_for(3s);
  std::vector<Blob> after = Crates();
  EXPECT_EQ(Near(after, cx, cy, 40), nullptr) << "the crate fell";
  EXPECT_GE(after.size() + 1, resting) << "at most the dropped crate may tumble out of sight";

  // Pressing on empty space and then moving onto a crate grabs it.
  crates = SettledCrates();
  const Blob target = *std::min_element(crates.begin(), crates.end(), [](const Blob& a, const Blob& b) { return a.y < b.y; });
  MoveMouseTo(target.x, 60);
  RunCommand("xdotool mousedown 1");
  Drag(0, static_cast<int>(target.y - 60), 8);
  std::this_thread::sleep_for(300ms);
  Drag(0, -200, 8);
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(Cursor(cx, cy));
  EXPECT_NE(Near(Crates(), cx, cy, 40), nullptr) << "grabbed on the way";
  RunCommand("xdotool mouseup 1");
  std::this_thread::sleep_for(3s);

  // Pressing on the ground and moving along it does nothing: the scene stays as it was.
  crates = SettledCrates();
  MoveMouseTo(500, 715);
  RunCommand("xdotool mousedown 1");
  Drag(0, 40, 4);
  std::this_thread::sleep_for(1s);
  std::vector<Blob> unmoved = Crates();
  ASSERT_EQ(unmoved.size(), crates.size());
  for (std::size_t i = 0; i < crates.size(); ++i) {
    EXPECT_LT(std::hypot(unmoved[i].x - crates[i].x, unmoved[i].y - crates[i].y), 1.0) << "crate " << i << " moved";
  }
  RunCommand("xdotool mouseup 1");

  ravelin::testing::HoldKeys("Escape", 300);
  ExpectCleanEnd(*child);
}

struct QuitPath {
  const char* name;
  void (*act)(const std::string& windowId);
};

void PrintTo(const QuitPath& path, std::ostream* out) { *out << path.name; }

class CratefallerQuits : public Cratefaller, public ::testing::WithParamInterface<QuitPath> {};

TEST_P(CratefallerQuits, EndsWithExitCodeZero) {
  auto child = Launch(CratefallerProgram(), "cratefaller");
  std::this_thread::sleep_for(500ms);
  GetParam().act(windowId_);
  ExpectCleanEnd(*child);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CratefallerQuits,
    ::testing::Values(QuitPath{"Escape", [](const std::string&) { ravelin::testing::HoldKeys("Escape", 300); }},
                      QuitPath{"AltF4", [](const std::string&) { ravelin::testing::HoldKeys("alt+F4", 300); }},
                      QuitPath{"Close", [](const std::string& id) { ravelin::testing::CloseWindow(id); }}),
    [](const ::testing::TestParamInfo<QuitPath>& info) { return std::string(info.param.name); });

TEST_F(Cratefaller, RunsWithoutItsMediaAndEndsCleanly) {
  // A copy of the program in a folder without "Media".
  std::filesystem::path lonely = std::filesystem::path(tempDir_) / "lonely";
  std::filesystem::create_directory(lonely);
  std::filesystem::copy_file(CratefallerProgram(), lonely / "cratefaller");
  auto child = Launch((lonely / "cratefaller").string(), "cratefaller");
  std::this_thread::sleep_for(3500ms);
  EXPECT_TRUE(child->Running());
  double cx = 0, cy = 0;
  EXPECT_TRUE(Cursor(cx, cy)) << "the program still draws";
  ravelin::testing::HoldKeys("Escape", 300);
  ExpectCleanEnd(*child);
}

}  // namespace
