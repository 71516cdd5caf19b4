#include "files/line_table.h"

#include <algorithm>

#include "files/memory_file_name.h"
#include "files/resolver.h"
#include "files/text_line_reader.h"
#include "files/virtual_file.h"
#include "files/virtual_file_lines.h"
#include "platform/files.h"
#include "ravelin.h"

namespace ravelin::files {

bool LineTable::Use(std::string_view name) {
  Errors().errorCode = 0;
  if (name == fileName_) return true;
  WriteBack();
  Clear();
  fileName_ = name;
  writeBackPath_ = IsMemoryFileName(fileName_) ? fileName_ : platform::AbsolutePath(fileName_);
  ResolveResult resolved = GeneralResolver().Resolve(name, true);
  VirtualFile file;
  if (!resolved.found || !file.Open(resolved.name)) {
    RecordError(kErrorNoSuchFile);
    return false;
  }
  VirtualFileLines source(file);
  int count = 0;
  // Lines are kept whole and as read, so one the program never changes goes
  // back to the file unchanged, however long and whatever bytes it holds.
  while (count < kLineSlots &&
         ReadTextLine(source, lines_[static_cast<std::size_t>(count)], kWholeLine)) {
    ++count;
  }
  lastIndex_ = count > 0 ? count - 1 : 0;
  // Lines beyond the last slot are kept as they are, so a write-back does not
  // cut the file short.
  if (count == kLineSlots && file.Position() < file.Size()) {
    beyondLastSlot_.resize(static_cast<std::size_t>(file.Size() - file.Position()));
    if (!file.ReadExact(beyondLastSlot_.data(), beyondLastSlot_.size())) beyondLastSlot_.clear();
  }
  return true;
}

void LineTable::WriteBack() {
  if (!dirty_ || fileName_.empty() || IsMemoryFileName(fileName_)) return;
  std::string text;
  for (int i = 0; i <= lastIndex_; ++i) text += lines_[static_cast<std::size_t>(i)] + "\r\n";
  text += beyondLastSlot_;
  // Failures are silent: at the end of a run there is no one left to tell.
  platform::ReplaceFileContents(writeBackPath_, text.data(), text.size());
  dirty_ = false;
}

void LineTable::Close() {
  WriteBack();
  Clear();
}

std::string_view LineTable::Line(int index) const {
  // The program sees a slot's text: up to a NUL, at most kMaxLineText bytes.
  std::string_view text = lines_[static_cast<std::size_t>(index)];
  return text.substr(0, std::min(text.find('\0'), kMaxLineText));
}

void LineTable::Put(int index, std::string_view text) {
  text = text.substr(0, std::min(text.find('\0'), kMaxLineText));
  lines_[static_cast<std::size_t>(index)] = text;
  if (index > lastIndex_) lastIndex_ = index;
  dirty_ = true;
}

void LineTable::Clear() {
  for (std::string& line : lines_) line.clear();
  fileName_.clear();
  writeBackPath_.clear();
  beyondLastSlot_.clear();
  lastIndex_ = 0;
  dirty_ = false;
}

LineTable& Lines() {
  static LineTable& table = *new LineTable;  // never destroyed: the files' stop writes it back
  return table;
}

}  // namespace ravelin::files
