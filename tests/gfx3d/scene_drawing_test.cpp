// The 3D view drawn into a real window and read back: placement and the
// world-screen conversions agree with the pixels, fog, culling and one light
// match the fixed-function formulas, and a stencil shadow darkens exactly the
// pixels under its occluder by half.
#include <GL/gl.h>

#include <cmath>
#include <fstream>

#include "gfx3d/frame_blend.h"
#include "gfx3d/projection.h"
#include "scene_fixture.h"

namespace {

using scene_test::PutObject;
using scene_test::SquareY;
using scene_test::SquareZ;
using scene_test::Vertex;

// The window is 320 by 240 pixels, so Centre() reads the pixel at (160, 120).
constexpr int kWidth = 320, kHeight = 240;

// Colours pack red in the low byte, green in the next and blue in the third. So 0x0000FF is pure
// red and 0xFF0000 pure blue.
int Red(RtInt c) { return c & 255; }
int Green(RtInt c) { return (c >> 8) & 255; }
int Blue(RtInt c) { return (c >> 16) & 255; }

// Window pixel position, with y counted from the top, plus the depth that WORLD_TO_SCREEN returns
// alongside it.
struct Screen {
  double x = 0, y = 0, depth = 0;
};

// Uses EXPECT rather than ASSERT because the function returns a value. A failed conversion is
// recorded and the caller gets a zeroed point.
Screen Project(double x, double y, double z) {
  Screen s;
  EXPECT_EQ(WORLD_TO_SCREEN(x, y, z, s.x, s.y, s.depth), 1);
  return s;
}

// Signed area test of pixel centre p against the triangle's edges, in pixels:
// the smallest distance to an edge line, positive inside.
double InsideBy(Screen a, Screen b, Screen c, double px, double py) {
  // Twice the signed area; its sign gives the triangle's winding on screen. Multiplying by that
  // sign keeps distances positive inside for either winding. Example: a=(0,0), b=(10,0), c=(0,10)
  // gives area 100 and sign 1. Pixel (2,2) then lies 2, 4.24 and 2 pixels from the three edges, so
  // the result is 2.
  double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  double sign = area > 0 ? 1 : -1;
  // Starts far above any real distance, so the first edge always sets the minimum.
  double least = 1e9;
  const Screen corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    Screen p = corners[k], q = corners[(k + 1) % 3];
    double ex = q.x - p.x, ey = q.y - p.y;
    // Cross product of the edge with the vector from its start to the pixel, divided by the edge
    // length. This is the perpendicular distance from the edge line.
    double d = sign * (ex * (py - p.y) - ey * (px - p.x)) / std::hypot(ex, ey);
    least = std::min(least, d);
  }
  return least;
}

// Each test opens a real 320 by 240 window through the runtime fixture. Teardown ends the 3D view
// before the runtime goes, so tests may leave a view open. Calling VIEW3D_END with no view open is
// tolerated, as SceneCommandsOutsideTheView shows.
class Scene3DDrawing : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(60, false, kWidth, kHeight);
  }
  void TearDown() override {
    VIEW3D_END();
    RuntimeTest::TearDown();
  }
  // The colour at the window's centre.
  RtInt Centre() { return PixelAt(kWidth / 2, kHeight / 2); }
};

