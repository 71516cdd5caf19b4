// The process's private folder for packed files unpacked to disk (for
// consumers that open files by name). Made on first need under the temporary
// folder with a fresh name and mode 0700, so no other user can plant a file or
// a link where an unpacked file goes; every file in it is created anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ravelin::files {

class UnpackFolder {
 public:
  // A new file in the folder holding the bytes, named after the entry so its
  // extension stays; the file's path, or "" when it could not be written or
  // the folder is closed.
  std::string Write(std::string_view entryName, const void* bytes, std::size_t count);
  // Removes the folder with everything in it; until Open() no file is written.
  void Close();
  void Open() { closed_ = false; }
  const std::string& Path() const { return path_; }  // "" before the first write

 private:
  bool Ready();

  std::string path_;
  std::string parent_;        // the temporary folder it was made in
  int owner_ = 0;             // the process that made it: a forked child makes its own
  std::uint32_t serial_ = 0;  // tells apart unpacked files of one entry name
  bool closed_ = false;
};

UnpackFolder& UnpackedFiles();

}  // namespace ravelin::files
