// The 3D example from outside: its screenshot shows the lit, textured column,
// the shadow it casts on the floor, and the outline of the triangle under the
// mouse.
#include "program_session.h"
#include "screen_reader.h"

namespace {

using namespace std::chrono_literals;

class MeshScene : public ravelin::testing::ProgramTest {};

struct SceneParts {
  int litColumn = 0;    // orange, bright: lit faces of the textured column
  int shadow = 0;       // the floor's green at about half its lit brightness
  int litFloor = 0;     // the floor's green, lit
  int outline = 0;      // the yellow outline of the triangle under the mouse
};

SceneParts Classify(const ravelin::testing::Screenshot& shot) {
  SceneParts parts;
  for (int y = 40; y < shot.height; ++y) {  // below the two lines of text
    for (int x = 0; x < shot.width; ++x) {
      const unsigned char* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
      const int r = p[0], g = p[1], b = p[2];
      if (r > 150 && g > 90 && r > g + 30 && g > b + 20) ++parts.litColumn;
      // Below the fogged band at the horizon, where the shadow falls.
      if (y >= 200 && g > r + 15 && g > b + 15 && g >= 45 && g <= 80) ++parts.shadow;
      if (g > r + 30 && g > b + 30 && g >= 115) ++parts.litFloor;
      if (r > 200 && g > 200 && b < 80) ++parts.outline;
    }
  }
  return parts;
}

TEST_F(MeshScene, ShowsTheLitMeshItsShadowAndThePickedTriangle) {
  auto child = Launch(ravelin::testing::BuildDirectory() + "/examples/mesh_scene", "mesh_scene");
  // The column stands at the window's centre whichever way it has turned.
  ravelin::testing::RunCommand("timeout 10 xdotool mousemove --window " + windowId_ + " 320 250");
  ravelin::testing::Screenshot shot;
  SceneParts parts;
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] {
    shot = ravelin::testing::TakeScreenshot(windowId_, 640, 480);
    if (shot.width != 640) return false;
    parts = Classify(shot);
    return parts.litColumn > 1500 && parts.shadow > 1500 && parts.litFloor > 20000 && parts.outline > 50;
  }, 30s)) << "lit column " << parts.litColumn << ", shadow " << parts.shadow << ", lit floor " << parts.litFloor
           << ", outline " << parts.outline << "\n" << Diagnosis();
  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);
}

}  // namespace
