// The collision commands against objects in slots, placed and turned by the
// current placement; hit flags, distances and last faces worked out by hand.
#include <cmath>

#include "scene_fixture.h"
#include "unit_cube.h"

namespace {

using scene_test::PutObject;
using scene_test::Vertex;

// Turns the shared unit cube positions into mesh vertices one for one, in the same order. The face
// numbers the commands report therefore match the geometry tests: the expected faces are multiples
// of three, and 24 and 27 are the two triangles of the +z face.
std::vector<scene_test::MeshVertex> Cube() {
  std::vector<scene_test::MeshVertex> out;
  for (const auto& p : scene_test::UnitCubePositions()) out.push_back(Vertex(p[0], p[1], p[2]));
  return out;
}

// Every test runs with slots 1 to 4 filled and a 3D view begun. TearDown ends the view whether or
// not the test passed.
class CollisionCommands : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start();
    // Slot 1 is the unit cube, spanning -0.5 to 0.5 on each axis about the object's origin, as a
    // single part.
    PutObject(1, {{Cube()}});
    // Slot 2 is one triangle in the z = 0 plane with legs of 1 along x and y.
    PutObject(2, {{{Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)}}});
    // Two parts: a triangle at z = -3 first, the cube second.
    PutObject(3, {{{Vertex(-1, -1, -3), Vertex(1, -1, -3), Vertex(0, 1, -3)}}, {Cube()}});
    PutObject(4, {{{Vertex(0, 0, 0), Vertex(1, 0, 0)}}});  // too short for a triangle
    VIEW3D_BEGIN(1, 100, 45);
  }
  void TearDown() override {
    VIEW3D_END();
    RuntimeTest::TearDown();
  }
};

enum class Placement { None, Moved, MovedAndTurned };

// Every case calls this first. The pop returns to identity, so placements never pile up from one
// case to the next. The move puts the object's origin at scene (10, 0, 0), and the turned cube is
// still hit around x = 10, so the turn spins it about that moved origin.
void Place(Placement p) {
  PLACE_POP();  // back to identity
  if (p == Placement::None) return;
  PLACE_MOVE(10, 0, 0);
  // A quarter turn about y: object +x points along scene -z, object -x along scene +z.
  if (p == Placement::MovedAndTurned) PLACE_ROTATE(90, 0, 1, 0);
}

