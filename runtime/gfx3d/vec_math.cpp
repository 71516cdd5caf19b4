/*
 * Builds and combines the column-major 4 x 4 matrices of vec_math.h and carries points and
 * directions from the scene into an object's space. Each builder starts from Mat4's identity
 * default and writes only the entries it changes. Multiply, Inverted and Transform are the general
 * tools, while IntoObjectSpace builds on DirectionIntoObjectSpace and reads only the upper 3 x 3
 * and the translation column.
 */
#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Entry (row, column) is row of a dotted with column of b, so Multiply(Translation, Scaling)
      // scales a point first and then moves it.
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, column);
      r.At(row, column) = sum;
    }
  }
  return r;
}

Mat4 Translation(Vec3 offset) {
  Mat4 r;
  r.At(0, 3) = offset.x;
  r.At(1, 3) = offset.y;
  r.At(2, 3) = offset.z;
  return r;
}

Mat4 Scaling(Vec3 factors) {
  Mat4 r;
  r.At(0, 0) = factors.x;
  r.At(1, 1) = factors.y;
  r.At(2, 2) = factors.z;
  return r;
}

Mat4 Rotation(float degrees, Vec3 axis) {
  Mat4 r;
  float length = Length(axis);
  // A zero, infinite or NaN axis length would make u non-finite, so identity comes back instead.
  if (length == 0.0f || !std::isfinite(length)) return r;
  Vec3 u = axis * (1.0f / length);
  // Degrees to radians with the engine's constant.
  double angle = static_cast<double>(degrees) * 0.017453292;
  float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
  // For 90 degrees about (0, 0, 1), c is about 0 and s about 1, giving At(0, 1) = -1 and At(1, 0)
  // = 1, which turns x onto y.
  float t = 1.0f - c;
  r.At(0, 0) = u.x * u.x * t + c;
  r.At(0, 1) = u.x * u.y * t - u.z * s;
  r.At(0, 2) = u.x * u.z * t + u.y * s;
  r.At(1, 0) = u.y * u.x * t + u.z * s;
  r.At(1, 1) = u.y * u.y * t + c;
  r.At(1, 2) = u.y * u.z * t - u.x * s;
  r.At(2, 0) = u.x * u.z * t - u.y * s;
  r.At(2, 1) = u.y * u.z * t + u.x * s;
  r.At(2, 2) = u.z * u.z * t + c;
  return r;
}

bool Inverted(const Mat4& a, Mat4& out) {
  // Gauss-Jordan elimination with partial pivoting on [a | I].
  double w[4][8];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      w[row][column] = a.At(row, column);
      w[row][column + 4] = row == column ? 1.0 : 0.0;
    }
  }
  for (int column = 0; column < 4; ++column) {
    int pivot = column;
    for (int row = column + 1; row < 4; ++row) {
      if (std::fabs(w[row][column]) > std::fabs(w[pivot][column])) pivot = row;
    }
    // Written as !(|pivot| > 0) so that a NaN pivot also fails; returning here leaves out
    // unwritten.
    if (!(std::fabs(w[pivot][column]) > 0.0) || !std::isfinite(w[pivot][column])) return false;
    if (pivot != column) {
      for (int k = 0; k < 8; ++k) std::swap(w[pivot][k], w[column][k]);
    }
    double scale = 1.0 / w[column][column];
    for (int k = 0; k < 8; ++k) w[column][k] *= scale;
    for (int row = 0; row < 4; ++row) {
      if (row == column) continue;
      double factor = w[row][column];
      if (factor == 0.0) continue;
      for (int k = 0; k < 8; ++k) w[row][k] -= factor * w[column][k];
    }
  }
  // Once every column is eliminated the left half is the identity, so the right half holds the
  // inverse.
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) out.At(row, column) = static_cast<float>(w[row][column + 4]);
  }
  return true;
}

std::array<double, 4> Transform(const Mat4& a, double x, double y, double z, double w) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row) {
    r[row] = a.At(row, 0) * x + a.At(row, 1) * y + a.At(row, 2) * z + a.At(row, 3) * w;
  }
  return r;
}

Vec3 DirectionIntoObjectSpace(const Mat4& placement, Vec3 d) {
  // Rt * d: column i of R dotted with d.
  return {placement.At(0, 0) * d.x + placement.At(1, 0) * d.y + placement.At(2, 0) * d.z,
          placement.At(0, 1) * d.x + placement.At(1, 1) * d.y + placement.At(2, 1) * d.z,
          placement.At(0, 2) * d.x + placement.At(1, 2) * d.y + placement.At(2, 2) * d.z};
}

Vec3 IntoObjectSpace(const Mat4& placement, Vec3 p) {
  Vec3 t{placement.At(0, 3), placement.At(1, 3), placement.At(2, 3)};
  // Uses Rt(p - t) = Rt p - Rt t; with no rotation and t = (5, 0, 0), the point (6, 0, 0) becomes
  // (1, 0, 0).
  return DirectionIntoObjectSpace(placement, p) - DirectionIntoObjectSpace(placement, t);
}

}  // namespace ravelin::gfx3d
