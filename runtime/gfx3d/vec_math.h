// Vectors and 4 x 4 matrices as the 3D engine and OpenGL see them: matrices
// are 16 floats in column-major order (element k in column k / 4, row k % 4),
// and a product a * b is what glMultMatrixf(b) does to a loaded a.
#pragma once

#include <array>
#include <cmath>

namespace ravelin::gfx3d {

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A program's three numbers as a vector.
inline Vec3 VecOf(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float LengthSquared(Vec3 a) { return Dot(a, a); }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// The unit vector along a; a zero vector comes back as it is.
inline Vec3 NormalisedOrSame(Vec3 a) {
  float length = Length(a);
  return length != 0.0f ? a * (1.0f / length) : a;
}

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity
  float& At(int row, int column) { return m[column * 4 + row]; }
  float At(int row, int column) const { return m[column * 4 + row]; }
  const float* Data() const { return m.data(); }
};

Mat4 Multiply(const Mat4& a, const Mat4& b);           // a * b
Mat4 Translation(Vec3 offset);                          // as glTranslatef
Mat4 Scaling(Vec3 factors);                             // as glScalef
Mat4 Rotation(float degrees, Vec3 axis);                // as glRotatef; a zero axis gives identity
// The inverse, computed in doubles; false (and `out` untouched) for a singular matrix.
bool Inverted(const Mat4& a, Mat4& out);

// a * (x, y, z, w) in doubles.
std::array<double, 4> Transform(const Mat4& a, double x, double y, double z, double w);
inline Vec3 TransformPoint(const Mat4& a, Vec3 p) {
  auto r = Transform(a, p.x, p.y, p.z, 1.0);
  return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2])};
}

// A placement's rigid part: rotation R (upper 3 x 3) and translation t. A scene
// point p goes into the object's space as Rt * p - Rt * t: the transpose stands
// in for the inverse, which is exact only without scale.
Vec3 IntoObjectSpace(const Mat4& placement, Vec3 p);
// A direction goes along: Rt * d.
Vec3 DirectionIntoObjectSpace(const Mat4& placement, Vec3 d);

}  // namespace ravelin::gfx3d
