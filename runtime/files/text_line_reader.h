// The one text-line rule shared by file channels, settings files and line
// files: a line ends at LF, a CR right before the LF is dropped, and a line
// holds at most kMaxLineBytes bytes (a longer one continues as the next line).
#pragma once

#include <cstddef>
#include <string>

namespace ravelin::files {

inline constexpr std::size_t kMaxLineBytes = 1024;

// Where the bytes of a line come from: disk reads and memory copies alike.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // Copies up to count bytes from the current position and moves past them;
  // returns how many arrived (fewer only at the end of the data).
  virtual std::size_t readChunk(char* buffer, std::size_t count) = 0;
  // Moves the current position back over count bytes that readChunk delivered.
  virtual void unread(std::size_t count) = 0;
};

// Reads the next line into line (without its line end). Reads 64 bytes at a
// time and gives back what lies beyond the line end, so it never reads far
// ahead. The end of the data ends the last line, whatever its length. False
// when not a single byte was left.
bool ReadTextLine(LineSource& source, std::string& line);

}  // namespace ravelin::files
