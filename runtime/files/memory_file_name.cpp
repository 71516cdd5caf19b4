#include "files/memory_file_name.h"

#include <cstdio>

namespace ravelin::files {
namespace {

constexpr std::size_t kSizeField = 6;
constexpr std::size_t kIdField = 15;

// A hexadecimal field of at most 8 digits after optional blanks, ending at
// the end of the name or at a non-digit.
bool ParseHexField(std::string_view name, std::size_t at, std::uint32_t& value) {
  if (at >= name.size()) return false;
  while (at < name.size() && name[at] == ' ') ++at;
  std::uint64_t result = 0;
  std::size_t digits = 0;
  for (; at < name.size(); ++at, ++digits) {
    char c = name[at];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) break;
    result = result * 16 + static_cast<std::uint64_t>(d);
    if (result > 0xFFFFFFFFu) return false;
  }
  if (digits == 0) return false;
  value = static_cast<std::uint32_t>(result);
  return true;
}

}  // namespace

bool IsMemoryFileName(std::string_view name) { return name.starts_with(kMemoryNamePrefix); }

std::string MemoryFileName(std::uint32_t size, MemoryBlockId id) {
  char text[32];
  std::snprintf(text, sizeof text, "mem://%8x.%8x", static_cast<unsigned>(size),
                static_cast<unsigned>(id));
  return text;
}

bool ParseMemoryFileName(std::string_view name, std::uint32_t& size, MemoryBlockId& id) {
  // Fixed field positions: a short name must not send the parser past its end.
  if (!IsMemoryFileName(name) || name.size() <= kIdField || name[kIdField - 1] != '.') {
    return false;
  }
  return ParseHexField(name.substr(0, kIdField - 1), kSizeField, size) &&
         ParseHexField(name, kIdField, id);
}

}  // namespace ravelin::files
