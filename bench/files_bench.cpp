// Reading through the resolver: a 10 MiB entry unpacked from a resource pack
// against the same bytes from a plain file, and FILE_READ_LINE over a
// 100,000-line file on disk and inside the pack. Prints tables.
#include <stdlib.h>  // Required for: mkdtemp()

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_util.h"
#include "files/pack_reader.h"
#include "files/resolved_file.h"
#include "files/resolver.h"
#include "pack_writer.h"
#include "ravelin.h"

namespace {

constexpr std::size_t kEntryBytes = 10u << 20;
constexpr int kLines = 100000;
constexpr double kMiB = 1024.0 * 1024.0;

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Like already-compressed media (PNG, OGG): LZO gains nothing.
std::vector<std::uint8_t> NoiseBytes(std::size_t size) {
  std::mt19937 random(1);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Like level or settings data: text with numbers that LZO shrinks a lot.
std::vector<std::uint8_t> TextBytes(std::size_t size) {
  std::mt19937 random(2);
  std::string text;
  while (text.size() < size) {
    char line[96];
    std::snprintf(line, sizeof line, "crate %lu x=%lu y=%lu angle=%lu\r\n", random() % 1000, random() % 1024,
                  random() % 768, random() % 360);
    text += line;
  }
  return {text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Lines of 0 … 80 bytes, "\r\n"-ended as FILE_WRITE_LINE writes them.
std::vector<std::uint8_t> LineFileBytes() {
  std::mt19937 random(3);
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text.append(random() % 81, static_cast<char>('a' + i % 26));
    text += "\r\n";
  }
  return {text.begin(), text.end()};
}

// Median seconds of one ReadResolvedFile of name; 0 when a read fails or differs.
double MedianReadSeconds(const std::string& name, const std::vector<std::uint8_t>& expected) {
  std::vector<double> seconds;
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 15; ++i) {
    const double t0 = bench::NowSeconds();
    if (!ravelin::files::ReadResolvedFile(name, bytes)) return 0.0;
    seconds.push_back(bench::NowSeconds() - t0);
    if (bytes != expected) return 0.0;
  }
  return bench::Percentile(seconds, 0.5);
}

// Median lines per second reading the whole file with FILE_READ_LINE; 0 on a wrong count.
double MedianLinesPerSecond(const std::string& name) {
  std::vector<double> rates;
  for (int i = 0; i < 5; ++i) {
    const double t0 = bench::NowSeconds();
    if (FILE_OPEN(0, name.c_str(), 1) != 1) return 0.0;
    int lines = 0;
    while (FILE_END(0) == 0) {
      RtString line = FILE_READ_LINE(0);
      ++lines;
    }
    FILE_CLOSE(0);
    const double seconds = bench::NowSeconds() - t0;
    if (lines != kLines) return 0.0;
    rates.push_back(lines / seconds);
  }
  return bench::Percentile(rates, 0.5);
}

// The entry's stored size (LZO stream and size field) as a share of its bytes.
std::string StoredShare(const std::string& packPath, const std::string& entryName) {
  ravelin::files::VirtualFile carrier;
  ravelin::files::PackTrailer trailer;
  ravelin::files::PackEntry entry;
  if (!carrier.Open(packPath) || !ravelin::files::ReadPackTrailer(carrier, trailer) ||
      !ravelin::files::FindPackEntry(carrier, trailer, entryName, entry)) {
    return "?";
  }
  return bench::Format("%.0f %%", 100.0 * entry.storedSize / static_cast<double>(kEntryBytes));
}

}  // namespace

int main() {
  char dirTemplate[] = "/tmp/ravelin-files-bench-XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  const std::filesystem::path dir = dirTemplate;
  const std::string noisePath = dir / "noise.bin", textPath = dir / "text.bin";
  const std::string linesPath = dir / "lines.txt", packPath = dir / "media.pak";

  const std::vector<std::uint8_t> noise = NoiseBytes(kEntryBytes), text = TextBytes(kEntryBytes);
  const std::vector<std::uint8_t> lines = LineFileBytes();
  std::vector<std::uint8_t> pack;
  std::string error;
  if (!WriteFile(noisePath, noise) || !WriteFile(textPath, text) || !WriteFile(linesPath, lines) ||
      !ravelin::pack_tool::BuildPack({noisePath, textPath, linesPath}, pack, error) ||
      !ravelin::pack_tool::AppendPack(packPath, pack, error)) {
    std::fprintf(stderr, "cannot write the test files in %s: %s\n", dirTemplate, error.c_str());
    return 1;
  }

  // Bare names are not on disk in the current folder, so they come from the pack.
  ravelin::files::GeneralResolver().Reset(packPath);
  struct Kind {
    const char* what;
    std::string plainName, packName;
    const std::vector<std::uint8_t>* bytes;
  };
  const Kind kinds[] = {
      {"random bytes (like PNG, OGG)", noisePath, "noise.bin", &noise},
      {"text with numbers", textPath, "text.bin", &text},
  };
  bench::Table reads("Reading 10 MiB with ReadResolvedFile, as every loader does (median of 15, page cache warm)",
                     {"content", "packed size", "plain file MiB/s", "pack entry MiB/s", "pack entry ms"});
  auto rate = [](double seconds) {
    return seconds > 0.0 ? bench::Format("%.0f", static_cast<double>(kEntryBytes) / kMiB / seconds) : "failed";
  };
  for (const Kind& k : kinds) {
    const double plain = MedianReadSeconds(k.plainName, *k.bytes);
    const double packed = MedianReadSeconds(k.packName, *k.bytes);
    reads.Row({k.what, StoredShare(packPath, k.packName), rate(plain), rate(packed),
               bench::Format("%.1f", packed * 1000.0)});
  }
  reads.Print();

  bench::Table lineTable(bench::Format("FILE_READ_LINE over %.0f lines of 0 … 80 bytes (median of 5)", kLines),
                         {"source", "lines per second"});
  lineTable.Row({"disk file", bench::Format("%.0f", MedianLinesPerSecond(linesPath))});
  lineTable.Row({"pack entry (memory)", bench::Format("%.0f", MedianLinesPerSecond("lines.txt"))});
  lineTable.Print();

  ravelin::files::GeneralResolver().Reset({});
  std::filesystem::remove_all(dir);
  return 0;
}
