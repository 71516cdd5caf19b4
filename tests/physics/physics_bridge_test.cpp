// The physics bridge: handles, units, grabbing and the world box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "physics_bridge.h"

namespace {

using cratefaller::PhysicsBridge;

constexpr float kStep = 0.1f;  // the demo's step per frame, whatever the frame time
constexpr RtInt kIterations = 10;
constexpr int kFramesPerSecond = 60;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Point {
  RtNumber x, y;
};

Point PositionOf(const PhysicsBridge& bridge, RtInt body) {
  Point p{-1, -1};
  bridge.BodyPosition(body, p.x, p.y);
  return p;
}

// The demo's scene: a 1024 x 768 window, gravity down the screen, a slab
// 1024 x 60 centred at (512, 700), and a 144 x 46 crate definition.
struct Scene {
  explicit Scene(PhysicsBridge& b, bool withGround = true) : bridge(b) {
    bridge.SetWorldBounds(0, 0, 1024, 768);
    bridge.SetGravity(0, 9.8f);
    world = bridge.CreateWorld(true);
    if (withGround) {
      ground = bridge.CreateBody(512, 700);
      bridge.AttachShape(ground, bridge.CreateBoxDef(1024, 60));
    }
    crateDef = bridge.CreateBoxDef(144, 46);
    bridge.SetDefDensity(crateDef, 1.0f);
    bridge.SetDefFriction(crateDef, 0.3f);
  }
  RtInt AddCrate(float x, float y) {
    RtInt crate = bridge.CreateBody(x, y);
    bridge.AttachShape(crate, crateDef);
    bridge.SetMassFromShapes(crate);
    return crate;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) bridge.Step(kStep, kIterations);
  }
  PhysicsBridge& bridge;
  RtInt world = 0, ground = 0, crateDef = 0;
};

// ---------------------------------------------------------------------------
// Drawing angle
// ---------------------------------------------------------------------------

TEST(PhysicsAngle, DrawingAngleIs360MinusTheDemosDegreeFactor) {
  struct Case {
    double radians;
    float degrees;
  };
  const Case cases[] = {
      {0.0, 360.0f},
      {1.0, static_cast<float>(360.0 - 57.29579143313326)},
      {-1.0, static_cast<float>(360.0 + 57.29579143313326)},
      {M_PI, static_cast<float>(360.0 - M_PI * 57.29579143313326)},
      {10.0, static_cast<float>(360.0 - 572.9579143313326)},  // below zero, left as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cratefaller::AngleForDrawing(c.radians), c.degrees) << c.radians << " rad";
  }
  // 180/pi would be off by 1.2e-4 degrees at 10 radians: more than a float step there.
  EXPECT_NE(cratefaller::AngleForDrawing(10.0), static_cast<float>(360.0 - 10.0 * 180.0 / M_PI));
}

TEST(PhysicsAngle, BodiesAtRestReadUpright) {
  PhysicsBridge bridge;
  Scene scene(bridge);
  RtInt crate = scene.AddCrate(512, 600);
  scene.Run(60);
  EXPECT_EQ(bridge.BodyAngle(scene.ground), 360.0f);
  EXPECT_NEAR(bridge.BodyAngle(crate), 360.0f, 0.01f);
}

// ---------------------------------------------------------------------------
// Falling
// ---------------------------------------------------------------------------

// A crate dropped from the top edge falls freely (no speed limit in the way)
// and lands on the slab a little under 2 seconds of frames later.
TEST(PhysicsFall, CrateFromTheTopLandsOnTheSlabWithinAboutTwoSeconds) {
  PhysicsBridge bridge;
  Scene scene(bridge);
  RtInt crate = scene.AddCrate(400, 0);
  const double restY = 670.0 - 23.0;  // slab top minus half the crate

  int landedAt = -1;
  for (int frame = 1; frame <= 4 * kFramesPerSecond; ++frame) {
    bridge.Step(kStep, kIterations);
    Point p = PositionOf(bridge, crate);
    if (frame == 100) {
      // Free fall with Box2D's integration: g dt^2 n (n + 1) / 2.
      EXPECT_NEAR(p.y, 9.8 * 0.01 * 100 * 101 / 2, 1.0) << "not falling freely";
    }
    if (landedAt < 0 && p.y >= restY - 1.0) landedAt = frame;
  }
  ASSERT_GT(landedAt, 0) << "never reached the slab";
  EXPECT_GE(landedAt, 105);
  EXPECT_LE(landedAt, 2 * kFramesPerSecond + 5);

  Point rest = PositionOf(bridge, crate);
  EXPECT_NEAR(rest.y, restY, 1.0);
  EXPECT_NEAR(rest.x, 400.0, 0.5);
}

