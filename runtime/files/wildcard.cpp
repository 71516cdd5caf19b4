#include "files/wildcard.h"

#include "values/ascii_case.h"

namespace ravelin::files {

namespace {
bool SingleMatches(char p, char c) { return p == '?' ? c != '.' : AsciiLower(p) == AsciiLower(c); }
}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // One remembered star is enough: a later star always supersedes an earlier
  // one, so the match runs in O(pattern x name) without recursion.
  std::size_t p = 0, n = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;  // consecutive stars count as one
      if (p == pattern.size()) return true;                 // a trailing star takes the rest
      starAt = p;
      resumeAt = n;
    } else if (p < pattern.size() && SingleMatches(pattern[p], name[n])) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt;  // the star absorbs one more byte and the rest is tried again
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace ravelin::files
