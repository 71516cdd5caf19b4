// A VirtualFile read line by line with the shared line rule, for the
// settings and line tables.
#pragma once

#include "files/text_line_reader.h"
#include "files/virtual_file.h"

namespace ravelin::files {

class VirtualFileLines final : public LineSource {
 public:
  explicit VirtualFileLines(VirtualFile& file) : file_(file) {}
  std::size_t readChunk(char* buffer, std::size_t count) override {
    const std::uint64_t before = file_.position();
    file_.read(buffer, count);  // a short read is the end of the file
    return static_cast<std::size_t>(file_.position() - before);
  }
  void unread(std::size_t count) override { file_.seek(file_.position() - count); }

 private:
  VirtualFile& file_;
};

}  // namespace ravelin::files