TEST(PhysicsFall, MassFromShapesMakesABodyDynamicOnlyWithDensity) {
  struct Case {
    const char* name;
    float density;
    bool falls;
  };
  const Case cases[] = {{"zero density", 0.0f, false}, {"density 1", 1.0f, true},
                        {"density 0.01", 0.01f, true}};
  for (const Case& c : cases) {
    PhysicsBridge bridge;
    Scene scene(bridge, /*withGround=*/false);
    RtInt def = bridge.CreateBoxDef(50, 50);
    bridge.SetDefDensity(def, c.density);
    RtInt body = bridge.CreateBody(300, 100);
    bridge.AttachShape(body, def);
    scene.Run(10);
    EXPECT_EQ(PositionOf(bridge, body).y, 100.0) << c.name << ": moved before its mass was set";
    bridge.SetMassFromShapes(body);
    scene.Run(10);
    EXPECT_EQ(PositionOf(bridge, body).y > 100.0, c.falls) << c.name;
  }
}

// Twenty crates dropped as the demo drops them, one a second at a random
// x from 256 to 768. With this little friction against gravity the pile
// spreads, and a crate may slide off an end of the slab; none may sink into it.
TEST(PhysicsFall, TwentyCratesSettleWithoutSinkingIntoTheSlab) {
  for (unsigned seed : {1u, 2u, 3u, 12345u}) {
    PhysicsBridge bridge;
    Scene scene(bridge);
    std::vector<RtInt> crates;
    unsigned state = seed;
    for (int frame = 0; frame < 30 * kFramesPerSecond; ++frame) {
      if (frame >= 2 * kFramesPerSecond && frame % kFramesPerSecond == 0 && crates.size() < 20) {
        state = state * 1103515245u + 12345u;
        crates.push_back(scene.AddCrate(static_cast<float>(256 + (state >> 16) % 513), 0));
      }
      bridge.Step(kStep, kIterations);
    }
    ASSERT_EQ(crates.size(), 20u);
    std::vector<Point> before;
    for (RtInt crate : crates) {
      Point p = PositionOf(bridge, crate);
      before.push_back(p);
      if (p.x > 0 && p.x < 1024) {
        EXPECT_LT(p.y, 670.0) << "seed " << seed << ": crate " << crate << " sank into the slab";
      }
    }
    // Settled: another second changes nothing visible.
    scene.Run(kFramesPerSecond);
    for (std::size_t i = 0; i < crates.size(); ++i) {
      Point p = PositionOf(bridge, crates[i]);
      EXPECT_NEAR(p.x, before[i].x, 0.5) << "seed " << seed << ": crate " << crates[i];
      EXPECT_NEAR(p.y, before[i].y, 0.5) << "seed " << seed << ": crate " << crates[i];
    }
  }
}

// ---------------------------------------------------------------------------
// The world box
// ---------------------------------------------------------------------------

// A crate leaving the box through any side stops just beyond it, and stays.
TEST(PhysicsWorldBox, BodyLeavingTheBoxEntirelyStops) {
  struct Case {
    const char* side;
    float gx, gy;
  };
  const Case cases[] = {
      {"bottom", 0, 9.8f}, {"top", 0, -9.8f}, {"right", 9.8f, 0}, {"left", -9.8f, 0}};
  for (const Case& c : cases) {
    PhysicsBridge bridge;
    Scene scene(bridge, /*withGround=*/false);
    bridge.SetGravity(c.gx, c.gy);
    RtInt crate = scene.AddCrate(512, 384);
    scene.Run(40 * kFramesPerSecond);
    Point stopped = PositionOf(bridge, crate);
    // How far past the edge the crate's near side lies.
    double beyond = c.gy > 0   ? stopped.y - 23 - 768
                    : c.gy < 0 ? -(stopped.y + 23)
                    : c.gx > 0 ? stopped.x - 72 - 1024
                               : -(stopped.x + 72);
    EXPECT_GT(beyond, 0.0) << c.side << ": stopped while still overlapping the box";
    EXPECT_LT(beyond, 40.0) << c.side << ": kept going long after leaving";
    scene.Run(kFramesPerSecond);
    Point later = PositionOf(bridge, crate);
    EXPECT_EQ(later.x, stopped.x) << c.side;
    EXPECT_EQ(later.y, stopped.y) << c.side;
  }
}

