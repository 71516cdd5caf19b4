/*
 * Reads an object file's bytes for the loaders. The name goes through the general resolver: a
 * memory block is shared where it lies, and a disk file is read whole into a buffer that is not
 * zero-filled first. Bytes() then views whichever of the two holds them.
 */
#include "gfx3d/object_file_bytes.h"

#include "files/memory_file_access.h"
#include "files/memory_file_name.h"
#include "files/resolver.h"
#include "files/virtual_file.h"

namespace ravelin::gfx3d {

namespace {
constexpr std::uint64_t kMaxFileBytes = 512u * 1024 * 1024;
}  // namespace

bool ObjectFileBytes::Read(std::string_view name) {
  *this = ObjectFileBytes();
  if (name.empty()) return false;
  const files::ResolveResult resolved = files::GeneralResolver().Resolve(name, true);
  if (!resolved.found) return false;
  if (files::IsMemoryFileName(resolved.name)) {
    std::uint32_t size = 0;  // the name's size: a prefix of the block at most
    block_ = files::OpenMemoryFile(resolved.name, size);
    if (block_ == nullptr) return false;
    view_ = std::span(block_->data(), size);
    return true;
  }
  files::VirtualFile file;
  if (!file.Open(resolved.name) || file.Size() > kMaxFileBytes) return false;
  const auto count = static_cast<std::size_t>(file.Size());
  own_ = std::make_unique_for_overwrite<std::uint8_t[]>(count);
  if (!file.ReadExact(own_.get(), count)) return false;
  view_ = std::span(own_.get(), count);
  return true;
}

}  // namespace ravelin::gfx3d
