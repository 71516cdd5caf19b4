// File names as the program hands them over.
#pragma once

#include <string_view>

#include "ravelin.h"

namespace ravelin::files {

// The bytes of a program string, embedded NULs included.
inline std::string_view TextOf(const RtString& text) { return {text.Data(), text.Length()}; }

// A name the system can be asked about: not empty and without an embedded
// NUL, which would silently cut the name short.
inline bool UsableFileName(std::string_view name) {
  return !name.empty() && name.find('\0') == std::string_view::npos;
}

}  // namespace ravelin::files
