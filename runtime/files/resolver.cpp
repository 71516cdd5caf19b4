/*
 * Resolves a name by first opening it directly, then looking up its bare file name in the pack at
 * the end of the carrier file. A resolver holds at most one result at a time, a registered memory
 * block or an unpacked temporary file, and frees it at the start of each lookup, on Reset and on
 * destruction. A resolved name therefore stays valid only until the next call on the same
 * resolver. The two process-wide resolvers are given the same carrier path at start-up and lose it
 * at shutdown.
 */
#include "files/resolver.h"

#include "files/memory_file_name.h"
#include "files/pack_reader.h"
#include "files/unpack_folder.h"
#include "files/virtual_file.h"
#include "platform/paths.h"

namespace ravelin::files {
namespace {

// Keeps what follows the last '/' or '\': "gfx\hero.png" gives "hero.png", and only that part is
// looked up in the pack.
std::string_view BareName(std::string_view name) {
  std::size_t cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace

Resolver::Resolver(std::string packPath) : packPath_(std::move(packPath)) {}

Resolver::~Resolver() { ReleaseLastResult(); }

void Resolver::Reset(std::string packPath) {
  ReleaseLastResult();
  packEnabled_ = true;
  packPath_ = std::move(packPath);
}

void Resolver::ReleaseLastResult() {
  if (memoryBlock_ != 0) ReleaseMemoryBlock(memoryBlock_);
  memoryBlock_ = 0;
  if (!tempName_.empty()) platform::RemoveFile(tempName_);
  tempName_.clear();
}

ResolveResult Resolver::Resolve(std::string_view name, bool keepInMemory) {
  ReleaseLastResult();
  // Names the layer cannot open are refused like a file that is nowhere.
  if (name.empty() || name.size() > kMaxNameLength || name.find('\0') != std::string_view::npos) {
    return {};
  }
  VirtualFile probe;
  if (probe.Open(name)) return {true, std::string(name)};
  // A stale or foreign "mem://" name is not a file name to look for in the pack.
  if (IsMemoryFileName(name) || !packEnabled_ || packPath_.empty()) {
    return {false, std::string(name)};
  }
  return ResolveFromPack(name, keepInMemory);
}

ResolveResult Resolver::ResolveFromPack(std::string_view name, bool keepInMemory) {
  VirtualFile carrier;
  if (!carrier.Open(packPath_)) return {false, std::string(name)};
  PackTrailer trailer;
  if (!ReadPackTrailer(carrier, trailer)) {
    // A carrier without a trailer turns the pack off until the next Reset, so later misses do not
    // reopen it.
    packEnabled_ = false;
    return {false, std::string(name)};
  }
  PackEntry entry;
  MemoryBlock bytes;
  if (!FindPackEntry(carrier, trailer, BareName(name), entry) ||
      !UnpackPackEntry(carrier, entry, bytes)) {
    // This miss returns an empty name, while the earlier misses keep the given name.
    return {};
  }
  carrier.Close();

  if (keepInMemory) {
    // The size is read before bytes is moved away.
    const auto size = static_cast<std::uint32_t>(bytes.size());
    memoryBlock_ = RegisterMemoryBlock(std::move(bytes));
    return {true, MemoryFileName(size, memoryBlock_)};
  }
  std::string tempName = UnpackedFiles().Write(entry.name, bytes.data(), bytes.size());
  if (tempName.empty()) return {};
  tempName_ = tempName;
  return {true, tempName};
}

// Never destroyed: the files' stop removes what they unpacked.
Resolver& GeneralResolver() {
  static Resolver& resolver = *new Resolver;
  return resolver;
}

Resolver& PlayerResolver() {
  static Resolver& resolver = *new Resolver;
  return resolver;
}

void CreateResolvers(const std::string& packPath) {
  const std::string carrier = platform::NativePath(packPath);
  PlayerResolver().Reset(carrier);
  GeneralResolver().Reset(carrier);
}

void ReleaseResolvers() {
  PlayerResolver().Reset({});
  GeneralResolver().Reset({});
}

}  // namespace ravelin::files
