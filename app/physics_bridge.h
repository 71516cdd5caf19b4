// cratefaller's bridge to Box2D: plain numbers in and out, objects as handles.
//
// The program works in pixels (y grows downwards) and keeps bodies, box
// definitions and the world as integer handles: indices into the bridge's own
// tables, starting at 1. Handle 0 means "none"; an unknown handle is ignored,
// and a command that answers something answers 0 for it.
//
// Box2D 2.4 moves a body at most 2 length units per step, so the bridge
// simulates at kPixelsPerUnit pixels per Box2D unit and converts every length,
// velocity, acceleration and force on the way in and out. The scale is a power
// of two, so whole-pixel positions survive the round trip exactly.
#pragma once

#include <memory>
#include <vector>

#include "ravelin.h"

class b2Body;
class b2MouseJoint;
class b2World;

namespace cratefaller {

inline constexpr float kPixelsPerUnit = 16.0f;
inline constexpr RtInt kWorldHandle = 1;

// Drawing angle in degrees for a body angle in radians: 360 - radians x
// 57.29579143313326, computed in double and rounded to float. The factor is
// the demo's own (a little above 180/pi) and must stay so for identical pictures.
float AngleForDrawing(double radians);

class PhysicsBridge {
 public:
  PhysicsBridge();
  ~PhysicsBridge();
  PhysicsBridge(const PhysicsBridge&) = delete;
  PhysicsBridge& operator=(const PhysicsBridge&) = delete;

  // A body whose shapes leave this box entirely stops for good. Until a box is
  // set, no body stops. The corners may come in either order.
  void SetWorldBounds(float lowerX, float lowerY, float upperX, float upperY);
  void SetGravity(float gx, float gy);                 // pixels / s^2; non-finite ignored
  RtInt CreateWorld(bool allowSleep);                  // the one world; later calls return it again
  RtInt CreateBody(float x, float y);                  // static until its mass is set; 0 without a world
  RtInt CreateBoxDef(float width, float height);       // 0 for a box too small or not finite
  void SetDefDensity(RtInt def, float density);        // negative or non-finite ignored
  void SetDefFriction(RtInt def, float friction);      // negative or non-finite ignored
  void AttachShape(RtInt body, RtInt def);
  void SetMassFromShapes(RtInt body);                  // dynamic with mass > 0, else static
  void Step(float timeStep, RtInt iterations);
  void BodyPosition(RtInt body, RtNumber& x, RtNumber& y) const;
  float BodyAngle(RtInt body) const;                   // AngleForDrawing of the body's angle
  void Grab(RtInt x, RtInt y);
  void Drag(RtInt x, RtInt y);
  void Release();
  bool Dragging() const { return dragJoint_ != nullptr; }

 private:
  struct BoxDef {
    float halfWidth;   // pixels
    float halfHeight;  // pixels
    float density = 0.0f;
    float friction = 0.2f;
  };
  struct Box {
    float lowerX, lowerY, upperX, upperY;  // pixels, lower <= upper
  };

  b2Body* FindBody(RtInt handle) const;
  BoxDef* FindDef(RtInt handle);
  void StopBodiesOutsideBox();

  std::unique_ptr<b2World> world_;
  b2Body* anchorBody_ = nullptr;  // fixed body the drag joint pulls from
  b2MouseJoint* dragJoint_ = nullptr;
  std::vector<b2Body*> bodies_;   // handle - 1 -> body (owned by world_)
  std::vector<BoxDef> defs_;      // handle - 1 -> definition
  float gravityX_ = 0.0f, gravityY_ = 0.0f;
  bool hasBox_ = false;
  Box box_{};
};

// The program's one bridge, behind the PHYS_* commands.
PhysicsBridge& Physics();

}  // namespace cratefaller

// The program's physics commands: thin calls on cratefaller::Physics().
void PHYS_WORLD_BOUNDS(float lowerX, float lowerY, float upperX, float upperY);
void PHYS_GRAVITY(float gx, float gy);
RtInt PHYS_WORLD_CREATE(RtInt allowSleep);                  // non-zero: bodies may sleep
RtInt PHYS_BODY_CREATE(float x, float y);
RtInt PHYS_BOX_DEF(float width, float height);              // friction 0.2, density 0
void PHYS_DEF_DENSITY(RtInt def, float density);
void PHYS_DEF_FRICTION(RtInt def, float friction);
void PHYS_SHAPE_ATTACH(RtInt body, RtInt def);
void PHYS_MASS_FROM_SHAPES(RtInt body);
void PHYS_STEP(float timeStep, RtInt iterations);           // iterations for velocity and position
void PHYS_BODY_POSITION(RtInt body, RtNumber& x, RtNumber& y);
float PHYS_BODY_ANGLE(RtInt body);
void PHYS_GRAB(RtInt x, RtInt y);     // drags the dynamic body under the point, unless one is dragged
void PHYS_DRAG(RtInt x, RtInt y);     // moves the drag target
void PHYS_RELEASE();                  // lets the dragged body go
