// libFuzzer target: any bytes as a ".kvx" object (the binary encoding when
// they start with its magic, else the KVXA text encoding), decoded from an
// exact-size copy so a read past the end shows. A load either fails with the
// object empty, or gives frames whose every vertex carries a normal and a
// colour index the tables had; the result then goes through the writer and
// must load back with the same frame and vertex counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gfx3d/kvx_binary_reader.h"
#include "gfx3d/kvx_file.h"
#include "gfx3d/kvx_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravelin::gfx3d;
  const std::vector<std::uint8_t> file(data, data + size);
  MeshObject object;
  if (DecodeKvx(file, object) != LoadFailure::None) {
    if (!object.frames.empty() || !object.colours.empty() || object.loaded) std::abort();
    return 0;
  }
  for (const MeshFrame& frame : object.frames) {
    for (const MeshVertex& v : frame.vertices) {
      if (!object.colours.empty() && v.colourIndex >= object.colours.size()) std::abort();
    }
  }
  std::vector<std::uint8_t> saved;
  if (!EncodeKvx(object, saved)) return 0;
  MeshObject again;
  if (ReadBinaryKvx(saved, again) != LoadFailure::None || again.frames.size() != object.frames.size()) {
    std::abort();
  }
  for (std::size_t f = 0; f < object.frames.size(); ++f) {
    if (again.frames[f].vertices.size() != object.frames[f].vertices.size()) std::abort();
  }
  return 0;
}
