// The one text-line rule shared by file channels, settings files and line
// files: a line ends at LF and a CR right before the LF is dropped. A channel
// reads at most kMaxLineBytes bytes of a line (a longer one continues as the
// next read); settings and line files read every line whole, so a long line
// neither shifts the lines after it nor has its tail read as a line of its own.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace ravelin::files {

inline constexpr std::size_t kMaxLineBytes = 1024;
inline constexpr std::size_t kWholeLine = std::numeric_limits<std::size_t>::max();

// Where the bytes of a line come from: disk reads and memory copies alike.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // Copies up to count bytes from the current position and moves past them;
  // returns how many arrived (fewer only at the end of the data).
  virtual std::size_t ReadChunk(char* buffer, std::size_t count) = 0;
  // Moves the current position back over count bytes that ReadChunk delivered.
  virtual void Unread(std::size_t count) = 0;
};

// Reads the next line into line (without its line end), at most maxBytes of
// it. Reads 64 bytes at a time and gives back what lies beyond the line end,
// so it never reads far ahead. The end of the data ends the last line,
// whatever its length. False when not a single byte was left.
bool ReadTextLine(LineSource& source, std::string& line, std::size_t maxBytes = kMaxLineBytes);

}  // namespace ravelin::files