TEST_F(Scene3DDrawing, PlacedTriangleLandsOnThePixelsWorldToScreenPredicts) {
  // One right triangle with unit legs along x and y, its right angle at the local origin.
  PutObject(1, {{{Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)}}});
  // Near 1, far 100, 45° field of view: the arguments ProjectionFollowsTheFieldOfView passes to
  // ProjectionFor.
  VIEW3D_BEGIN(1, 100, 45);
  CAMERA_SET(0, 0, 5, 0, 0, 0);
  // Placement applies rotations before the move. So each local corner is first turned 30° about z,
  // then shifted by (-0.5, -0.3).
  PLACE_MOVE(-0.5, -0.3, 0);
  PLACE_ROTATE(30, 0, 0, 1);
  OBJ_DRAW(1, 0);
  const double c = std::cos(30 * 3.14159265358979 / 180), s = std::sin(30 * 3.14159265358979 / 180);
  // The expected world corners. (1,0,0) turns to (cos 30°, sin 30°) and (0,1,0) to (-sin 30°, cos
  // 30°), then both move by (-0.5, -0.3).
  const double world[3][3] = {{-0.5, -0.3, 0}, {c - 0.5, s - 0.3, 0}, {-s - 0.5, c - 0.3, 0}};
  Screen corner[3];
  for (int k = 0; k < 3; ++k) corner[k] = Project(world[k][0], world[k][1], world[k][2]);

  std::vector<RtInt> frame = ReadFrame();
  int lit = 0, wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double inside = InsideBy(corner[0], corner[1], corner[2], x + 0.5, y + 0.5);
      RtInt pixel = frame[static_cast<std::size_t>(y) * kWidth + x];
      // Only pixels more than a pixel clear of an edge are judged, leaving the rasteriser's edge
      // rules out. Inside pixels must be the unlit white vertex colour and count towards lit.
      // Outside pixels must be the cleared black.
      if (inside > 1.0) wrong += pixel != 0xFFFFFF, ++lit;
      if (inside < -1.0) wrong += pixel != 0;
    }
  }
  // Makes sure the triangle covered enough pixels for the zero-wrong check to mean something.
  EXPECT_GT(lit, 1000);
  EXPECT_EQ(wrong, 0) << "pixels more than a pixel inside are white, more than a pixel outside black";

  // Back from the screen: each corner, and a pixel read with its depth.
  for (int k = 0; k < 3; ++k) {
    RtNumber x = 0, y = 0, z = 0;
    ASSERT_EQ(SCREEN_TO_WORLD(corner[k].x, corner[k].y, corner[k].depth, x, y, z), 1);
    EXPECT_NEAR(x, world[k][0], 1e-3);
    EXPECT_NEAR(y, world[k][1], 1e-3);
    EXPECT_NEAR(z, world[k][2], 1e-3);
  }
  // The centroid of the projected corners always lies inside the triangle, so its pixel shows the
  // triangle's depth.
  const int px = static_cast<int>((corner[0].x + corner[1].x + corner[2].x) / 3);
  const int py = static_cast<int>((corner[0].y + corner[1].y + corner[2].y) / 3);
  float depth = 0;
  // GL counts rows from the bottom, so the top-down row py becomes kHeight - 1 - py. The value
  // read is window depth in 0…1.
  glReadPixels(px, kHeight - 1 - py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  RtNumber x = 0, y = 0, z = 0;
  // The pixel centre is at +0.5. With the read depth, the point must fall back onto the triangle's
  // plane z = 0.
  ASSERT_EQ(SCREEN_TO_WORLD(px + 0.5, py + 0.5, depth, x, y, z), 1);
  EXPECT_NEAR(z, 0.0, 1e-2) << "the read depth lies in the triangle's plane";
  // Projecting the recovered point again must land on the same pixel centre, closing the round
  // trip.
  Screen again = Project(x, y, z);
  EXPECT_NEAR(again.x, px + 0.5, 1e-2);
  EXPECT_NEAR(again.y, py + 0.5, 1e-2);
}

TEST_F(Scene3DDrawing, FogMixesItsColourByDistance) {
  // A white square at z = 0 with the camera at z = 7, so the eye distance at the centre is 7.
  PutObject(1, {{SquareZ(-1, -1, 1, 1)}});
  struct Case {
    const char* what;
    RtInt colour, mode;
    double start, end;
    double keep;  // share of the object's own colour at eye distance 7
  };
  // Fog colour 0x0000FF is red, so red stays 255 while green and blue fall to 255 × keep. Linear
  // 2…12 keeps (12 − 7)/(12 − 2) = 0.5. Start and end 0 fall back to near 1 … far 15. Exponential
  // density 0.1 keeps e^(−0.1×7). Colour −1 turns fog off.
  const Case cases[] = {
      {"linear 2 … 12", 0x0000FF, 0, 2, 12, 0.5},
      {"linear over near … far", 0x0000FF, 0, 0, 0, (15.0 - 7.0) / (15.0 - 1.0)},
      {"exponential", 0x0000FF, 1, 0.1, 0, std::exp(-0.7)},
      {"off", -1, 0, 2, 12, 1.0},
  };
  for (const Case& c : cases) {
    // Far is 15 here, so the near … far case spans 1 … 15.
    VIEW3D_BEGIN(1, 15, 45);
    CAMERA_SET(0, 0, 7, 0, 0, 0);
    FOG_SET(c.colour, c.mode, c.start, c.end);
    OBJ_DRAW(1, 0);
    RtInt pixel = Centre();
    EXPECT_EQ(Red(pixel), 255) << c.what;
    EXPECT_NEAR(Green(pixel), 255 * c.keep, 2.0) << c.what;
    EXPECT_NEAR(Blue(pixel), 255 * c.keep, 2.0) << c.what;
    // The view ends after each case, so every case sets its fog anew.
    VIEW3D_END();
  }
}

