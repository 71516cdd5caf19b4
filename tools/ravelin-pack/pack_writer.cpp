/*
 * Builds a resource pack in memory and appends it to a carrier. Each file becomes a little-endian
 * unpacked size followed by its LZO stream. After the data comes a directory of length-prefixed
 * names with offset and stored size, then a zero byte, the trailer mark and the directory's
 * offset. Every offset is written as a negative distance from the pack's end, so the pack reads
 * the same whatever bytes come before it. AppendPack refuses a carrier that already ends in a
 * trailer, appends, and on a failed write truncates or removes the carrier.
 */
#include "pack_writer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "files/lzo_codec.h"
#include "files/pack_format.h"
#include "files/pack_reader.h"
#include "files/virtual_file.h"
#include "values/ascii_case.h"

namespace ravelin::pack_tool {
namespace {

namespace fmt = ravelin::files::pack;

// 0x7FFFFFFF is the largest positive signed 32-bit value, so any position in a pack this size,
// measured back from its end, fits in an int32.
constexpr std::uint64_t kMaxPackSize = 0x7FFFFFFF;  // offsets are signed 32-bit

struct Entry {
  std::string name;
  // Counted from the start of the pack; fromEnd later turns it into a distance from the end.
  std::uint64_t packOffset = 0;  // where its data starts inside the pack
  std::uint32_t storedSize = 0;
};

// Cuts at the last '/' or '\\', so "Media/x.png" gives "x.png"; a path ending in a separator
// yields an empty name, which BuildPack rejects.
std::string BareName(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Reading to end of file sets failbit, so only badbit is treated as a read error.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t bytes[4];
  fmt::WriteLe32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

bool BuildPack(const std::vector<std::string>& files, std::vector<std::uint8_t>& pack,
               std::string& error) {
  pack.clear();
  std::vector<Entry> entries;
  std::set<std::string> seen;
  for (const std::string& path : files) {
    // The offset is taken before this entry's bytes are appended, so it marks where its size field
    // starts.
    Entry entry{BareName(path), pack.size(), 0};
    if (entry.name.empty() || entry.name.size() > fmt::kMaxEntryNameLength) {
      error = "'" + path + "': entry names must be 1 to 255 bytes long";
      return false;
    }
    // The reader matches names ignoring case and takes the first: a second
    // entry of the same name could never be found.
    if (!seen.insert(AsciiLowered(entry.name)).second) {
      error = "'" + path + "': another file is already packed as '" + entry.name + "'";
      return false;
    }
    std::vector<std::uint8_t> bytes, stream;
    if (!ReadFile(path, bytes)) {
      error = "'" + path + "': cannot be read";
      return false;
    }
    // Checking the size first also keeps the uint32 cast of the unpacked size lossless.
    if (bytes.size() > kMaxPackSize || !files::LzoPack(bytes.data(), bytes.size(), stream)) {
      error = "'" + path + "': cannot be packed";
      return false;
    }
    const std::uint64_t stored = fmt::kUnpackedSizeField + stream.size();
    if (pack.size() + stored > kMaxPackSize) {
      error = "the pack would be larger than 2 GiB";
      return false;
    }
    entry.storedSize = static_cast<std::uint32_t>(stored);
    PutLe32(pack, static_cast<std::uint32_t>(bytes.size()));
    pack.insert(pack.end(), stream.begin(), stream.end());
    entries.push_back(entry);
  }

  // One zero byte ends the directory, then the trailer; each entry takes a length byte, its name
  // and two 32-bit fields, so names "a.png" and "bb.txt" add 14 and 15 bytes.
  std::uint64_t directorySize = 1 + fmt::kTrailerSize;
  for (const Entry& e : entries) directorySize += 1 + e.name.size() + 8;
  const std::uint64_t total = pack.size() + directorySize;
  if (total > kMaxPackSize) {
    error = "the pack would be larger than 2 GiB";
    return false;
  }
  // With total 1000, offset 0 becomes -1000, stored as 0xFFFFFC18; because total is at most
  // 0x7FFFFFFF, the difference always fits an int32.
  auto fromEnd = [total](std::uint64_t at) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int64_t>(at) -
                                                                static_cast<std::int64_t>(total)));
  };
  const std::uint64_t directoryStart = pack.size();
  for (const Entry& e : entries) {
    pack.push_back(static_cast<std::uint8_t>(e.name.size()));
    pack.insert(pack.end(), e.name.begin(), e.name.end());
    PutLe32(pack, fromEnd(e.packOffset));
    PutLe32(pack, e.storedSize);
  }
  pack.push_back(0);
  pack.insert(pack.end(), fmt::kTrailerMark, fmt::kTrailerMark + sizeof fmt::kTrailerMark);
  // The pack's last four bytes locate the directory, again as a distance back from the end.
  PutLe32(pack, fromEnd(directoryStart));
  return true;
}

bool AppendPack(const std::string& carrier, const std::vector<std::uint8_t>& pack,
                std::string& error) {
  std::error_code ec;
  // With an error_code, a failed check returns false rather than throwing, so the carrier is then
  // treated as missing.
  const bool exists = std::filesystem::exists(carrier, ec);
  std::uintmax_t originalSize = 0;
  if (exists) {
    files::VirtualFile file;
    files::PackTrailer trailer;
    if (!file.Open(carrier)) {
      error = "'" + carrier + "': cannot be read";
      return false;
    }
    if (files::ReadPackTrailer(file, trailer)) {
      error = "'" + carrier + "' already carries a pack; append to a fresh copy";
      return false;
    }
    // Kept so a failed write can cut the carrier back to this length.
    originalSize = file.Size();
  }
  std::ofstream out(carrier, std::ios::binary | std::ios::app);
  out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  out.close();
  // Checked after close so that failures while flushing are caught as well.
  if (!out) {
    // Half a pack would leave a carrier that neither runs cleanly nor reads.
    if (exists) {
      // Rollback errors land in ec and are not reported; the write error below is returned either
      // way.
      std::filesystem::resize_file(carrier, originalSize, ec);
    } else {
      std::filesystem::remove(carrier, ec);
    }
    error = "'" + carrier + "': writing the pack failed";
    return false;
  }
  return true;
}

}  // namespace ravelin::pack_tool
