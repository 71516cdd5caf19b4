// A whole object file's bytes, found through the general resolver: a memory
// block (a "mem://" name or a pack entry) is read where it lies, a disk file
// is read whole. Objects expand to several times their file size, so the
// loaders save the copy and the zero-fill a plain whole-file read would cost.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace ravelin::gfx3d {

class ObjectFileBytes {
 public:
  // False when the name cannot be found or read whole, or names more than 512 MiB.
  bool Read(std::string_view name);
  std::span<const std::uint8_t> Bytes() const { return view_; }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> block_;  // keeps a memory block's bytes alive
  std::unique_ptr<std::uint8_t[]> own_;                      // a disk file's bytes
  std::span<const std::uint8_t> view_;
};

}  // namespace ravelin::gfx3d