TEST_F(Scene3DDrawing, CullModesHideTheFacesTheirWindingSays) {
  std::vector<scene_test::MeshVertex> clockwise = SquareZ(-1, -1, 1, 1);
  // Swapping the second and third vertex of each triangle reverses its winding. The square then
  // turns clockwise as seen from the camera on +z.
  for (std::size_t i = 0; i < clockwise.size(); i += 3) std::swap(clockwise[i + 1], clockwise[i + 2]);
  PutObject(1, {{SquareZ(-1, -1, 1, 1)}});
  PutObject(2, {{clockwise}});
  struct Case {
    double mode;
    bool counterClockwiseShown, clockwiseShown;
  };
  // Any positive mode hides counter-clockwise faces and any negative mode hides clockwise ones.
  // Zero shows both. Fractional and large values count by their sign alone.
  const Case cases[] = {{0, true, true}, {0.5, false, true}, {1, false, true}, {-0.1, true, false}, {-7, true, false}};
  for (const Case& c : cases) {
    for (int slot : {1, 2}) {
      VIEW3D_BEGIN(1, 100, 45);
      CAMERA_SET(0, 0, 5, 0, 0, 0);
      CULL_SET(c.mode);
      OBJ_DRAW(slot, 0);
      bool shown = Centre() == 0xFFFFFF;
      EXPECT_EQ(shown, slot == 1 ? c.counterClockwiseShown : c.clockwiseShown) << "mode " << c.mode << " slot " << slot;
      VIEW3D_END();
      // Only the colour buffer is cleared, so a culled face leaves the centre black.
      glClear(GL_COLOR_BUFFER_BIT);
    }
  }
}

TEST_F(Scene3DDrawing, OneLightShadesAFlatQuadByTheFixedFunctionFormula) {
  PutObject(1, {{SquareZ(-1, -1, 1, 1)}});
  // Packed as Red/Green/Blue read it: red 200, green 100, blue 50.
  const RtInt lightColour = 200 + 100 * 256 + 50 * 65536;
  // Far along 60° from the quad's normal: cos = 0.5 at every corner.
  const double angle = 60 * 3.14159265358979 / 180;
  struct Case {
    const char* what;
    int light;
    double spot;
    double dirZ;
    double diffuse;  // n·l, or 0 outside the spot
  };
  const Case cases[] = {
      {"point light", 0, 180, 0, 0.5},
      {"light 9 is light 1", 9, 180, 0, 0.5},
      {"wide spot counts as all round", 2, 90, 1, 0.5},
      {"spot pointing away", 3, 30, 1, 0.0},
  };
  for (const Case& c : cases) {
    VIEW3D_BEGIN(1, 100, 45);
    CAMERA_SET(0, 0, 5, 0, 0, 0);
    // The light sits 1000 units out at 60° from the quad's normal, so the direction to it barely
    // changes across the quad and n·l is 0.5. The last three numbers before the spot angle give
    // the spot direction, here (0, 0, dirZ). In the narrow case the +z direction points away from
    // the quad, leaving it outside the 30° cone.
    LIGHT_SET(c.light, lightColour, 1000 * std::sin(angle), 0, 1000 * std::cos(angle), 0, 0, c.dirZ, c.spot);
    OBJ_DRAW(1, 0);
    // Scene ambient 0.2 times the material's default ambient 0.2, plus the
    // diffuse term; no specular (material specular 0).
    RtInt pixel = Centre();
    // For example, red = 255 × 0.04 + 0.5 × 200 ≈ 110.2 for a lit quad, and about 10.2 outside the
    // spot.
    EXPECT_NEAR(Red(pixel), 255 * (0.04 + c.diffuse * 200 / 255.0), 2.0) << c.what;
    EXPECT_NEAR(Green(pixel), 255 * (0.04 + c.diffuse * 100 / 255.0), 2.0) << c.what;
    EXPECT_NEAR(Blue(pixel), 255 * (0.04 + c.diffuse * 50 / 255.0), 2.0) << c.what;
    // Colour −1 switches the light off. Depth is cleared too, so the second draw of the same
    // square passes the depth test.
    LIGHT_SET(c.light, -1, 0, 0, 0, 0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OBJ_DRAW(1, 0);
    EXPECT_EQ(Centre(), 0xFFFFFF) << c.what << ": switched off, lighting goes with the last light";
    VIEW3D_END();
  }
}

TEST_F(Scene3DDrawing, ShadowDarkensExactlyThePixelsUnderItsOccluderByHalf) {
  // A 40 by 40 floor at y = 0, white and unlit, and a 2 by 2 occluder at y = 1.
  PutObject(1, {{SquareY(-20, -20, 20, 20, 0)}});  // floor
  PutObject(2, {{SquareY(-1, -1, 1, 1, 1)}});      // occluder, one unit above
  VIEW3D_BEGIN(0.1, 100, -45);  // orthographic, half-height 4.14
  // The camera looks straight down −y, parallel to the default up (0,1,0). An up of −z gives the
  // view a defined orientation.
  CAMERA_UP(0, 0, -1);
  CAMERA_SET(0, 20, 0, 0, 0, 0);  // straight down
  OBJ_DRAW(1, 0);
  // The shadow's light is taken to be at height 1000. Its rays through the occluder's edge at y =
  // 1 reach the floor at 1000/999 ≈ 1.001 units from the centre.
  OBJ_SHADOW(2, 0, 0, 1000, 0);
  const double reach = 1000.0 / 999.0;  // the footprint from a light 999 units above the occluder
  // Opposite corners of the floor footprint are projected. min and max then order them, whatever
  // way the view turns the axes.
  Screen low = Project(-reach, 0, -reach), high = Project(reach, 0, reach);
  // Projection needs the view, so the view ends only after the corners are found. The frame is
  // read after that.
  VIEW3D_END();
  const double left = std::min(low.x, high.x), right = std::max(low.x, high.x);
  const double top = std::min(low.y, high.y), bottom = std::max(low.y, high.y);
  // The footprint is about 2 units across at roughly 29 pixels per unit (240 pixels over a
  // 8.28-unit height). The check guards against a degenerate box.
  ASSERT_GT(right - left, 20.0);

  std::vector<RtInt> frame = ReadFrame();
  int dark = 0, wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double cx = x + 0.5, cy = y + 0.5;
      // Distance from the pixel centre to the nearest side of the footprint rectangle, positive
      // inside.
      double inside = std::min({cx - left, right - cx, cy - top, bottom - cy});
      RtInt pixel = frame[static_cast<std::size_t>(y) * kWidth + x];
      if (inside > 1.0) {
        ++dark;
        // Shadowed floor must be white halved: every channel 128, within 1.
        wrong += std::abs(Red(pixel) - 128) > 1 || std::abs(Green(pixel) - 128) > 1 || std::abs(Blue(pixel) - 128) > 1;
      } else if (inside < -1.0) {
        // Floor well outside the footprint must stay fully white.
        wrong += pixel != 0xFFFFFF;
      }
    }
  }
  EXPECT_GT(dark, 400);
  EXPECT_EQ(wrong, 0) << "half as bright under the occluder, untouched elsewhere";
}

