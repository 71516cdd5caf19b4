/*
 * Wraps one Box2D world behind integer handles and pixel units for the PHYS_* commands. Bodies and
 * box definitions live in vectors indexed by handle minus one, and nothing here removes them, so a
 * handle keeps pointing at the same object. Lengths are divided by kPixelsPerUnit on the way into
 * Box2D and multiplied on the way out. After each step, bodies that have left the bounds box are
 * frozen. At most one mouse joint at a time pulls a grabbed body from a static anchor body towards
 * the pointer.
 */
#include "physics_bridge.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace cratefaller {
namespace {

constexpr float kUnitsPerPixel = 1.0f / kPixelsPerUnit;
constexpr double kDegreesPerRadian = 57.29579143313326;

// The grab looks at no more shapes under the point than this.
constexpr int kGrabCandidates = 10;
constexpr float kGrabHalfExtent = 0.001f;       // pixels around the point
constexpr float kDragAcceleration = 1000.0f;    // max force = this x mass, pixels / s^2
constexpr float kDragFrequencyHz = 5.0f;
constexpr float kDragDampingRatio = 0.7f;

// At 16 pixels a unit, the ground's centre (512, 700) becomes (32, 43.75) units.
b2Vec2 ToUnits(float x, float y) { return b2Vec2(x * kUnitsPerPixel, y * kUnitsPerPixel); }

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

// Collects the first fixtures whose boxes overlap the query box, in Box2D's order.
class FirstFixtures final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    found[count++] = fixture;
    // Returning false ends the query, so found is filled with at most kGrabCandidates fixtures and
    // count never runs past it.
    return count < kGrabCandidates;
  }
  b2Fixture* found[kGrabCandidates] = {};
  int count = 0;
};

}  // namespace

float AngleForDrawing(double radians) {
  // 0 radians gives 360, and a quarter turn of about 1.5708 radians gives roughly 270: the drawing
  // angle falls as the body's angle grows.
  return static_cast<float>(360.0 - radians * kDegreesPerRadian);
}

PhysicsBridge::PhysicsBridge() = default;
PhysicsBridge::~PhysicsBridge() = default;

void PhysicsBridge::SetWorldBounds(float lowerX, float lowerY, float upperX, float upperY) {
  if (std::isnan(lowerX) || std::isnan(lowerY) || std::isnan(upperX) || std::isnan(upperY)) {
    return;
  }
  // Sorting the corners keeps lower <= upper, so (1024, 768, 0, 0) becomes (0, 0, 1024, 768). A
  // NaN corner above leaves the earlier box, or no box, in place.
  box_ = {std::min(lowerX, upperX), std::min(lowerY, upperY), std::max(lowerX, upperX),
          std::max(lowerY, upperY)};
  hasBox_ = true;
}

void PhysicsBridge::SetGravity(float gx, float gy) {
  // Infinite gravity would turn every position into NaN, which Box2D asserts on.
  if (!Finite(gx, gy)) return;
  // The value is stored in pixels even before a world exists, so a later CreateWorld starts with
  // it: 9.8 pixels / s^2 becomes 0.6125 units / s^2.
  gravityX_ = gx;
  gravityY_ = gy;
  if (world_) world_->SetGravity(ToUnits(gx, gy));
}

RtInt PhysicsBridge::CreateWorld(bool allowSleep) {
  if (!world_) {
    world_ = std::make_unique<b2World>(ToUnits(gravityX_, gravityY_));
    b2BodyDef anchor;  // static, at the origin, no shapes
    // This body gives Grab's mouse joint a fixed bodyA.
    anchorBody_ = world_->CreateBody(&anchor);
  }
  // A second call keeps the existing world and its bodies and changes only whether they may sleep.
  world_->SetAllowSleeping(allowSleep);
  return kWorldHandle;
}

RtInt PhysicsBridge::CreateBody(float x, float y) {
  // A locked world means Box2D is inside Step, where it does not allow bodies to be created.
  if (!world_ || world_->IsLocked() || !Finite(x, y)) return 0;
  // Static until SetMassFromShapes finds mass: a body without mass is static.
  b2BodyDef def;
  def.position = ToUnits(x, y);
  bodies_.push_back(world_->CreateBody(&def));
  // The handle is the table size after the push, so the first body is 1 and the next is 2.
  return static_cast<RtInt>(bodies_.size());
}

RtInt PhysicsBridge::CreateBoxDef(float width, float height) {
  // Box2D asserts on polygons without area; keep every side above its slop.
  const float minSide = 2.0f * b2_linearSlop * kPixelsPerUnit;
  if (!Finite(width, height) || !(width >= minSide) || !(height >= minSide)) return 0;
  // Halves are stored because SetAsBox takes half extents. The crate's 144 x 46 becomes 72 x 23.
  defs_.push_back(BoxDef{width / 2.0f, height / 2.0f});
  return static_cast<RtInt>(defs_.size());
}