TEST(PhysicsWorldBox, BodyPartlyOutsideKeepsMovingAndStoppedBodiesCannotBeGrabbed) {
  PhysicsBridge bridge;
  Scene scene(bridge, /*withGround=*/false);
  RtInt crate = scene.AddCrate(512, 0);  // the top half starts above the box
  scene.Run(5);
  EXPECT_GT(PositionOf(bridge, crate).y, 0.0);

  scene.Run(30 * kFramesPerSecond);  // out through the bottom
  Point stopped = PositionOf(bridge, crate);
  ASSERT_GT(stopped.y, 768.0);
  bridge.Grab(static_cast<RtInt>(stopped.x), static_cast<RtInt>(stopped.y));
  EXPECT_FALSE(bridge.Dragging());
}

TEST(PhysicsWorldBox, NoBoxMeansNoBodyStops) {
  PhysicsBridge bridge;
  bridge.SetGravity(0, 9.8f);
  bridge.CreateWorld(true);
  RtInt def = bridge.CreateBoxDef(10, 10);
  bridge.SetDefDensity(def, 1);
  RtInt body = bridge.CreateBody(0, 0);
  bridge.AttachShape(body, def);
  bridge.SetMassFromShapes(body);
  double lastY = 0;
  for (int second = 0; second < 5; ++second) {
    for (int i = 0; i < 10 * kFramesPerSecond; ++i) bridge.Step(kStep, kIterations);
    double y = PositionOf(bridge, body).y;
    EXPECT_GT(y, lastY);
    lastY = y;
  }
}

// ---------------------------------------------------------------------------
// Grab, drag, release
// ---------------------------------------------------------------------------

TEST(PhysicsGrab, GrabsOnlyADynamicBodyUnderThePoint) {
  struct Case {
    const char* what;
    RtInt x, y;
    bool grabs;
  };
  // Crate centred at (300, 647) resting on the slab (top at 670).
  const Case cases[] = {
      {"crate centre", 300, 647, true},
      {"crate corner", 229, 625, true},
      {"just beside the crate", 373, 647, false},
      {"slab", 700, 700, false},
      {"slab right under the crate", 300, 690, false},
      {"empty space", 800, 200, false},
  };
  for (const Case& c : cases) {
    PhysicsBridge bridge;
    Scene scene(bridge);
    scene.AddCrate(300, 647);
    scene.Run(30);
    bridge.Grab(c.x, c.y);
    EXPECT_EQ(bridge.Dragging(), c.grabs) << c.what;
  }
}

TEST(PhysicsGrab, BodyWithoutMassIsNeverGrabbed) {
  PhysicsBridge bridge;
  Scene scene(bridge);
  RtInt def = bridge.CreateBoxDef(100, 100);  // density stays 0
  RtInt body = bridge.CreateBody(200, 200);
  bridge.AttachShape(body, def);
  bridge.SetMassFromShapes(body);
  bridge.Grab(200, 200);
  EXPECT_FALSE(bridge.Dragging());
}

TEST(PhysicsGrab, DraggedCrateFollowsTheTargetAndFallsWhenReleased) {
  PhysicsBridge bridge;
  Scene scene(bridge);
  RtInt crate = scene.AddCrate(300, 647);
  scene.Run(30);
  bridge.Grab(300, 647);
  ASSERT_TRUE(bridge.Dragging());
  scene.Run(30);  // held still long enough to fall asleep; the drag must wake it
  bridge.Drag(600, 300);
  // The pull is capped at 1000 pixels / s^2: 10 pixels in the first step,
  // 20 more in the second, however far the target.
  Point start = PositionOf(bridge, crate);
  bridge.Step(kStep, kIterations);
  Point first = PositionOf(bridge, crate);
  bridge.Step(kStep, kIterations);
  Point second = PositionOf(bridge, crate);
  EXPECT_NEAR(std::hypot(first.x - start.x, first.y - start.y), 10.0, 1.0);
  EXPECT_NEAR(std::hypot(second.x - first.x, second.y - first.y), 20.0, 2.0);
  scene.Run(30);
  Point held = PositionOf(bridge, crate);
  EXPECT_NEAR(held.x, 600.0, 3.0);
  EXPECT_NEAR(held.y, 300.0, 3.0);

  bridge.Release();
  EXPECT_FALSE(bridge.Dragging());
  bridge.Drag(100, 100);  // no joint: nothing moves
  scene.Run(2 * kFramesPerSecond);
  Point dropped = PositionOf(bridge, crate);
  EXPECT_NEAR(dropped.x, 600.0, 10.0) << "it may land tilted and settle sideways";
  EXPECT_NEAR(dropped.y, 647.0, 1.0);
}