TEST_F(Scene3DDrawing, ShadowedOccluderDoesNotShadeItsOwnLitFaces) {
  PutObject(1, {{SquareY(-20, -20, 20, 20, 0)}});
  PutObject(2, {{SquareY(-1, -1, 1, 1, 1)}});
  VIEW3D_BEGIN(0.1, 100, -45);
  CAMERA_UP(0, 0, -1);
  CAMERA_SET(0, 20, 0, 0, 0, 0);
  OBJ_DRAW(1, 0);
  OBJ_DRAW(2, 0);
  OBJ_SHADOW(2, 0, 0, 1000, 0);
  VIEW3D_END();
  // The centre shows the occluder's own top, which faces the light and must not fall in its own
  // shadow.
  EXPECT_EQ(Centre(), 0xFFFFFF) << "the lit top of the occluder stays lit";
  EXPECT_EQ(PixelAt(5, 5), 0xFFFFFF) << "the floor away from it too";
}

TEST_F(Scene3DDrawing, DrawingAfterAShadowEndsThePassAndShowsUnshadowed) {
  PutObject(1, {{SquareY(-20, -20, 20, 20, 0)}});
  PutObject(2, {{SquareY(-1, -1, 1, 1, 1)}});
  // The middle square sits at y = 0.5, between floor and occluder, and covers about ±0.5 units:
  // roughly 14 pixels either side of the centre.
  PutObject(3, {{SquareY(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f)}});  // under the occluder, drawn after the shadow
  VIEW3D_BEGIN(0.1, 100, -45);
  CAMERA_UP(0, 0, -1);
  CAMERA_SET(0, 20, 0, 0, 0, 0);
  OBJ_DRAW(1, 0);
  OBJ_SHADOW(2, 0, 0, 1000, 0);
  OBJ_DRAW(3, 0);
  // A green line at y = 2, above the occluder, at z = 3 (about 87 pixels from the centre). It is
  // drawn after the shadow pass was ended.
  LINE3D_DRAW(-3, 2, 3, 3, 2, 3, 1, 0x00FF00);
  Screen line = Project(0, 2, 3);
  VIEW3D_END();
  EXPECT_EQ(Centre(), 0xFFFFFF) << "the later object shows, unshadowed";
  // 20 pixels from the centre lies past the later square (about 14 pixels) but inside the
  // footprint (about 29 pixels). That pixel therefore shows shadowed floor.
  EXPECT_NEAR(Red(PixelAt(kWidth / 2, kHeight / 2 + 20)), 128, 1) << "the floor drawn before is shadowed";
  EXPECT_EQ(PixelAt(kWidth / 2, static_cast<int>(line.y)), 0x00FF00) << "the line shows";
}

