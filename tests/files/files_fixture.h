// Helpers of the virtual-file tests: a temporary folder that cleans itself up,
// byte files, and packs built by hand so single fields can be damaged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/lzo_codec.h"
#include "files/pack_format.h"
#include "support/child_process.h"

namespace ravelin::files_test {

using Bytes = std::vector<std::uint8_t>;

class TempFolder {
 public:
  TempFolder() : path_(ravelin::testing::MakeTempDirectory("files")) {}
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Deterministic bytes that LZO packs only partly: runs of text between noise.
inline Bytes MixedBytes(std::size_t count, std::uint32_t seed) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bytes[i] = (i / 64) % 2 == 0 ? static_cast<std::uint8_t>('a' + i % 23)
                                 : static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

inline void PutLe32(Bytes& out, std::uint32_t value) {
  std::uint8_t b[4];
  ravelin::files::pack::WriteLe32(b, value);
  out.insert(out.end(), b, b + 4);
}

inline void PatchLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  ravelin::files::pack::WriteLe32(bytes.data() + at, value);
}

// Entry data as the pack stores it: unpacked size, then the LZO1X stream.
inline Bytes StoredEntry(const Bytes& content) {
  Bytes stream;
  ravelin::files::LzoPack(content.data(), content.size(), stream);
  Bytes stored;
  PutLe32(stored, static_cast<std::uint32_t>(content.size()));
  stored.insert(stored.end(), stream.begin(), stream.end());
  return stored;
}

struct HandEntry {
  std::string name;
  Bytes content;
};

// Where the fields of a hand-made pack ended up inside the carrier.
struct HandPackLayout {
  std::size_t directoryStart = 0;
  std::size_t directoryOffsetField = 0;
  std::vector<std::size_t> dataStart, offsetField, sizeField;
};

// Appends entries, directory and trailer to carrier. fromEnd writes every
// offset relative to the end of the finished carrier, else from its start.
inline HandPackLayout AppendHandPack(Bytes& carrier, const std::vector<HandEntry>& entries,
                                     bool fromEnd) {
  HandPackLayout layout;
  std::vector<std::uint32_t> sizes;
  for (const HandEntry& e : entries) {
    Bytes stored = StoredEntry(e.content);
    layout.dataStart.push_back(carrier.size());
    sizes.push_back(static_cast<std::uint32_t>(stored.size()));
    carrier.insert(carrier.end(), stored.begin(), stored.end());
  }
  layout.directoryStart = carrier.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    carrier.push_back(static_cast<std::uint8_t>(entries[i].name.size()));
    carrier.insert(carrier.end(), entries[i].name.begin(), entries[i].name.end());
    layout.offsetField.push_back(carrier.size());
    PutLe32(carrier, 0);
    layout.sizeField.push_back(carrier.size());
    PutLe32(carrier, sizes[i]);
  }
  carrier.push_back(0);
  carrier.insert(carrier.end(), {'z', 'u', 'R'});
  layout.directoryOffsetField = carrier.size();
  PutLe32(carrier, 0);
  const std::int64_t end = static_cast<std::int64_t>(carrier.size());
  auto stored = [&](std::size_t at) {
    return static_cast<std::uint32_t>(fromEnd ? static_cast<std::int64_t>(at) - end
                                              : static_cast<std::int64_t>(at));
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PatchLe32(carrier, layout.offsetField[i], stored(layout.dataStart[i]));
  }
  PatchLe32(carrier, layout.directoryOffsetField, stored(layout.directoryStart));
  return layout;
}

}  // namespace ravelin::files_test
