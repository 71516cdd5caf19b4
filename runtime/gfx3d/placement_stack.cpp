#include "gfx3d/placement_stack.h"

namespace ravelin::gfx3d {

void PlacementStack::Reset() {
  levels_.assign(1, Level{});
  levels_.reserve(kMaxDepth);
}

void PlacementStack::Restart(Level& level) {
  level.rotationCount = 0;
  level.composed = false;
}

void PlacementStack::Move(Vec3 position) {
  Level& level = levels_.back();
  Restart(level);
  level.position = position;
}

void PlacementStack::Scale(Vec3 factors) {
  Level& level = levels_.back();
  Restart(level);
  level.scale = factors;
}

bool PlacementStack::Rotate(float degrees, Vec3 axis) {
  Level& level = levels_.back();
  if (level.rotationCount >= kMaxRotations) return false;
  level.rotations[level.rotationCount++] = {degrees, axis};
  level.composed = false;
  return true;
}

// A 17th entry is refused like a 17th rotation: the list has room for 16, and
// a program adding one per frame to a level it never restarts would otherwise
// grow without bound.
bool PlacementStack::AddMatrix(const Mat4& entry) {
  Level& level = levels_.back();
  if (level.entryCount >= kMaxMatrixEntries) return false;
  level.entries[level.entryCount++] = entry;
  level.composed = false;
  return true;
}

bool PlacementStack::Push() {
  if (Depth() + 1 >= kMaxDepth) return false;
  const Mat4 fixed = Current();
  Level next;
  next.start = fixed;
  next.matrix = fixed;
  levels_.push_back(next);
  return true;
}

void PlacementStack::Pop() {
  if (levels_.size() <= 1) {
    Reset();
  } else {
    levels_.pop_back();
  }
}

const Mat4& PlacementStack::Current() {
  Level& level = levels_.back();
  if (!level.composed) Compose(level);
  return level.matrix;
}

// Every composition starts again from the level's start matrix, so a rotation
// or matrix entry added after the level was drawn gives the same placement as
// adding it before: the level's position, scale and lists say where it is,
// whatever was drawn in between.
void PlacementStack::Compose(Level& level) {
  Mat4 m = level.start;
  for (int i = 0; i < level.entryCount; ++i) m = Multiply(m, level.entries[i]);
  if (level.position.x != 0 || level.position.y != 0 || level.position.z != 0) {
    m = Multiply(m, Translation(level.position));
  }
  // The latest rotation first on the right, so a vertex turns by the first one first.
  for (int i = level.rotationCount - 1; i >= 0; --i) {
    m = Multiply(m, Rotation(level.rotations[i].degrees, level.rotations[i].axis));
  }
  if (level.scale.x != 1 || level.scale.y != 1 || level.scale.z != 1) m = Multiply(m, Scaling(level.scale));
  level.matrix = m;
  level.composed = true;
}

}  // namespace ravelin::gfx3d
