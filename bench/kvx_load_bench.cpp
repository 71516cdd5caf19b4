// Loading a binary ".kvx" 2.0 object of 200 frames x 3,000 vertices from a
// disk file and from a resource pack entry, against one fread of the same
// bytes into a fresh buffer, interleaved round by round. Prints a table.
#include <stdlib.h>  // Required for: mkdtemp()

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_util.h"
#include "files/resolver.h"
#include "gfx3d/kvx_file.h"
#include "gfx3d/kvx_writer.h"
#include "pack_writer.h"

namespace {

constexpr int kFrames = 200;
constexpr int kVertices = 3000;
constexpr int kRounds = 15;

// A ring of triangles breathing over the frames: every vertex its own
// position, normal and colour, texture coordinates shared by the frames.
ravelin::gfx3d::MeshObject BreathingObject() {
  ravelin::gfx3d::MeshObject object;
  for (int f = 0; f < kFrames; ++f) {
    ravelin::gfx3d::MeshFrame& frame = object.frames.emplace_back();
    frame.vertices.resize(kVertices);
    for (int i = 0; i < kVertices; ++i) {
      ravelin::gfx3d::MeshVertex& v = frame.vertices[static_cast<std::size_t>(i)];
      const float a = 0.0021f * static_cast<float>(i), s = 1.0f + 0.001f * static_cast<float>(f);
      v.x = s * (10.0f + static_cast<float>(i % 7)) * a;
      v.y = s * static_cast<float>(i % 13);
      v.z = static_cast<float>(i) * 0.01f;
      v.nx = static_cast<float>(i % 3) - 1.0f;
      v.ny = 0.5f;
      v.nz = static_cast<float>(f % 5) * 0.25f;
      v.u = static_cast<float>(i % 64) / 64.0f;
      v.v = static_cast<float>(i / 64) / 64.0f;
      ravelin::gfx3d::SetVertexColour(v, static_cast<std::uint32_t>(i % 40) * 0x030507u);
    }
  }
  return object;
}

bool FreadWhole(const std::string& path, std::size_t expected) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::vector<std::uint8_t> bytes(expected);
  const bool ok = std::fread(bytes.data(), 1, bytes.size(), f) == expected;
  std::fclose(f);
  return ok;
}

// What any loader must at least do: fill the object's vertex records (88
// bytes each, 6.3 times the file's 14) in fresh memory.
bool FillRecords() {
  std::vector<ravelin::gfx3d::MeshFrame> frames(kFrames);
  for (ravelin::gfx3d::MeshFrame& frame : frames) frame.vertices.resize(kVertices);
  return frames.back().vertices[kVertices - 1].x == 0.0f;
}

bool Load(const std::string& name) {
  ravelin::gfx3d::MeshObject object;
  return ravelin::gfx3d::LoadKvx(name, object) && object.frames.size() == kFrames &&
         object.frames.back().vertices.size() == kVertices;
}

}  // namespace

int main() {
  char dirTemplate[] = "/tmp/ravelin-kvx-bench-XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  const std::filesystem::path dir = dirTemplate;
  const std::string diskPath = dir / "ship.kvx", packPath = dir / "media.pak";
  std::vector<std::uint8_t> pack;
  std::string error;
  if (!ravelin::gfx3d::SaveKvx(diskPath, BreathingObject()) ||
      !ravelin::pack_tool::BuildPack({diskPath}, pack, error) ||
      !ravelin::pack_tool::AppendPack(packPath, pack, error)) {
    std::fprintf(stderr, "cannot write the test files in %s: %s\n", dirTemplate, error.c_str());
    return 1;
  }
  const std::size_t fileBytes = std::filesystem::file_size(diskPath);
  // The bare name is not on disk in the current folder, so it comes from the pack.
  ravelin::files::GeneralResolver().Reset(packPath);

  struct Side {
    const char* what;
    std::vector<double> seconds;
  } sides[] = {{"one fread of the file's bytes", {}}, {"LoadKvx from the disk file", {}},
               {"LoadKvx from the pack entry", {}}, {"floor: zero-filling the object's records alone", {}}};
  for (int round = 0; round < kRounds + 1; ++round) {  // round 0 warms the page cache
    for (int s = 0; s < 4; ++s) {
      const double t0 = bench::NowSeconds();
      const bool ok = s == 0   ? FreadWhole(diskPath, fileBytes)
                      : s == 3 ? FillRecords()
                               : Load(s == 1 ? diskPath : "ship.kvx");
      const double t = bench::NowSeconds() - t0;
      if (!ok) {
        std::fprintf(stderr, "%s failed\n", sides[s].what);
        return 1;
      }
      if (round > 0) sides[s].seconds.push_back(t);
    }
  }

  const double megabytes = static_cast<double>(fileBytes) / 1e6;
  const double rawRate = megabytes / bench::Percentile(sides[0].seconds, 0.5);
  bench::Table table(bench::Format("Loading a .kvx 2.0 object of 200 frames x 3,000 vertices (%.1f MB), interleaved, ",
                                   megabytes) +
                         bench::Format("median of %.0f rounds, page cache warm; goal: at least 0.5x the fread", kRounds),
                     {"reading", "median MB/s", "spread p10 - p90 MB/s", "median ms", "ratio to fread"});
  for (const Side& side : sides) {
    const double median = bench::Percentile(side.seconds, 0.5);
    table.Row({side.what, bench::Format("%.0f", megabytes / median),
               bench::Format("%.0f", megabytes / bench::Percentile(side.seconds, 0.9)) + " - " +
                   bench::Format("%.0f", megabytes / bench::Percentile(side.seconds, 0.1)),
               bench::Format("%.2f", median * 1000.0), bench::Format("%.2fx", megabytes / median / rawRate)});
  }
  table.Print();

  ravelin::files::GeneralResolver().Reset({});
  std::filesystem::remove_all(dir);
  return 0;
}
