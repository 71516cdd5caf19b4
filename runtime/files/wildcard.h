// Matching file names against the wildcard patterns of folder listings.
#pragma once

#include <string_view>

namespace ravelin::files {

// Whether a whole name matches a pattern: "*.*" matches every name; otherwise
// "*" matches any run of bytes (none included), "?" exactly one byte that is
// not a dot, and every other byte the same byte with ASCII letters in either case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace ravelin::files
