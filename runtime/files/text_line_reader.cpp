#include "files/text_line_reader.h"

#include <algorithm>
#include <cstring>

namespace ravelin::files {
namespace {
constexpr std::size_t kChunkBytes = 64;
}  // namespace

bool ReadTextLine(LineSource& source, std::string& line, std::size_t maxBytes) {
  line.clear();
  char chunk[kChunkBytes];
  bool anyByte = false;
  while (line.size() < maxBytes) {
    const std::size_t want = std::min(kChunkBytes, maxBytes - line.size());
    const std::size_t got = source.ReadChunk(chunk, want);
    anyByte = anyByte || got > 0;
    const void* lineEnd = std::memchr(chunk, '\n', got);
    if (lineEnd != nullptr) {
      const auto used = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - chunk);
      line.append(chunk, used);
      source.Unread(got - used - 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(chunk, got);
    // A short chunk is the end of the data, and so the end of the last line,
    // also when the line filled its previous chunks exactly.
    if (got < want) return anyByte;
  }
  return true;
}

}  // namespace ravelin::files