TEST_F(Scene3DDrawing, AFrameFilledAgainDrawsItsNewRecords) {
  // Drawn frames keep buffer objects; filling the slot again, with records of
  // the same count that may land at the same address, must show the new ones.
  for (RtInt colour : {0x0000FF, 0x00FF00, 0xFF0000}) {
    // PutObject releases the slot and builds it again with the new colour each pass.
    PutObject(1, {{SquareZ(-1, -1, 1, 1, 0, static_cast<std::uint32_t>(colour))}});
    VIEW3D_BEGIN(1, 100, 45);
    CAMERA_SET(0, 0, 5, 0, 0, 0);
    OBJ_DRAW(1, 0);
    OBJ_DRAW(1, 0);  // the second draw comes from the kept buffer
    EXPECT_EQ(Centre(), colour);
    VIEW3D_END();
  }
}

TEST_F(Scene3DDrawing, SceneCommandsOutsideTheViewLeave2DDrawingAlone) {
  PutObject(1, {{SquareZ(-1, -1, 1, 1)}});
  // A translucent 2D blend mode set before any view. It must still hold for the rectangle drawn at
  // the end.
  ALPHA_MODE(-0.5);
  CAMERA_SET(0, 0, 5, 0, 0, 0);
  FOG_SET(0x0000FF, 0, 1, 2);
  CULL_SET(1);
  LIGHT_SET(0, 0xFFFFFF, 0, 0, 5, 0, 0, 0, 180);
  OBJ_DRAW(1, 0);
  LINE3D_DRAW(0, 0, 0, 1, 1, 1, 3, 0xFFFFFF);
  VIEW3D_END();  // no view to end: the translucent mode stays
  // An empty frame's bounding box comes back as {1<<30, 1<<30, −1, −1}: minima left high, maxima
  // low.
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{1 << 30, 1 << 30, -1, -1})) << "nothing drawn";
  RECT_FILL(10, 20, 5, 5, 0xFFFFFF);
  // A 5 by 5 rectangle at (10, 20) covers pixels 10…14 and 20…24 inclusive.
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{10, 20, 14, 24}));
  // White drawn at half strength over black gives red 128.
  EXPECT_NEAR(Red(PixelAt(12, 22)), 128, 1) << "2D blending as the program set it";
}

TEST_F(Scene3DDrawing, ShowingAFrameEndsTheShadowPassAndTheView) {
  PutObject(1, {{SquareY(-20, -20, 20, 20, 0)}});
  PutObject(2, {{SquareY(-1, -1, 1, 1, 1)}});
  VIEW3D_BEGIN(0.1, 100, -45);
  CAMERA_UP(0, 0, -1);
  CAMERA_SET(0, 20, 0, 0, 0, 0);
  OBJ_DRAW(1, 0);
  OBJ_SHADOW(2, 0, 0, 1000, 0);
  // Dirirari3D is the engine type Engine3D returns. Its scene state is read directly.
  ravelin::gfx3d::Dirirari3D& engine = *ravelin::gfx3d::Engine3D();
  ASSERT_TRUE(engine.scene.ShadowPass());
  FRAME_SHOW();
  EXPECT_FALSE(engine.scene.ShadowPass());
  EXPECT_FALSE(engine.scene.ViewActive());
  EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
  // Filled with false first, so a query that writes nothing cannot pass the red-write check.
  GLboolean colourWrites[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
  glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
  EXPECT_EQ(colourWrites[0], GL_TRUE);
  RECT_FILL(10, 20, 5, 5, 0xFFFFFF);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{10, 20, 14, 24})) << "the next frame draws in 2D";
}

