// A VirtualFile read line by line with the shared line rule, for the
// settings and line tables.
#pragma once

#include "files/text_line_reader.h"
#include "files/virtual_file.h"

namespace ravelin::files {

class VirtualFileLines final : public LineSource {
 public:
  explicit VirtualFileLines(VirtualFile& file) : file_(file) {}
  // A short read is the end of the file.
  std::size_t ReadChunk(char* buffer, std::size_t count) override { return file_.ReadSome(buffer, count); }
  void Unread(std::size_t count) override { file_.Seek(file_.Position() - count); }

 private:
  VirtualFile& file_;
};

}  // namespace ravelin::files
