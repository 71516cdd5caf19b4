// Reading and writing files: new private files and the files programs name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravelin::platform {

// ---- New files (files.cpp) ----
// Creates a file with the given bytes, readable by this user alone; fails when
// anything (a file, a symbolic link) already has the name. On a failed write
// the partial file is removed.
bool WriteNewFile(const std::string& path, const void* bytes, std::size_t count);

// ---- Files the program names, and every disk read of the virtual-file layer (program_files.cpp) ----
// A file opened on the program's behalf; closed when destroyed.
class ProgramFile {
 public:
  enum class Mode {
    ReadExisting,    // read-only; only an existing regular file
    ReplaceAndOpen,  // a new, empty file read-write in the place of the one the name leads to
                     // (links followed and kept), with the old one's mode and owner
    AppendOrCreate,  // write-only, created when missing, positioned at its end
  };
  enum class Origin { Start, Current, End };

  ProgramFile() = default;
  ~ProgramFile();
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

  // False when the file cannot be opened; both writing modes also refuse a
  // name that stands for a FIFO, a device or a folder (links followed) and
  // leave it untouched.
  bool Open(const std::string& path, Mode mode);
  void Close();
  bool IsOpen() const { return descriptor_ >= 0; }
  std::uint64_t Size() const { return size_; }  // byte size when opened (0 for a new file)
  // Reads until count bytes arrived, the file ended or reading failed; returns the bytes read.
  std::size_t Read(void* buffer, std::size_t count);
  // Writes until count bytes went out or writing failed; returns the bytes written.
  std::size_t Write(const void* buffer, std::size_t count);
  bool Seek(std::int64_t offset, Origin origin);  // false when the system refuses the move

 private:
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
};
// New contents for the file a name stands for (symbolic links followed),
// written piece by piece to a new file beside it and put in its place in one
// step: until Commit the old file is untouched, and a replacement never
// committed leaves no new file behind.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();  // abandons what was not committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Makes the new file. False, with nothing made, when the name stands for
  // something other than a regular file (or a missing one) or the folder
  // cannot take a new file.
  bool Begin(const std::string& path);
  // Appends to the new file: true when all count bytes were written.
  bool Write(const void* bytes, std::size_t count);
  // Flushes the new file (made with the old one's mode and, where allowed,
  // its owner) to disk and renames it over the old one. False, with the new
  // file removed and the old one as it was, when any step fails.
  bool Commit();
  void Abandon();  // removes the new file; the old one stays as it was

 private:
  int descriptor_ = -1;
  std::string newFile_;
  std::string target_;
  bool writeFailed_ = false;
};
// Gives the file a name stands for the bytes as its whole contents through a
// FileReplacement. A missing file is created. False, with nothing changed,
// when the name stands for something other than a regular file or writing fails.
bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t count);
bool RegularFileSize(const std::string& path, std::uint64_t& size);  // false when missing or not a regular file
bool IsDirectory(const std::string& path);    // the path exists and is a folder
bool MakeDirectory(const std::string& path);  // one folder level, no parents
// A relative path made absolute against the current folder, so a later
// write-back lands where the file was named even after the folder changes.
std::string AbsolutePath(const std::string& path);

}  // namespace ravelin::platform