TEST_F(Scene3DDrawing, ObjectsReachingIntoTheViewAreDrawnHoweverPlaced) {
  // Local x 0.05 … 0.35: scaled by 20 it spans world x 1 … 7, reaching into
  // the view (half-width 2.76 at z = 0) though its centre lies outside.
  PutObject(1, {{SquareZ(0.05f, -0.05f, 0.35f, 0.05f)}});
  // Slot 2 adds a second part at local x −0.3 … −0.2. Scaled by 20, that is world −6 … −4, outside
  // the view. The object is checked with one part and with two.
  PutObject(2, {{SquareZ(0.05f, -0.05f, 0.35f, 0.05f)}, {SquareZ(-0.3f, -0.05f, -0.2f, 0.05f)}});
  for (int slot : {1, 2}) {
    VIEW3D_BEGIN(1, 100, 45);
    CAMERA_SET(0, 0, 5, 0, 0, 0);
    PLACE_SCALE(20, 20, 20);
    OBJ_DRAW(slot, 0);
    // World x 1.5 lies both inside the view and inside the scaled square's 1 … 7.
    Screen inside = Project(1.5, 0, 0);
    EXPECT_EQ(PixelAt(static_cast<int>(inside.x), static_cast<int>(inside.y)), 0xFFFFFF) << "slot " << slot;
    // The move clears the level's rotations, so the 180° turn about y is the only one. It maps x
    // to −x.
    PLACE_MOVE(0, 0, 0);
    PLACE_ROTATE(180, 0, 1, 0);  // turned round, scale kept: world x -7 … -1
    glClear(GL_COLOR_BUFFER_BIT);
    OBJ_DRAW(slot, 0);
    Screen turned = Project(-1.5, 0, 0);
    EXPECT_EQ(PixelAt(static_cast<int>(turned.x), static_cast<int>(turned.y)), 0xFFFFFF) << "slot " << slot;
    VIEW3D_END();
    glClear(GL_COLOR_BUFFER_BIT);
  }
}

TEST_F(Scene3DDrawing, ObjectsDrawThroughTheCurrentShader) {
  PutObject(1, {{SquareZ(-1, -1, 1, 1)}});
  const std::string fragment = tempDir_ + "/green.frag";
  // A fragment shader that colours every fragment opaque green.
  std::ofstream(fragment) << "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
  ASSERT_EQ(SHADER_LOAD(4, "", fragment.c_str()), 1);
  SHADER_USE(4);
  VIEW3D_BEGIN(1, 100, 45);
  CAMERA_SET(0, 0, 5, 0, 0, 0);
  OBJ_DRAW(1, 0);
  EXPECT_EQ(Centre(), 0x00FF00);
  // Slot −1 drops the shader, and the same object must come out in its white vertex colour.
  SHADER_USE(-1);
  glClear(GL_COLOR_BUFFER_BIT);
  OBJ_DRAW(1, 0);
  EXPECT_EQ(Centre(), 0xFFFFFF) << "no shader: the fixed-function pipeline";
}

TEST_F(Scene3DDrawing, TheViewFillsThe2DViewportAndHandsItBack) {
  PutObject(1, {{SquareZ(-50, -50, 50, 50)}});  // wider than any view
  // A viewport 80 wide and 60 high at (100, 50) in top-down window pixels. Its centre is (140,
  // 80).
  VIEWPORT(100, 50, 80, 60);
  VIEW3D_BEGIN(1, 100, 45);
  CAMERA_SET(0, 0, 5, 0, 0, 0);
  OBJ_DRAW(1, 0);
  Screen origin = Project(0, 0, 0);
  EXPECT_DOUBLE_EQ(origin.x, 140.0) << "window pixels: the viewport's centre";
  EXPECT_DOUBLE_EQ(origin.y, 80.0);
  RtNumber x = 1, y = 1, z = 1;
  ASSERT_EQ(SCREEN_TO_WORLD(origin.x, origin.y, origin.depth, x, y, z), 1);
  EXPECT_NEAR(x, 0.0, 1e-4);
  EXPECT_NEAR(y, 0.0, 1e-4);
  VIEW3D_END();
  // The 100-unit square overfills the view, yet pixels change only in 100…179 and 50…109.
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{100, 50, 179, 109})) << "the view drew inside the viewport only";
  glClear(GL_COLOR_BUFFER_BIT);
  RECT_FILL(0, 0, 2, 2, 0xFFFFFF);
  // After the view, 2D (0, 0) again means the viewport's corner (100, 50).
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{100, 50, 101, 51})) << "2D drawing counts from the viewport again";
  VIEWPORT(0, 0, 0, 0);
}

