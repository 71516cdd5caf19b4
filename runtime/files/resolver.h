// Finds a file by name on disk, as a "mem://" block, or inside the resource
// pack at the end of a carrier file, unpacking a packed file into a memory
// block or a file in the process's private unpack folder. Main thread only:
// each lookup releases the previous lookup's result.
#pragma once

#include <string>
#include <string_view>

#include "files/memory_blocks.h"

class RtString;

namespace ravelin::files {

struct ResolveResult {
  bool found = false;
  std::string name;  // what to open: the name itself, a "mem://" name or an unpacked file
};

class Resolver {
 public:
  explicit Resolver(std::string packPath = {});
  ~Resolver();  // releases the last result
  Resolver(const Resolver&) = delete;
  Resolver& operator=(const Resolver&) = delete;

  // Releases the last result, enables the pack again and takes a new carrier path.
  void Reset(std::string packPath);
  // Drops the last lookup's memory block or temporary file.
  void ReleaseLastResult();
  // Disk and "mem://" names first, then the pack. keepInMemory false unpacks
  // into a file of the private unpack folder for consumers that open files by name.
  ResolveResult Resolve(std::string_view name, bool keepInMemory);

  bool PackEnabled() const { return packEnabled_; }
  const std::string& PackPath() const { return packPath_; }

 private:
  ResolveResult ResolveFromPack(std::string_view name, bool keepInMemory);

  bool packEnabled_ = true;  // cleared for good when the carrier has no pack trailer
  std::string packPath_;
  std::string tempName_;            // temporary file of the last lookup, empty if none
  MemoryBlockId memoryBlock_ = 0;  // block of the last lookup, 0 if none
};

// The two resolvers of the process: the general one for every loader and the
// player one for media players, which need real files.
Resolver& GeneralResolver();
Resolver& PlayerResolver();
void CreateResolvers(const std::string& packPath);  // start-up: both over the carrier
void ReleaseResolvers();                            // shutdown: results released, pack path cleared

}  // namespace ravelin::files

// Looks name up with resolver; resolvedName receives the name to open (empty
// when a pack was searched in vain). Returns whether the file was found.
bool RESOLVE(ravelin::files::Resolver& resolver, const RtString& name, bool keepInMemory,
             RtString& resolvedName);
