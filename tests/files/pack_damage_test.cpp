// Damaged and lying packs end in "not found" (or a disabled pack), never in a
// crash, a huge allocation or a read outside the carrier.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "files/lzo_codec.h"
#include "files/resolver.h"
#include "files/virtual_file.h"
#include "files_fixture.h"

namespace {

using namespace ravelin::files;
using namespace ravelin::files_test;

struct Carrier {
  Bytes bytes;
  HandPackLayout layout;
};

Carrier GoodCarrier(bool fromEnd) {
  Carrier c;
  c.bytes = MixedBytes(500, 9);
  c.layout = AppendHandPack(c.bytes, {{"a.txt", MixedBytes(3000, 2)}, {"b.txt", TextBytes("bee")}},
                            fromEnd);
  return c;
}

// Replaces entry a's stream with one that unpacks to `content` but claims `claimed` bytes.
void LieAboutSize(Carrier& c, std::uint32_t claimed) {
  PatchLe32(c.bytes, c.layout.dataStart[0], claimed);
}

TEST(DamagedPack, EveryKindOfDamageIsAMissNotACrash) {
  struct Case {
    const char* what;
    std::function<void(Carrier&)> damage;
    bool bStillFound;  // damage confined to entry a leaves b readable
  };
  const std::uint32_t fileSize = static_cast<std::uint32_t>(GoodCarrier(false).bytes.size());
  const Case cases[] = {
      {"directory offset past the end",
       [&](Carrier& c) { PatchLe32(c.bytes, c.layout.directoryOffsetField, fileSize + 10); }, false},
      {"directory offset before the start",
       [](Carrier& c) { PatchLe32(c.bytes, c.layout.directoryOffsetField, 0x80000000u); }, false},
      {"name length runs past the end of the carrier",
       [](Carrier& c) { c.bytes[c.layout.directoryStart] = 255; }, false},
      {"entry offset past the end",
       [&](Carrier& c) { PatchLe32(c.bytes, c.layout.offsetField[0], fileSize + 1); }, true},
      {"entry offset negative from the start",
       [](Carrier& c) { PatchLe32(c.bytes, c.layout.offsetField[0], 0xFFFFFF00u); }, true},
      {"stored size larger than the file",
       [](Carrier& c) { PatchLe32(c.bytes, c.layout.sizeField[0], 0x7FFFFFF0u); }, true},
      {"stored size reaching one byte past the end",
       [&](Carrier& c) {
         PatchLe32(c.bytes, c.layout.sizeField[0],
                   fileSize - static_cast<std::uint32_t>(c.layout.dataStart[0]) + 1);
       },
       true},
      {"stored size too small for the size field",
       [](Carrier& c) { PatchLe32(c.bytes, c.layout.sizeField[0], 3); }, true},
      {"stream claims one byte more than it holds", [](Carrier& c) { LieAboutSize(c, 3001); }, true},
      {"stream claims one byte less than it holds", [](Carrier& c) { LieAboutSize(c, 2999); }, true},
      {"stream claims 4 GiB", [](Carrier& c) { LieAboutSize(c, 0xFFFFFFFFu); }, true},
      {"stream is noise",
       [](Carrier& c) {
         for (std::size_t i = 4; i < 40; ++i) c.bytes[c.layout.dataStart[0] + i] ^= 0x5A;
       },
       true},
  };
  for (bool fromEnd : {false, true}) {
    for (const Case& c : cases) {
      Carrier carrier = GoodCarrier(fromEnd);
      if (fromEnd && std::string(c.what).find("negative from the start") != std::string::npos) {
        continue;  // from the end a negative offset is the normal case
      }
      c.damage(carrier);
      TempFolder dir;
      WriteBytes(dir / "carrier", carrier.bytes);
      Resolver resolver(dir / "carrier");
      ResolveResult a = resolver.Resolve("a.txt", true);
      EXPECT_FALSE(a.found) << c.what << (fromEnd ? " (from end)" : "");
      EXPECT_EQ(a.name, "") << c.what;
      EXPECT_EQ(resolver.Resolve("b.txt", true).found, c.bStillFound)
          << c.what << (fromEnd ? " (from end)" : "");
    }
  }
}

TEST(DamagedPack, EveryTruncationFailsCleanly) {
  const Carrier good = GoodCarrier(true);
  TempFolder dir;
  for (std::size_t keep = 0; keep < good.bytes.size(); keep += (keep < 700 ? 1 : 37)) {
    WriteBytes(dir / "cut", Bytes(good.bytes.begin(), good.bytes.begin() + keep));
    Resolver resolver(dir / "cut");
    EXPECT_FALSE(resolver.Resolve("a.txt", true).found) << keep;
    EXPECT_FALSE(resolver.Resolve("b.txt", true).found) << keep;
  }
}

TEST(DamagedPack, TrailerMarkIsCaseSensitive) {
  Carrier c = GoodCarrier(false);
  c.bytes[c.layout.directoryOffsetField - 3] = 'Z';
  TempFolder dir;
  WriteBytes(dir / "carrier", c.bytes);
  Resolver resolver(dir / "carrier");
  EXPECT_FALSE(resolver.Resolve("b.txt", true).found);
  EXPECT_FALSE(resolver.PackEnabled());
}

// A value in kB from /proc/self/status ("VmRSS", "VmHWM"); 0 when missing.
std::size_t StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
  }
  return 0;
}