TEST_F(CollisionCommands, TableOfSpheresBoxesAndRays) {
  struct Case {
    const char* what;
    Placement placement;
    char kind;  // 's'phere, 'b'ox, 'r'ay
    int slot;
    double x, y, z;
    double a, b, c;  // radius; sizes; direction
    // 1 or 0 for a sphere or box, and for a ray the distance to the nearest hit, 0 when nothing is
    // hit. face is -1 whenever no face is recorded, which includes the sphere that holds a vertex
    // and hits without one.
    double result;
    int face;
  };
  // Worked: the cube's +z face lies at z = 0.5. A sphere at z = 1 reaches it with radius 0.55 but
  // not 0.45. A box of height 1.2 at z = 1 reaches down to 0.4, while height 0.8 stops at 0.6. A
  // ray from z = 5 meets the face after 4.5 even with direction -7, so ray results are scene
  // distances. In slot 3 the cube's hit at 4.5 beats the triangle at z = -3, 8 away, and its face
  // is still 24, counted within its own part.
  const Case cases[] = {
      {"sphere over +z", Placement::None, 's', 1, 0.1, -0.05, 1, 0.55, 0, 0, 1, 24},
      {"sphere short of +z", Placement::None, 's', 1, 0.1, -0.05, 1, 0.45, 0, 0, 0, -1},
      {"sphere over scene +z of the moved cube", Placement::Moved, 's', 1, 10.1, -0.05, 1, 0.55, 0, 0, 1, 24},
      {"the moved cube is not at the origin", Placement::Moved, 's', 1, 0.1, -0.05, 1, 0.55, 0, 0, 0, -1},
      // Scene +z is the turned cube's -x face: object point (-1, 0.1, 0).
      {"sphere over scene +z of the turned cube", Placement::MovedAndTurned, 's', 1, 10, 0.1, 1, 0.55, 0, 0, 1, 6},
      {"sphere holding the first vertex", Placement::None, 's', 1, 0.5, -0.5, -0.5, 0.01, 0, 0, 1, -1},
      {"sphere in the triangle's plane", Placement::None, 's', 2, 0.25, 0.25, 0, 0.1, 0, 0, 1, 0},
      {"sphere grazing edge a-b", Placement::None, 's', 2, 0.5, -0.1, 0.05, 0.12, 0, 0, 1, 0},
      {"box through +z", Placement::None, 'b', 1, 0, 0, 1, 0.4, 0.4, 1.2, 1, 24},
      {"box short of +z", Placement::None, 'b', 1, 0, 0, 1, 0.4, 0.4, 0.8, 0, -1},
      {"box through scene +z of the turned cube", Placement::MovedAndTurned, 'b', 1, 10, 0, 1, 0.4, 0.4, 1.2, 1, 6},
      {"box inside the cube touches no face", Placement::None, 'b', 1, 0, 0, 0, 0.2, 0.2, 0.2, 0, -1},
      {"box over the triangle", Placement::None, 'b', 2, 0.2, 0.2, 0, 0.1, 0.1, 0.1, 1, 0},
      {"ray down onto +z", Placement::None, 'r', 1, 0.25, -0.1, 5, 0, 0, -1, 4.5, 24},
      {"unnormalised direction", Placement::None, 'r', 1, 0.25, -0.1, 5, 0, 0, -7, 4.5, 24},
      {"ray away from the cube", Placement::None, 'r', 1, 0.25, -0.1, 5, 0, 0, 1, 0, -1},
      {"ray from inside", Placement::None, 'r', 1, 0.1, -0.2, 0, 0, 0, 1, 0.5, 24},
      // Scene start (10.1, -0.2, 5) is object (-5, -0.2, 0.1); scene -z is object +x.
      {"ray onto the turned cube", Placement::MovedAndTurned, 'r', 1, 10.1, -0.2, 5, 0, 0, -1, 4.5, 6},
      {"ray in the triangle's plane", Placement::None, 'r', 2, -1, 0.2, 0, 1, 0, 0, 0, -1},
      {"nearest over parts: the cube before the far triangle", Placement::None, 'r', 3, 0.25, -0.1, 5, 0, 0, -1, 4.5, 24},
      {"nearest over parts: the triangle alone", Placement::None, 'r', 3, 0.7, -0.8, 5, 0, 0, -1, 8, 0},
      {"a sphere finds the first part that it touches", Placement::None, 's', 3, 0, 0, -3, 0.2, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Place(c.placement);
    double result = 0;
    switch (c.kind) {
      case 's': result = COLLIDE_SPHERE(c.slot, 0, c.x, c.y, c.z, c.a); break;
      case 'b': result = COLLIDE_BOX(c.slot, 0, c.x, c.y, c.z, c.a, c.b, c.c); break;
      default: result = COLLIDE_RAY(c.slot, 0, c.x, c.y, c.z, c.a, c.b, c.c); break;
    }
    EXPECT_NEAR(result, c.result, 1e-4) << c.what;
    // The last face is read straight after each call, so it must come from that call alone.
    EXPECT_EQ(COLLISION_LAST_FACE(), c.face) << c.what;
  }
}

TEST_F(CollisionCommands, EmptySlotsMissingFramesAndShortFramesGiveZero) {
  // A hit first sets the last face to 24, so the -1 expected below shows that each failed lookup
  // resets it rather than keeping the old face.
  COLLIDE_RAY(1, 0, 0.25, -0.1, 5, 0, 0, -1);
  ASSERT_EQ(COLLISION_LAST_FACE(), 24);
  struct Case {
    const char* what;
    int slot, frame;
  };
  // Each object has only frame 0, so frames 1 and -1 are missing. Slot 4 holds two vertices, too
  // few for any triangle.
  const Case cases[] = {{"never filled", 9, 0}, {"outside the table", -1, 0}, {"far outside", 1 << 30, 0},
                        {"frame past the last", 1, 1}, {"negative frame", 1, -1}, {"two vertices", 4, 0}};
  for (const Case& c : cases) {
    // A radius and sizes of 100 would reach any face, so a 0 here comes from the slot or frame and
    // not from distance.
    EXPECT_EQ(COLLIDE_SPHERE(c.slot, c.frame, 0, 0, 0, 100), 0) << c.what;
    EXPECT_EQ(COLLISION_LAST_FACE(), -1) << c.what;
    EXPECT_EQ(COLLIDE_BOX(c.slot, c.frame, 0, 0, 0, 100, 100, 100), 0) << c.what;
    EXPECT_EQ(COLLIDE_RAY(c.slot, c.frame, 0, 0, 5, 0, 0, -1), 0.0) << c.what;
    EXPECT_EQ(COLLISION_LAST_FACE(), -1) << c.what;
  }
}

TEST_F(CollisionCommands, SphereAgainstTheBoxAtThePlacement) {
  // With the move and the quarter turn the box is centred at scene (10, 0, 0). Worked: scene (10,
  // 0, 1.5) is 1.5 out along object -x, 0.5 past the half width of 1, so radius 0.5 touches and
  // 0.4 misses. Scene (12.5, 0, 0) is object z 2.5, inside the half length of 3, while (13.5, 0,
  // 0) is 0.5 past it.
  Place(Placement::MovedAndTurned);
  EXPECT_EQ(COLLIDE_SPHERE_BOX(10, 0, 0, 0, 2, 2, 2), 1) << "the centre at the placement's origin hits";
  // The box is 2 wide along scene z (object x) and 6 along scene x (object z).
  EXPECT_EQ(COLLIDE_SPHERE_BOX(10, 0, 1.5, 0.5, 2, 2, 6), 1);
  EXPECT_EQ(COLLIDE_SPHERE_BOX(10, 0, 1.5, 0.4, 2, 2, 6), 0);
  EXPECT_EQ(COLLIDE_SPHERE_BOX(12.5, 0, 0, 0.1, 2, 2, 6), 1);
  EXPECT_EQ(COLLIDE_SPHERE_BOX(13.5, 0, 0, 0.4, 2, 2, 6), 0);
}

TEST_F(CollisionCommands, DebugModeDrawsTheOutcome) {
  ravelin::Runtime().settings.debugMode = 1;
  CAMERA_SET(0, 0, 5, 0, 0, 0);
  // The marker is the only thing drawn: the first pixel of its box shows its colour.
  auto marker = [this] {
    // The sample is taken at x box[0], halfway between the y values box[1] and box[3]. The lambda
    // gives -1 when box[2] is negative, that is, when nothing was drawn.
    std::array<int, 4> box = BoundingBox();
    return box[2] >= 0 ? PixelAt(box[0], box[1] + (box[3] - box[1]) / 2) : -1;
  };
  EXPECT_EQ(COLLIDE_SPHERE(1, 0, 0.1, -0.05, 1, 0.55), 1);
  RtInt hit = marker();
  // Cleared between the calls so the second marker cannot read the first one's pixels.
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(COLLIDE_SPHERE(1, 0, 0, 0, 3, 0.1), 0);
  RtInt miss = marker();
  ravelin::Runtime().settings.debugMode = 0;
  // These checks read PixelAt with red in the low byte and green in the next.
  EXPECT_EQ(hit & 0xFF, 255) << "red for a hit";
  EXPECT_EQ(miss >> 8 & 0xFF, 255) << "green for a miss";
}

}  // namespace