TEST_F(Scene3DDrawing, ProjectionFollowsTheFieldOfView) {
  const double aspect = static_cast<double>(kWidth) / kHeight;
  auto projection = [] {
    ravelin::gfx3d::Mat4 m;
    // The matrix is read column-major. Element 11 is row 3, column 2: −1 for a frustum, 0 for an
    // orthographic box.
    glGetFloatv(GL_PROJECTION_MATRIX, m.m.data());
    return m;
  };
  VIEW3D_BEGIN(1, 100, 45);
  ravelin::gfx3d::Mat4 frustum = projection();
  ravelin::gfx3d::Mat4 want = ravelin::gfx3d::ProjectionMatrix(ravelin::gfx3d::ProjectionFor(1, 100, 45, aspect));
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(frustum.m[k], want.m[k], 1e-5) << k;
  EXPECT_EQ(frustum.m[11], -1.0f) << "perspective divide";
  VIEW3D_BEGIN(1, 100, -45);
  ravelin::gfx3d::Mat4 ortho = projection();
  EXPECT_EQ(ortho.m[11], 0.0f);
  EXPECT_EQ(ortho.m[15], 1.0f);
  // m[5] is 1/top. The frustum's top at the near plane is tan 22.5°, and the orthographic top is
  // 100 times that, so the ratio is 100.
  EXPECT_NEAR(frustum.m[5] / ortho.m[5], 100.0, 1e-3) << "half-height 100 times the near-plane one";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // A zero field of view gives an unusable box. The projection then reads back as identity, so the
  // previous orthographic matrix is gone too.
  VIEW3D_BEGIN(1, 100, 0);  // no height: nothing is sent
  ravelin::gfx3d::Mat4 identity;
  EXPECT_EQ(projection().m, identity.m);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Scene3DDrawing, FramesClampAndBlend) {
  // Frame k: a square centred at x = k / 10, coloured 20 + k * 20 red.
  std::vector<std::vector<scene_test::MeshVertex>> frames;
  // Frame k is a 0.6-wide square centred at x = 0.1k, with red 20 + 20k. Frame 9 is at 0.9 with
  // red 200.
  for (int k = 0; k < 10; ++k) {
    float x = k * 0.1f;
    frames.push_back(SquareZ(x - 0.3f, -0.3f, x + 0.3f, 0.3f, 0, static_cast<std::uint32_t>(20 + k * 20)));
  }
  PutObject(1, {frames});
  struct Case {
    const char* what;
    int a, b;
    double t;
    bool blend;
    double centre;  // x of the square drawn
    int red;        // its colour's red
  };
  // Positions blend between frames, but red is expected from the starting frame. From 2 to 4 at t
  // 0.25 the position 2.5 centres the square at 0.25, with frame 2's red 60. From 4 to 2 the
  // position 3.5 centres it at 0.35, with frame 4's red 100. Frames past the last clamp to frame
  // 9.
  const Case cases[] = {
      {"frame 99 of 10 draws frame 9", 99, 99, 0, false, 0.9, 200},
      {"a negative frame draws frame 0", -5, -5, 0, false, 0.0, 20},
      {"a quarter from 2 to 4", 2, 4, 0.25, true, 0.25, 60},
      {"a quarter from 4 to 2", 4, 2, 0.25, true, 0.35, 100},
      {"t 1.25 is t 0.25", 2, 4, 1.25, true, 0.25, 60},
      {"t -0.25 is t 0.25", 2, 4, -0.25, true, 0.25, 60},
      {"blending past the last frame holds it", 8, 30, 0.5, true, 0.9, 200},
  };
  for (const Case& c : cases) {
    VIEW3D_BEGIN(1, 100, 45);
    // Camera over x 0.45, looking straight down −z, so every centre from 0 to 0.9 is in view.
    CAMERA_SET(0.45, 0, 3, 0.45, 0, 0);
    if (c.blend) {
      OBJ_DRAW_BLEND(1, c.a, c.b, c.t);
    } else {
      OBJ_DRAW(1, c.a);
    }
    Screen left = Project(c.centre - 0.3, 0, 0), right = Project(c.centre + 0.3, 0, 0);
    std::array<int, 4> box = BoundingBox();
    EXPECT_NEAR(box[0], left.x, 1.0) << c.what;
    // box[2] is the last lit pixel, so the right edge is one past it.
    EXPECT_NEAR(box[2] + 1, right.x, 1.0) << c.what;
    EXPECT_EQ(Red(PixelAt((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)), c.red) << c.what;
    VIEW3D_END();
    glClear(GL_COLOR_BUFFER_BIT);
  }
}

TEST(FrameBlend, WeightsStayBetweenTheTwoFrames) {
  using ravelin::gfx3d::FramesToBlend;
  struct Case {
    int a, b;
    double t;
    bool interpolate;
    int frames;
    int first, second;
    float weight;
  };
  // weight is the share of first. From 2 to 5 at t 0.1 the position is 2 + 0.1 × 3 = 2.3, giving
  // frames 2 and 3 with 0.7 of frame 2. t 2.5 acts as 0.5: position 3.5, frames 3 and 4. Equal
  // frames get weight 0. A NaN t acts as 0. No frames gives frame 0 at weight 0.5, and so does the
  // full int range over 4 frames.
  const Case cases[] = {
      {3, 3, 0.7, true, 10, 3, 3, 0.0f},      {2, 5, 0.1, true, 10, 2, 3, 0.7f},
      {5, 2, 0.1, true, 10, 5, 4, 0.7f},      {2, 5, 0.0, true, 10, 2, 3, 1.0f},
      {2, 5, 1.0, true, 10, 5, 6, 1.0f},      {5, 2, 1.0, true, 10, 3, 2, 0.0f},
      {2, 5, 2.5, true, 10, 3, 4, 0.5f},      {99, 99, 0, false, 10, 9, 9, 0.0f},
      {0, 1, NAN, true, 10, 0, 1, 1.0f},      {0, 5, 0.5, true, 0, 0, 0, 0.5f},
      {-2147483647 - 1, 2147483647, 0.5, true, 4, 0, 0, 0.5f},
  };
  for (const Case& c : cases) {
    auto blend = FramesToBlend(c.a, c.b, c.t, c.interpolate, c.frames);
    EXPECT_EQ(blend.first, c.first) << c.a << "->" << c.b << " t " << c.t;
    EXPECT_EQ(blend.second, c.second) << c.a << "->" << c.b << " t " << c.t;
    EXPECT_NEAR(blend.weight, c.weight, 1e-6) << c.a << "->" << c.b << " t " << c.t;
  }
}

TEST_F(Scene3DDrawing, LinesAndPointsDrawInTheirColourWithClampedWidths) {
  VIEW3D_BEGIN(1, 100, 45);
  CAMERA_SET(0, 0, 5, 0, 0, 0);
  // Width 0 is raised to 1.
  LINE3D_DRAW(-1, 0, 0, 1, 0, 0, 0, 0x00FF00);  // width below 1: 1
  Screen a = Project(-1, 0, 0), b = Project(1, 0, 0);
  std::array<int, 4> box = BoundingBox();
  EXPECT_NEAR(box[0], a.x, 1.5);
  EXPECT_NEAR(box[2], b.x, 1.5);
  // A horizontal line one pixel wide may touch two rows at most.
  EXPECT_LE(box[3] - box[1], 2) << "one pixel wide";
  EXPECT_EQ(Green(PixelAt(kWidth / 2, static_cast<int>(a.y))), 255);
  glClear(GL_COLOR_BUFFER_BIT);
  float range[2] = {0, 0};
  glGetFloatv(GL_SMOOTH_POINT_SIZE_RANGE, range);
  // The smallest 512 or the driver's largest smooth point size, whichever is lower.
  const double drawn = std::min(512.0, static_cast<double>(range[1]));  // the driver's limit may be lower
  POINT3D_DRAW(0, 0, 0, 1e9, 0x0000FF);  // size above 512: 512
  box = BoundingBox();
  // If the point fits inside the window height with 4 pixels to spare, its width must match the
  // drawn size within 2. Otherwise it must reach the top row.
  if (drawn < kHeight - 4) {
    EXPECT_NEAR(box[2] - box[0] + 1, drawn, 2.0);
  } else {
    EXPECT_EQ(box[1], 0);
  }
  EXPECT_EQ(Red(Centre()), 255);
  float size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  // The draw sets its own point size and smoothing. Both must be restored to size 1 and smoothing
  // off afterwards.
  EXPECT_EQ(size, 1.0f) << "set back after the draw";
  EXPECT_EQ(glIsEnabled(GL_POINT_SMOOTH), GL_FALSE);
}

TEST_F(Scene3DDrawing, PlaceMatrixTakesSixteenElementsInColumns) {
  VIEW3D_BEGIN(1, 100, 45);
  RtArray shift;
  // Column-major order: elements 12 to 14 hold the move (5, 0, 0).
  shift.Assign({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1});  // a move by (5, 0, 0)
  RtArray fifteen;
  fifteen.Assign({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 0, 0});
  RtArray square;
  // A two-dimensional array, refused like the 15-element one.
  square.Redim(4, 4);
  PLACE_MATRIX(fifteen);
  PLACE_MATRIX(square);
  // Neither array was taken, so placement is still identity and the query at the origin hits.
  EXPECT_EQ(COLLIDE_SPHERE_BOX(0, 0, 0, 0, 2, 2, 2), 1) << "neither array was taken";
  PLACE_MATRIX(shift);
  // After the move by 5 along x, the query misses at the origin and hits at x 5.
  EXPECT_EQ(COLLIDE_SPHERE_BOX(0, 0, 0, 0, 2, 2, 2), 0);
  EXPECT_EQ(COLLIDE_SPHERE_BOX(5, 0, 0, 0, 2, 2, 2), 1);
}

}  // namespace