TEST(PhysicsGrab, AtMostOneDragJoint) {
  PhysicsBridge bridge;
  Scene scene(bridge);
  RtInt first = scene.AddCrate(250, 647);
  RtInt second = scene.AddCrate(750, 647);
  scene.Run(30);
  bridge.Grab(250, 647);
  bridge.Grab(750, 647);  // ignored: a crate is already held
  bridge.Drag(250, 400);
  scene.Run(30);
  EXPECT_NEAR(PositionOf(bridge, first).y, 400.0, 3.0);
  EXPECT_NEAR(PositionOf(bridge, second).y, 647.0, 1.0) << "the second grab took hold too";

  bridge.Release();
  bridge.Release();  // nothing left to release
  bridge.Grab(750, 647);
  bridge.Drag(750, 400);
  scene.Run(30);
  EXPECT_NEAR(PositionOf(bridge, second).y, 400.0, 3.0) << "a new grab after release";
}

TEST(PhysicsGrab, HangingFromACornerTurnsTheCrate) {
  PhysicsBridge bridge;
  Scene scene(bridge);
  RtInt crate = scene.AddCrate(300, 647);
  scene.Run(30);
  bridge.Grab(230, 626);  // near the top-left corner
  for (RtInt y = 626; y >= 300; y -= 2) {  // lifted slowly, as by a hand
    bridge.Drag(230, y);
    bridge.Step(kStep, kIterations);
  }
  scene.Run(60 * kFramesPerSecond);
  // Hanging, the centre lies under the grab point: the corner-to-centre line
  // (70, 21) turned to point down, clockwise on screen by about 73 degrees.
  // Box2D lets a slow swing fall asleep a few degrees from the bottom.
  const double expected = 360.0 - (90.0 - std::atan2(21.0, 70.0) * 180.0 / M_PI);
  EXPECT_NEAR(std::fmod(bridge.BodyAngle(crate), 360.0), expected, 8.0);
  Point p = PositionOf(bridge, crate);
  EXPECT_NEAR(p.x, 230.0, 10.0);
  EXPECT_NEAR(p.y, 300.0 + std::hypot(70.0, 21.0), 3.0);
}

// ---------------------------------------------------------------------------
// Handles and bad numbers
// ---------------------------------------------------------------------------

TEST(PhysicsHandles, UnknownHandlesAreIgnoredAndAnswerZero) {
  PhysicsBridge bridge;
  Scene scene(bridge);
  RtInt crate = scene.AddCrate(300, 647);
  scene.Run(30);
  const Point rest = PositionOf(bridge, crate);
  const RtInt unknown[] = {0, -1, 99, INT32_MIN, INT32_MAX};
  for (RtInt h : unknown) {
    Point p = PositionOf(bridge, h);
    EXPECT_EQ(p.x, 0.0) << h;
    EXPECT_EQ(p.y, 0.0) << h;
    EXPECT_EQ(bridge.BodyAngle(h), 0.0f) << h;
    bridge.AttachShape(h, scene.crateDef);
    bridge.AttachShape(crate, h);
    bridge.SetMassFromShapes(h);
    bridge.SetDefDensity(h, 5);
    bridge.SetDefFriction(h, 5);
  }
  scene.Run(30);
  Point p = PositionOf(bridge, crate);
  EXPECT_EQ(p.x, rest.x);
  EXPECT_EQ(p.y, rest.y);
}

TEST(PhysicsHandles, WorldIsCreatedOnceAndBodiesNeedIt) {
  PhysicsBridge bridge;
  EXPECT_EQ(bridge.CreateBody(10, 10), 0) << "no world yet";
  bridge.Step(kStep, kIterations);  // nothing to step
  bridge.Grab(10, 10);
  bridge.Drag(10, 10);
  bridge.Release();
  EXPECT_EQ(bridge.CreateWorld(true), cratefaller::kWorldHandle);
  RtInt body = bridge.CreateBody(10, 20);
  EXPECT_EQ(body, 1);
  EXPECT_EQ(bridge.CreateWorld(false), cratefaller::kWorldHandle);
  EXPECT_EQ(PositionOf(bridge, body).y, 20.0) << "a second create kept the world";
  EXPECT_EQ(bridge.CreateBody(30, 40), 2);
}

