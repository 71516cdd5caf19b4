/*
 * Loads one .kvx by reading the whole file and sending the bytes to the binary or the text reader,
 * chosen by the first four bytes. Any failure ends in an emptied object and log lines.
 */
#include "gfx3d/kvx_file.h"

#include <cstring>
#include <new>
#include <string>

#include "gfx3d/kvx_binary_reader.h"
#include "gfx3d/kvxa_text_reader.h"
#include "gfx3d/object_file_bytes.h"
#include "ravelin.h"

namespace ravelin::gfx3d {

LoadFailure DecodeKvx(std::span<const std::uint8_t> bytes, MeshObject& object, VertexBudget& budget) {
  std::uint32_t magic = 0;
  // Fewer than 4 bytes leave magic at 0, which goes to the text reader.
  if (bytes.size() >= 4) std::memcpy(&magic, bytes.data(), 4);
  return magic == kKvxMagic ? ReadBinaryKvx(bytes, object, budget) : ReadTextKvx(bytes, object, budget);
}

LoadFailure DecodeKvx(std::span<const std::uint8_t> bytes, MeshObject& object) {
  VertexBudget budget;
  return DecodeKvx(bytes, object, budget);
}

void LogLoadFailure(LoadFailure failure, std::string_view name) {
  if (failure == LoadFailure::None) return;
  if (failure == LoadFailure::Version) LOG_APPEND("Wrong .kvx version.");
  // Example: a Version failure logs "Wrong .kvx version.", then "# read error", then the name.
  LOG_APPEND(failure == LoadFailure::Memory ? "# malloc error" : "# read error");
  LOG_APPEND(RtString(std::string(name).c_str()));
}

bool LoadKvx(std::string_view name, MeshObject& object, VertexBudget& budget) {
  ObjectFileBytes file;
  LoadFailure failure = LoadFailure::Read;
  try {
    if (file.Read(name)) failure = DecodeKvx(file.Bytes(), object, budget);
  } catch (const std::bad_alloc&) {
    failure = LoadFailure::Memory;  // the file's own bytes did not fit
  }
  if (failure != LoadFailure::None) {
    // The object is cleared here as well, because a failed file.Read never reaches a reader that
    // would empty it.
    object.Clear();
    LogLoadFailure(failure, name);
    return false;
  }
  return true;
}

bool LoadKvx(std::string_view name, MeshObject& object) {
  VertexBudget budget;
  return LoadKvx(name, object, budget);
}

}  // namespace ravelin::gfx3d
