/*
 * Decodes binary .kvx bytes into a MeshObject: a header with magic, version and three counts, then
 * the colour table, the per-index texture pairs and each frame's vertices. The version chooses
 * between the older byte layout, with a per-frame offset and scale, and the newer float layout.
 * Each colour index gets one template vertex up front. Every vertex is copied from its template
 * before its position, normal and texture pair are written in.
 */
#include "gfx3d/kvx_binary_reader.h"

#include <array>
#include <vector>

#include "gfx3d/normal_table.h"

namespace ravelin::gfx3d {
namespace {

struct TexturePair {
  float u, v;
};

// What every vertex of one colour index shares, made once per file: the
// colour fields and, for older files, the two direction vectors.
std::array<MeshVertex, 256> ColourTemplates(const std::vector<std::uint32_t>& colours, bool oldLayout) {
  std::array<MeshVertex, 256> templates{};
  for (std::size_t i = 0; i < templates.size(); ++i) {
    MeshVertex& t = templates[i];
    // Indices past the file's colour table keep default colour fields; Append refuses such indices
    // anyway.
    if (i < colours.size()) SetVertexColour(t, colours[i]);
    t.colourIndex = static_cast<std::uint8_t>(i);
    if (oldLayout) {
      for (int axis = 0; axis < 3; ++axis) t.directionA[axis] = t.directionB[axis] = kNormalTable[0][axis];
    }
  }
  return templates;
}

class BinaryReader {
 public:
  BinaryReader(std::span<const std::uint8_t> bytes, MeshObject& object, VertexBudget& budget)
      : in_(bytes), object_(object), budget_(budget) {}

  LoadFailure Read() {
    std::uint32_t magic = 0, frameCount = 0, colourCount = 0, textureCount = 0;
    double version = 0;
    if (!in_.U32(magic) || magic != kKvxMagic || !in_.F64(version)) return LoadFailure::Read;
    if (!(version >= kKvxOldestVersion && version <= kKvxNewestVersion)) return LoadFailure::Version;
    // Versions from 1.02 up to, but not including, 2.0 are read in the older layout.
    oldLayout_ = version < kKvxNewestVersion;
    if (!in_.U32(frameCount) || !in_.U32(colourCount) || !in_.U32(textureCount)) return LoadFailure::Read;
    // Each table entry and each frame takes bytes of its own: a count the rest
    // of the file cannot hold is refused before anything is allocated.
    if (colourCount > in_.Left() / 4) return LoadFailure::Read;
    // The per-entry byte checks make the unchecked U32 and F32 reads of each table stay inside the
    // bytes.
    object_.colours.resize(colourCount);
    for (std::uint32_t& colour : object_.colours) in_.U32(colour);
    if (textureCount > in_.Left() / 8) return LoadFailure::Read;
    textures_.resize(textureCount);
    for (TexturePair& pair : textures_) {
      in_.F32(pair.u);
      in_.F32(pair.v);
      if (oldLayout_) pair.v = -pair.v;  // older files store v upside down
    }
    // Each frame needs at least its 4-byte vertex count, so this check also bounds the reserve
    // below.
    if (frameCount > in_.Left() / 4) return LoadFailure::Read;
    templates_ = ColourTemplates(object_.colours, oldLayout_);
    object_.frames.reserve(frameCount);
    for (std::uint32_t f = 0; f < frameCount; ++f) {
      if (LoadFailure failure = ReadFrame(); failure != LoadFailure::None) return failure;
    }
    return LoadFailure::None;
  }

 private:
  LoadFailure ReadFrame() {
    std::uint32_t count = 0;
    if (!in_.U32(count)) return LoadFailure::Read;
    const std::size_t header = oldLayout_ ? kKvxOldFrameScaleBytes : 0;
    const std::size_t each = oldLayout_ ? kKvxOldVertexBytes : kKvxVertexBytes;
    // Example in the older layout: 100 bytes left after the count hold a 24-byte header and 76 / 5
    // = 15 vertices, so 16 would fail. A frame cannot have more vertices than texture pairs, since
    // vertex i takes pair i.
    if (in_.Left() < header || count > (in_.Left() - header) / each || count > textures_.size()) {
      return LoadFailure::Read;
    }
    // The budget is taken before the frame is made, so an over-budget frame allocates nothing.
    if (!budget_.Take(count)) return LoadFailure::Memory;
    MeshFrame& frame = object_.frames.emplace_back();
    // Each record is written once, from its colour's template: no zero-fill first.
    frame.vertices.reserve(count);
    return oldLayout_ ? ReadOldVertices(frame, count) : ReadVertices(frame, count);
  }

  // Appends vertex i: its colour's template, the position, the table normal and pair i.
  bool Append(MeshFrame& frame, std::size_t i, float x, float y, float z, std::uint8_t normal,
              std::uint8_t colour) const {
    // A failed index leaves a partial frame; ReadInto clears the object on that failure.
    if (normal >= kNormalCount || colour >= object_.colours.size()) return false;
    MeshVertex& out = frame.vertices.emplace_back(templates_[colour]);
    out.x = x;
    out.y = y;
    out.z = z;
    out.nx = kNormalTable[normal][0];
    out.ny = kNormalTable[normal][1];
    out.nz = kNormalTable[normal][2];
    out.u = textures_[i].u;
    out.v = textures_[i].v;
    return true;
  }

  LoadFailure ReadVertices(MeshFrame& frame, std::size_t count) {
    const std::uint8_t* p = in_.Here();
    for (std::size_t i = 0; i < count; ++i, p += kKvxVertexBytes) {
      float xyz[3];
      std::memcpy(xyz, p, sizeof xyz);
      // Bytes 0 to 11 are the three floats, byte 12 the normal index and byte 13 the colour index.
      if (!Append(frame, i, xyz[0], xyz[1], xyz[2], p[12], p[13])) return LoadFailure::Read;
    }
    in_.Skip(count * kKvxVertexBytes);
    return LoadFailure::None;
  }

  LoadFailure ReadOldVertices(MeshFrame& frame, std::size_t count) {
    float offset[3], scale[3];
    for (float& value : offset) in_.F32(value);
    for (float& value : scale) in_.F32(value);
    const std::uint8_t* p = in_.Here();
    for (std::size_t i = 0; i < count; ++i, p += kKvxOldVertexBytes) {
      // Example: a stored byte 10 with offset 8 and scale 0.5 gives 1.0.
      if (!Append(frame, i, (p[0] - offset[0]) * scale[0], (p[1] - offset[1]) * scale[1],
                 (p[2] - offset[2]) * scale[2], p[3], p[4])) {
        return LoadFailure::Read;
      }
    }
    in_.Skip(count * kKvxOldVertexBytes);
    return LoadFailure::None;
  }

  ByteCursor in_;
  MeshObject& object_;
  bool oldLayout_ = false;
  std::vector<TexturePair> textures_;
  std::array<MeshVertex, 256> templates_{};
  VertexBudget& budget_;
};

}  // namespace

LoadFailure ReadBinaryKvx(std::span<const std::uint8_t> bytes, MeshObject& object, VertexBudget& budget) {
  // ReadInto clears the object before reading and again on failure.
  return ReadInto(object, [&] { return BinaryReader(bytes, object, budget).Read(); });
}

LoadFailure ReadBinaryKvx(std::span<const std::uint8_t> bytes, MeshObject& object) {
  VertexBudget budget;
  return ReadBinaryKvx(bytes, object, budget);
}

}  // namespace ravelin::gfx3d