TEST(PhysicsHandles, NumbersBox2DWouldAssertOnAreRefused) {
  PhysicsBridge bridge;
  bridge.SetGravity(0, kInf);  // ignored: gravity stays at 0
  bridge.CreateWorld(true);
  for (float bad : {0.0f, -10.0f, 0.05f, kNaN, kInf, -kInf}) {
    EXPECT_EQ(bridge.CreateBoxDef(bad, 10), 0) << bad;
    EXPECT_EQ(bridge.CreateBoxDef(10, bad), 0) << bad;
  }
  for (float bad : {kNaN, kInf}) {
    EXPECT_EQ(bridge.CreateBody(bad, 0), 0) << bad;
    EXPECT_EQ(bridge.CreateBody(0, bad), 0) << bad;
  }
  RtInt def = bridge.CreateBoxDef(10, 10);
  ASSERT_NE(def, 0);
  bridge.SetDefDensity(def, -1);  // would give negative mass
  bridge.SetDefDensity(def, kNaN);
  bridge.SetDefFriction(def, -1);  // friction mixes through a square root
  RtInt body = bridge.CreateBody(100, 100);
  bridge.AttachShape(body, def);
  bridge.SetMassFromShapes(body);
  bridge.Step(kStep, kIterations);
  bridge.Grab(100, 100);
  EXPECT_FALSE(bridge.Dragging()) << "density stayed 0, so the body stayed static";
  EXPECT_EQ(PositionOf(bridge, body).y, 100.0);
}

TEST(PhysicsHandles, WholePixelPositionsComeBackExactly) {
  PhysicsBridge bridge;
  bridge.CreateWorld(true);
  const float points[][2] = {{512, 700}, {0, 0}, {1023, 767}, {-300, 12345}, {256.5f, 0.25f}};
  for (const auto& pt : points) {
    Point p = PositionOf(bridge, bridge.CreateBody(pt[0], pt[1]));
    EXPECT_EQ(p.x, pt[0]);
    EXPECT_EQ(p.y, pt[1]);
  }
}

// ---------------------------------------------------------------------------
// The commands, on the program's one bridge
// ---------------------------------------------------------------------------

TEST(PhysicsCommands, DemoSequenceRunsOnTheSharedBridge) {
  PHYS_WORLD_BOUNDS(0, 0, 1024, 768);
  PHYS_GRAVITY(0, 9.8f);
  EXPECT_EQ(PHYS_WORLD_CREATE(1), cratefaller::kWorldHandle);
  RtNumber ground = PHYS_BODY_CREATE(512, 700);
  RtNumber groundDef = PHYS_BOX_DEF(1024, 60);
  PHYS_SHAPE_ATTACH(ground, groundDef);
  RtNumber crateDef = PHYS_BOX_DEF(144, 46);
  PHYS_DEF_DENSITY(crateDef, 1.0);
  PHYS_DEF_FRICTION(crateDef, 0.3);
  RtNumber crate = PHYS_BODY_CREATE(512, 0);
  PHYS_SHAPE_ATTACH(crate, crateDef);
  PHYS_MASS_FROM_SHAPES(crate);
  for (int i = 0; i < 3 * kFramesPerSecond; ++i) PHYS_STEP(0.1, 10);

  RtNumber x = 0, y = 0;
  PHYS_BODY_POSITION(crate, x, y);
  EXPECT_NEAR(x, 512.0, 0.5);
  EXPECT_NEAR(y, 647.0, 1.0);
  EXPECT_NEAR(PHYS_BODY_ANGLE(crate), 360.0f, 0.01f);
  PHYS_BODY_POSITION(ground, x, y);
  EXPECT_EQ(x, 512.0);
  EXPECT_EQ(y, 700.0);

  PHYS_GRAB(512, 700);  // the slab: nothing
  PHYS_DRAG(512, 300);
  PHYS_GRAB(512, 640);
  PHYS_DRAG(512, 300);
  for (int i = 0; i < 30; ++i) PHYS_STEP(0.1, 10);
  PHYS_BODY_POSITION(crate, x, y);
  EXPECT_NEAR(y, 307.0, 3.0);  // held 7 pixels above its centre
  PHYS_RELEASE();
  EXPECT_FALSE(cratefaller::Physics().Dragging());
}

}  // namespace