void PhysicsBridge::SetDefDensity(RtInt def, float density) {
  BoxDef* boxDef = FindDef(def);
  if (boxDef && std::isfinite(density) && density >= 0.0f) boxDef->density = density;
}

void PhysicsBridge::SetDefFriction(RtInt def, float friction) {
  // Box2D mixes frictions through a square root: negative would give NaN.
  BoxDef* boxDef = FindDef(def);
  if (boxDef && std::isfinite(friction) && friction >= 0.0f) boxDef->friction = friction;
}

void PhysicsBridge::AttachShape(RtInt body, RtInt def) {
  b2Body* target = FindBody(body);
  const BoxDef* boxDef = FindDef(def);
  if (!target || !boxDef || world_->IsLocked()) return;
  b2PolygonShape shape;
  // The crate's 72 x 23 pixel halves become 4.5 x 1.4375 units.
  shape.SetAsBox(boxDef->halfWidth * kUnitsPerPixel, boxDef->halfHeight * kUnitsPerPixel);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  // Density is mass per area: a pixel is kUnitsPerPixel^2 units^2, and keeping
  // the number unchanged only rescales every mass alike, which the joints and
  // forces below account for.
  fixture.density = boxDef->density;
  fixture.friction = boxDef->friction;
  // The threshold is a speed, so it scales like a length: 1 pixel / s is 0.0625 units / s.
  fixture.restitutionThreshold = 1.0f * kUnitsPerPixel;  // 1 pixel / s
  // The fixture copies the definition's values as they are now. Changing the definition later does
  // not reach shapes already attached.
  target->CreateFixture(&fixture);
}

void PhysicsBridge::SetMassFromShapes(RtInt body) {
  b2Body* target = FindBody(body);
  if (!target || world_->IsLocked()) return;
  float mass = 0.0f;
  // The summed fixture mass decides the type before ResetMassData runs. A body whose shapes all
  // have density 0, like the ground, stays static.
  for (const b2Fixture* f = target->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData data;
    f->GetMassData(&data);
    mass += data.mass;
  }
  // A body is static exactly when its shapes give it no mass.
  target->SetType(mass > 0.0f ? b2_dynamicBody : b2_staticBody);
  // Recomputes mass, centre and inertia from the fixtures for the type just set.
  target->ResetMassData();
}

void PhysicsBridge::Step(float timeStep, RtInt iterations) {
  if (!world_ || world_->IsLocked()) return;
  world_->Step(timeStep, iterations, iterations);
  // Runs right after the step, so a body that left the box in this step is frozen before its
  // position is read for drawing.
  StopBodiesOutsideBox();
}

void PhysicsBridge::BodyPosition(RtInt body, RtNumber& x, RtNumber& y) const {
  const b2Body* target = FindBody(body);
  if (!target) {
    x = 0;
    y = 0;
    return;
  }
  const b2Vec2& p = target->GetPosition();
  x = static_cast<RtNumber>(p.x) * kPixelsPerUnit;
  y = static_cast<RtNumber>(p.y) * kPixelsPerUnit;
}

float PhysicsBridge::BodyAngle(RtInt body) const {
  const b2Body* target = FindBody(body);
  return target ? AngleForDrawing(target->GetAngle()) : 0.0f;
}

void PhysicsBridge::Grab(RtInt x, RtInt y) {
  // While a joint exists, grabs do nothing; this makes the scene's grab on every held frame
  // harmless once a body is caught.
  if (dragJoint_ || !world_ || world_->IsLocked()) return;
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  b2AABB query;
  // The tiny box finds fixtures whose bounding boxes cover the point. TestPoint below then checks
  // the shape itself.
  query.lowerBound = ToUnits(px - kGrabHalfExtent, py - kGrabHalfExtent);
  query.upperBound = ToUnits(px + kGrabHalfExtent, py + kGrabHalfExtent);
  FirstFixtures candidates;
  world_->QueryAABB(&candidates, query);

  const b2Vec2 point = ToUnits(px, py);
  for (int i = 0; i < candidates.count; ++i) {
    b2Fixture* fixture = candidates.found[i];
    b2Body* body = fixture->GetBody();
    // Static or massless bodies such as the ground are passed over. The first fixture in query
    // order that is dynamic and truly holds the point wins.
    if (body->GetType() != b2_dynamicBody || !(body->GetMass() > 0.0f) ||
        !fixture->TestPoint(point)) {
      continue;
    }
    b2MouseJointDef def;
    def.bodyA = anchorBody_;
    def.bodyB = body;
    def.target = point;
    // Mass x acceleration: the acceleration converts like a length.
    def.maxForce = kDragAcceleration * kUnitsPerPixel * body->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, kDragFrequencyHz, kDragDampingRatio, anchorBody_,
                      body);
    def.collideConnected = false;
    dragJoint_ = static_cast<b2MouseJoint*>(world_->CreateJoint(&def));
    // A sleeping body would not respond to the joint until woken.
    body->SetAwake(true);
    return;
  }
}

