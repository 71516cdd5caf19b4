// ravelin-pack: appends a resource pack to a carrier file (a program's own
// executable or a separate pack file) and lists a pack's directory.
#include <cstdio>
#include <string>
#include <vector>

#include "files/pack_reader.h"
#include "files/virtual_file.h"
#include "pack_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: ravelin-pack add <carrier> <file>...   append a pack of the files to carrier\n"
    "       ravelin-pack list <carrier>             list the pack at the end of carrier\n"
    "Entries are named by their bare file name; a program finds \"Media/x.png\" as \"x.png\".\n";

// Builds the whole pack in memory before touching the carrier, so a build failure (short-circuited
// here) never writes anything; either step's message is printed with exit code 1.
int Add(const std::string& carrier, const std::vector<std::string>& files) {
  std::vector<std::uint8_t> pack;
  std::string error;
  if (!ravelin::pack_tool::BuildPack(files, pack, error) ||
      !ravelin::pack_tool::AppendPack(carrier, pack, error)) {
    std::fprintf(stderr, "ravelin-pack: %s\n", error.c_str());
    return 1;
  }
  std::printf("appended %zu files (%zu bytes) to %s\n", files.size(), pack.size(),
              carrier.c_str());
  return 0;
}

int List(const std::string& carrier) {
  using namespace ravelin::files;
  VirtualFile file;
  PackTrailer trailer;
  if (!file.Open(carrier)) {
    std::fprintf(stderr, "ravelin-pack: '%s' cannot be read\n", carrier.c_str());
    return 1;
  }
  // The trailer must be read and the directory start reached before ReadPackEntry can walk the
  // entries.
  if (!ReadPackTrailer(file, trailer) || !StartPackDirectory(file, trailer)) {
    std::fprintf(stderr, "ravelin-pack: '%s' carries no pack\n", carrier.c_str());
    return 1;
  }
  std::vector<PackEntry> entries;
  PackEntry entry;
  while (ReadPackEntry(file, trailer, entry)) entries.push_back(entry);
  for (const PackEntry& e : entries) {
    std::uint32_t unpacked = 0;
    if (ReadUnpackedSize(file, e, unpacked)) {
      // Columns are the unpacked size, the stored size (the unpacked-size field plus the
      // compressed stream), then the name.
      std::printf("%10u %10u  %s\n", unpacked, e.storedSize, e.name.c_str());
    } else {
      // An entry whose unpacked size cannot be read is still listed, with "damaged" in the first
      // column.
      std::printf("%10s %10u  %s\n", "damaged", e.storedSize, e.name.c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // "add" needs a carrier and at least one file, and "list" takes exactly a carrier; anything else
  // prints usage and exits 2, which keeps bad usage apart from failures (1).
  if (args.size() >= 3 && args[0] == "add") {
    return Add(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  std::fputs(kUsage, stderr);
  return 2;
}