// Runs work in a forked child and returns how far its resident memory rose
// above what it started with (the peak after, less the size at the fork), in
// MiB; work's answer comes back in found.
std::size_t ChildMemoryRiseMiB(const std::function<bool()>& work, bool& found) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return SIZE_MAX;
  const pid_t pid = fork();
  if (pid == 0) {
    const std::size_t before = StatusKb("VmRSS");
    const char answer = work() ? 'y' : 'n';
    const std::size_t rise = (StatusKb("VmHWM") - std::min(before, StatusKb("VmHWM"))) / 1024;
    char report[32];
    const int length = std::snprintf(report, sizeof report, "%c%zu", answer, rise);
    if (write(pipeEnds[1], report, static_cast<std::size_t>(length)) != length) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  char report[32] = {};
  const ssize_t got = read(pipeEnds[0], report, sizeof report - 1);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got < 2 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return SIZE_MAX;
  found = report[0] == 'y';
  return std::stoul(report + 1);
}

TEST(DamagedPack, AClaimOfAGigabyteOverAFewMegabytesOfStreamCostsNoGigabyte) {
  // 4 MiB of noise packs to a stream a little over 4 MiB, and 1 GB is within
  // what a stream of that length could honestly hold (runs pack ~255:1), so
  // only what the stream really produces may decide the memory spent.
  Bytes noise(4u << 20);
  std::uint32_t seed = 5;
  for (std::uint8_t& byte : noise) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  Bytes carrier = TextBytes("exe");
  const HandPackLayout layout = AppendHandPack(carrier, {{"huge.bin", noise}}, true);
  PatchLe32(carrier, layout.dataStart[0], 1000u * 1000u * 1000u);
  TempFolder dir;
  WriteBytes(dir / "carrier", carrier);
  ASSERT_LE(1000u * 1000u * 1000u, LzoMaxUnpackedSize(carrier.size()));

  bool found = true;
  const std::size_t rise = ChildMemoryRiseMiB(
      [&] {
        Resolver resolver(dir / "carrier");
        return resolver.Resolve("huge.bin", true).found;
      },
      found);
  EXPECT_FALSE(found);
  EXPECT_LT(rise, 200u) << "MiB more resident memory while refusing the lie";
}

TEST(LzoCodec, ClaimsAreUnpackedWhateverTheRatio) {
  // Honest claims of every ratio, from noise to one long run, unpack whole.
  const Bytes cases[] = {MixedBytes(100000, 6), Bytes(3u << 20, 'z'), Bytes(1, 'x'), Bytes()};
  for (const Bytes& content : cases) {
    SCOPED_TRACE(content.size());
    Bytes stream;
    ASSERT_TRUE(LzoPack(content.data(), content.size(), stream));
    Bytes out(7, 7);
    ASSERT_TRUE(LzoUnpackClaimed(stream.data(), stream.size(), content.size(), out));
    EXPECT_EQ(out, content);
    if (content.empty()) continue;
    EXPECT_FALSE(LzoUnpackClaimed(stream.data(), stream.size(), content.size() - 1, out));
    EXPECT_FALSE(LzoUnpackClaimed(stream.data(), stream.size(), content.size() + 1, out));
    EXPECT_FALSE(LzoUnpackClaimed(stream.data(), stream.size(), content.size() * 3, out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(LzoCodec, UnpacksOnlyWholeStreamsOfTheClaimedSize) {
  const Bytes content = MixedBytes(10000, 4);
  Bytes stream;
  ASSERT_TRUE(LzoPack(content.data(), content.size(), stream));
  Bytes out(content.size());
  ASSERT_TRUE(LzoUnpack(stream.data(), stream.size(), out.data(), out.size()));
  EXPECT_EQ(out, content);
  // Output is bounded by the claimed size: a too-small claim must not write past it.
  Bytes small(100);
  EXPECT_FALSE(LzoUnpack(stream.data(), stream.size(), small.data(), small.size()));
  EXPECT_FALSE(LzoUnpack(stream.data(), stream.size() - 1, out.data(), out.size()));
  EXPECT_FALSE(LzoUnpack(stream.data(), 0, out.data(), out.size()));

  Bytes empty;
  ASSERT_TRUE(LzoPack(nullptr, 0, empty));
  EXPECT_TRUE(LzoUnpack(empty.data(), empty.size(), nullptr, 0));
}

TEST(LzoCodec, TheBestPackingStaysWithinTheAssumedRatio) {
  const Bytes zeros(16u << 20, 0);
  Bytes stream;
  ASSERT_TRUE(LzoPack(zeros.data(), zeros.size(), stream));
  EXPECT_LE(zeros.size(), LzoMaxUnpackedSize(stream.size()));
}

}  // namespace
