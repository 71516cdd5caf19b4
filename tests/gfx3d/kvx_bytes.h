// Hand-made ".kvx" files for the object tests: the binary encoding written
// field by field (so single fields can be damaged), a log in a fresh folder,
// and objects built in code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx3d/mesh_object.h"
#include "support/child_process.h"

namespace ravelin::gfx3d_test {

using Bytes = std::vector<std::uint8_t>;

class KvxBytes {
 public:
  KvxBytes& u32(std::uint32_t v) { return raw(&v, 4); }
  KvxBytes& f32(float v) { return raw(&v, 4); }
  KvxBytes& f64(double v) { return raw(&v, 8); }
  KvxBytes& u8(std::uint8_t v) { return raw(&v, 1); }
  // Magic, version and the three counts.
  KvxBytes& header(double version, std::uint32_t frames, std::uint32_t colours, std::uint32_t pairs) {
    return u32(0x00C6B317u).f64(version).u32(frames).u32(colours).u32(pairs);
  }
  // A 2.0 vertex: position, normal index, colour index.
  KvxBytes& vertex(float x, float y, float z, std::uint8_t normal, std::uint8_t colour) {
    return f32(x).f32(y).f32(z).u8(normal).u8(colour);
  }
  const Bytes& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  KvxBytes& raw(const void* v, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(v);
    bytes_.insert(bytes_.end(), p, p + n);
    return *this;
  }
  Bytes bytes_;
};

inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline std::string WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline Bytes ReadFileBytes(const std::string& path) {
  const std::string text = ravelin::testing::ReadFile(path);
  return Bytes(text.begin(), text.end());
}

// A fresh folder that is also the log's temporary folder, removed afterwards.
class LogFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ravelin::testing::MakeTempDirectory("gfx3d");
    setenv("TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> LogLines() const { return ravelin::testing::ReadLines(dir_ + "/ErrorLog.txt"); }
  void ClearLog() const { std::filesystem::remove(dir_ + "/ErrorLog.txt"); }

  std::string dir_;
};

// A two-frame object of two triangles with distinct colours, normals along
// the axes (table entries exist near each) and shared texture coordinates.
inline gfx3d::MeshObject TwoFrameObject() {
  gfx3d::MeshObject object;
  const std::uint32_t colours[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0000FF, 0xFFFFFFFFu, 0x123456};
  const float normals[6][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}};
  for (int f = 0; f < 2; ++f) {
    gfx3d::MeshFrame& frame = object.frames.emplace_back();
    for (int i = 0; i < 6; ++i) {
      gfx3d::MeshVertex v;
      v.x = 1.5f * i + f;
      v.y = -0.25f * i;
      v.z = 100.0f + i * f;
      v.nx = normals[i][0];
      v.ny = normals[i][1];
      v.nz = normals[i][2];
      v.u = 0.125f * i;
      v.v = 1.0f - 0.0625f * i;
      gfx3d::SetVertexColour(v, colours[i]);
      frame.vertices.push_back(v);
    }
  }
  object.loaded = true;
  return object;
}

}  // namespace ravelin::gfx3d_test