void PhysicsBridge::Drag(RtInt x, RtInt y) {
  if (!dragJoint_) return;
  b2Body* body = dragJoint_->GetBodyB();
  // A dragged body that fell asleep would not follow the new target.
  if (!body->IsAwake()) body->SetAwake(true);
  dragJoint_->SetTarget(ToUnits(static_cast<float>(x), static_cast<float>(y)));
}

void PhysicsBridge::Release() {
  if (!dragJoint_ || world_->IsLocked()) return;
  world_->DestroyJoint(dragJoint_);
  // Clearing the pointer makes Drag do nothing and lets the next Grab create a joint again.
  dragJoint_ = nullptr;
}

b2Body* PhysicsBridge::FindBody(RtInt handle) const {
  // Handles are 1-based. Zero, negative values and values past the table's size give nullptr.
  if (handle < 1 || static_cast<std::size_t>(handle) > bodies_.size()) return nullptr;
  return bodies_[static_cast<std::size_t>(handle) - 1];
}

PhysicsBridge::BoxDef* PhysicsBridge::FindDef(RtInt handle) {
  if (handle < 1 || static_cast<std::size_t>(handle) > defs_.size()) return nullptr;
  return &defs_[static_cast<std::size_t>(handle) - 1];
}

void PhysicsBridge::StopBodiesOutsideBox() {
  if (!hasBox_) return;
  const b2Vec2 lower = ToUnits(box_.lowerX, box_.lowerY);
  const b2Vec2 upper = ToUnits(box_.upperX, box_.upperY);
  for (b2Body* body : bodies_) {
    // Static and already disabled bodies are skipped, so each body is stopped at most once.
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
    const b2Fixture* f = body->GetFixtureList();
    if (!f) continue;  // nothing that could leave
    b2AABB extent;
    // Child index 0 is the polygon's only child. The union over all fixtures gives the extent of
    // the whole body.
    f->GetShape()->ComputeAABB(&extent, body->GetTransform(), 0);
    for (f = f->GetNext(); f; f = f->GetNext()) {
      b2AABB more;
      f->GetShape()->ComputeAABB(&more, body->GetTransform(), 0);
      extent.Combine(more);
    }
    // Inside means a true overlap: touching the box from outside is outside.
    const bool inside = extent.lowerBound.x < upper.x && extent.upperBound.x > lower.x &&
                        extent.lowerBound.y < upper.y && extent.upperBound.y > lower.y;
    // With bounds 0, 0, 1024, 768, a crate is outside once its top edge has passed y = 768 pixels,
    // which is 48 units.
    if (inside) continue;
    // Disabled: out of the broad phase and the solver, kept where it left.
    body->SetLinearVelocity(b2Vec2_zero);
    body->SetAngularVelocity(0.0f);
    body->SetEnabled(false);
  }
}

PhysicsBridge& Physics() {
  // Built on the first PHYS_* call and destroyed at program exit. Its world_ frees every body and
  // joint along with it.
  static PhysicsBridge bridge;
  return bridge;
}

}  // namespace cratefaller

void PHYS_WORLD_BOUNDS(float lowerX, float lowerY, float upperX, float upperY) {
  cratefaller::Physics().SetWorldBounds(lowerX, lowerY, upperX, upperY);
}
void PHYS_GRAVITY(float gx, float gy) { cratefaller::Physics().SetGravity(gx, gy); }
RtInt PHYS_WORLD_CREATE(RtInt allowSleep) { return cratefaller::Physics().CreateWorld(allowSleep != 0); }
RtInt PHYS_BODY_CREATE(float x, float y) { return cratefaller::Physics().CreateBody(x, y); }
RtInt PHYS_BOX_DEF(float width, float height) { return cratefaller::Physics().CreateBoxDef(width, height); }
void PHYS_DEF_DENSITY(RtInt def, float density) { cratefaller::Physics().SetDefDensity(def, density); }
void PHYS_DEF_FRICTION(RtInt def, float friction) { cratefaller::Physics().SetDefFriction(def, friction); }
void PHYS_SHAPE_ATTACH(RtInt body, RtInt def) { cratefaller::Physics().AttachShape(body, def); }
void PHYS_MASS_FROM_SHAPES(RtInt body) { cratefaller::Physics().SetMassFromShapes(body); }
void PHYS_STEP(float timeStep, RtInt iterations) { cratefaller::Physics().Step(timeStep, iterations); }
void PHYS_BODY_POSITION(RtInt body, RtNumber& x, RtNumber& y) {
  cratefaller::Physics().BodyPosition(body, x, y);
}
float PHYS_BODY_ANGLE(RtInt body) { return cratefaller::Physics().BodyAngle(body); }
void PHYS_GRAB(RtInt x, RtInt y) { cratefaller::Physics().Grab(x, y); }
void PHYS_DRAG(RtInt x, RtInt y) { cratefaller::Physics().Drag(x, y); }
void PHYS_RELEASE() { cratefaller::Physics().Release(); }
