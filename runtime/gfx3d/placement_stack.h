// Where the next object goes: a stack of placement levels, each a position, a
// scale, up to 16 rotations and up to 16 matrix entries on top of the level
// it was pushed from.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

class PlacementStack {
 public:
  static constexpr int kMaxRotations = 16;
  static constexpr int kMaxMatrixEntries = 16;
  // Nested levels beyond this many are not opened: a program pushes a level
  // per joint of a hierarchy, and 32 is deeper than any scene graph a program
  // builds by hand; it bounds the memory a runaway push loop can take.
  static constexpr int kMaxDepth = 32;

  PlacementStack() { Reset(); }

  void Reset();                   // one identity level
  void Move(Vec3 position);       // restarts the level from the one above; rotations cleared
  void Scale(Vec3 factors);       // likewise
  bool Rotate(float degrees, Vec3 axis);    // false when the level holds 16 already
  bool AddMatrix(const Mat4& entry);        // false when the level holds 16 already
  bool Push();                    // false (and nothing done) at the depth limit
  void Pop();                     // at level 0: back to identity

  // The composed matrix of the current level (composed when first needed).
  const Mat4& Current();
  int Depth() const { return static_cast<int>(levels_.size()) - 1; }

 private:
  struct Turn {
    float degrees;
    Vec3 axis;
  };
  struct Level {
    Mat4 start;   // the matrix of the level it was pushed from
    Mat4 matrix;  // start with the level's own entries multiplied on
    Vec3 position{0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::array<Turn, kMaxRotations> rotations{};
    std::array<Mat4, kMaxMatrixEntries> entries{};
    int rotationCount = 0;
    int entryCount = 0;
    bool composed = true;
  };
  void Restart(Level& level);
  static void Compose(Level& level);

  std::vector<Level> levels_;
};

}  // namespace ravelin::gfx3d
