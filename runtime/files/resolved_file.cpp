/*
 * Reads whole files through the general resolver, which keeps packed files in memory blocks.
 */
#include "files/resolved_file.h"

#include "files/resolver.h"
#include "files/virtual_file.h"

namespace ravelin::files {

bool ResolvedFileExists(std::string_view name) {
  return !name.empty() && GeneralResolver().Resolve(name, true).found;
}

bool ReadResolvedFile(std::string_view name, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  if (name.empty()) return false;
  // Each lookup releases the general resolver's previous result, so a memory block lasts only
  // until the next lookup.
  ResolveResult resolved = GeneralResolver().Resolve(name, true);
  VirtualFile file;
  // The size limit is checked before resizing, so an oversized file allocates nothing.
  if (!resolved.found || !file.Open(resolved.name) || file.Size() > maxBytes) return false;
  bytes.resize(static_cast<std::size_t>(file.Size()));
  return file.ReadExact(bytes.data(), bytes.size());
}

}  // namespace ravelin::files
