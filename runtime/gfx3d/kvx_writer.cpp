/*
 * Encodes a MeshObject in the 2.0 binary layout the reader reads and writes the bytes to a program
 * file. The layout is a header, a colour table, one texture pair per vertex index, then each
 * frame's count and its 14-byte vertices.
 */
#include "gfx3d/kvx_writer.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "files/program_file_write.h"
#include "gfx3d/kvx_format.h"
#include "gfx3d/normal_table.h"

namespace ravelin::gfx3d {
namespace {

static_assert(std::endian::native == std::endian::little, "file values are little-endian");

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// Sums the squared differences of the four 8-bit channels; 0xFF000000 against 0 gives 65025.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

// Distinct colour values in order of first use, and each value's index.
class ColourTable {
 public:
  explicit ColourTable(const MeshObject& object) {
    for (const MeshFrame& frame : object.frames) {
      for (const MeshVertex& vertex : frame.vertices) Add(vertex.colour);
    }
  }
  const std::vector<std::uint32_t>& Colours() const { return colours_; }
  std::uint8_t IndexOf(std::uint32_t colour) const { return index_.at(colour); }

 private:
  void Add(std::uint32_t colour) {
    if (index_.contains(colour)) return;
    // The first 256 distinct colours get their own index. Later ones share the nearest by
    // ChannelDistance, with ties going to the lower index.
    if (colours_.size() < 256) {
      index_.emplace(colour, static_cast<std::uint8_t>(colours_.size()));
      colours_.push_back(colour);
      return;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < colours_.size(); ++i) {
      if (ChannelDistance(colours_[i], colour) < ChannelDistance(colours_[best], colour)) best = i;
    }
    index_.emplace(colour, static_cast<std::uint8_t>(best));
  }
  std::vector<std::uint32_t> colours_;
  std::unordered_map<std::uint32_t, std::uint8_t> index_;
};

}  // namespace

bool EncodeKvx(const MeshObject& object, std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
  std::size_t pairs = 0;
  for (const MeshFrame& frame : object.frames) pairs = std::max(pairs, frame.vertices.size());
  // Checked before the casts to 32-bit counts below.
  if (object.frames.size() > kMaxCount || pairs > kMaxCount) return false;
  const ColourTable colours(object);

  bytes.clear();
  Put(bytes, kKvxMagic);
  // Writing 2.0 makes the reader keep v as written, without the older flip.
  Put(bytes, kKvxNewestVersion);
  Put(bytes, static_cast<std::uint32_t>(object.frames.size()));
  Put(bytes, static_cast<std::uint32_t>(colours.Colours().size()));
  Put(bytes, static_cast<std::uint32_t>(pairs));
  for (std::uint32_t colour : colours.Colours()) Put(bytes, colour);
  std::size_t written = 0;
  // The counter carries across frames: with frames of 3 and 5 vertices, pairs 0 to 2 come from the
  // first frame and 3 to 4 from the second. The reader gives pair i to vertex i of every frame.
  for (const MeshFrame& frame : object.frames) {
    for (; written < frame.vertices.size(); ++written) {
      Put(bytes, frame.vertices[written].u);
      Put(bytes, frame.vertices[written].v);
    }
  }
  for (const MeshFrame& frame : object.frames) {
    Put(bytes, static_cast<std::uint32_t>(frame.vertices.size()));
    for (const MeshVertex& vertex : frame.vertices) {
      Put(bytes, vertex.x);
      Put(bytes, vertex.y);
      Put(bytes, vertex.z);
      // The normal is stored as an index into the normal table, not as floats.
      bytes.push_back(NearestNormalIndex(vertex.nx, vertex.ny, vertex.nz));
      bytes.push_back(colours.IndexOf(vertex.colour));
    }
  }
  return true;
}

bool SaveKvx(std::string_view name, const MeshObject& object) {
  // An object with no frames is not written.
  if (object.frames.empty()) return false;
  std::vector<std::uint8_t> bytes;
  return EncodeKvx(object, bytes) && files::WriteProgramFile(name, bytes);
}

}  // namespace ravelin::gfx3d
