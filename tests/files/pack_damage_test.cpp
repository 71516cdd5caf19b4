// Damaged and lying packs end in "not found" (or a disabled pack), never in a
// crash, a huge allocation or a read outside the carrier.
#include <gtest/gtest.h>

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
      ResolveResult a = resolver.resolve("a.txt", true);
      EXPECT_FALSE(a.found) << c.what << (fromEnd ? " (from end)" : "");
      EXPECT_EQ(a.name, "") << c.what;
      EXPECT_EQ(resolver.resolve("b.txt", true).found, c.bStillFound)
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
    EXPECT_FALSE(resolver.resolve("a.txt", true).found) << keep;
    EXPECT_FALSE(resolver.resolve("b.txt", true).found) << keep;
  }
}

TEST(DamagedPack, TrailerMarkIsCaseSensitive) {
  Carrier c = GoodCarrier(false);
  c.bytes[c.layout.directoryOffsetField - 3] = 'Z';
  TempFolder dir;
  WriteBytes(dir / "carrier", c.bytes);
  Resolver resolver(dir / "carrier");
  EXPECT_FALSE(resolver.resolve("b.txt", true).found);
  EXPECT_FALSE(resolver.packEnabled());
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
