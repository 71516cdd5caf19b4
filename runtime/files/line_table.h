// A text file held as up to 256 numbered lines that the program reads and
// replaces one by one; written back when another file is named and by StopFiles.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ravelin::files {

inline constexpr int kLineSlots = 256;
inline constexpr std::size_t kMaxLineText = 1023;  // bytes a slot keeps

class LineTable {
 public:
  LineTable() = default;
  LineTable(const LineTable&) = delete;
  LineTable& operator=(const LineTable&) = delete;

  // Makes name the table's file: nothing happens when it already is (same
  // bytes); otherwise the current table is written back and the file read.
  // False with error 3 when the file cannot be found or opened; the table is
  // then empty but keeps the name, so a put creates the file later.
  bool Use(std::string_view name);
  void WriteBack();  // a changed table to its disk file; silent on failure
  void Close();      // writes back, then empties the table and forgets its file

  // The slot's text up to a NUL, at most kMaxLineText bytes; the slot itself
  // keeps a longer line from the file whole for the write-back.
  std::string_view Line(int index) const;
  void Put(int index, std::string_view text);  // keeps at most kMaxLineText bytes
  int LastIndex() const { return lastIndex_; }
  const std::string& FileName() const { return fileName_; }

 private:
  void Clear();

  std::string fileName_;       // as the program gave it
  std::string writeBackPath_;  // the same file, independent of later folder changes
  std::array<std::string, kLineSlots> lines_;
  std::string beyondLastSlot_;  // the file's bytes after its 256th line, written back unchanged
  int lastIndex_ = 0;  // highest slot holding data, 0 when empty
  bool dirty_ = false;
};

// The program's line table: created empty, written back by StopFiles.
LineTable& Lines();

}  // namespace ravelin::files
