// The resolver over hand-made packs: lookup order, name matching, offsets
// from either end, result lifetimes and temporary files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/files_lifetime.h"
#include "files/memory_file_name.h"
#include "files/resolver.h"
#include "files/virtual_file.h"
#include "files_fixture.h"
#include "ravelin.h"

namespace {

using namespace ravelin::files;
using namespace ravelin::files_test;

// Everything a lookup handed out, read back through VirtualFile.
Bytes ReadResolved(const std::string& name) {
  VirtualFile file;
  if (!file.Open(name)) return {};
  Bytes bytes(static_cast<std::size_t>(file.Size()));
  if (!file.ReadExact(bytes.data(), bytes.size())) return {};
  return bytes;
}

class ResolverTest : public ::testing::Test {
 protected:
  // A carrier of some program bytes followed by a pack of two entries.
  std::string MakeCarrier(bool fromEnd) {
    Bytes carrier = MixedBytes(3000, 7);
    AppendHandPack(carrier, {{"GROUND.PNG", ground}, {"music.ogg", music}}, fromEnd);
    WriteBytes(dir / "game", carrier);
    return dir / "game";
  }
  // Relative names resolve in the test's folder; the old folder comes back
  // afterwards, before the temporary one is deleted.
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  std::filesystem::path previous;
  TempFolder dir;
  Bytes ground = MixedBytes(5000, 1);
  Bytes music = TextBytes("ogg bytes");
};

TEST_F(ResolverTest, FindsPackedFilesByBareNameIgnoringCase) {
  for (bool fromEnd : {false, true}) {
    Resolver resolver(MakeCarrier(fromEnd));
    for (const char* name : {"Media/ground.png", "ground.png", "x\\y\\Ground.Png", "GROUND.PNG"}) {
      ResolveResult r = resolver.Resolve(name, true);
      ASSERT_TRUE(r.found) << name;
      EXPECT_TRUE(IsMemoryFileName(r.name)) << r.name;
      EXPECT_EQ(ReadResolved(r.name), ground) << name;
    }
    // A longer or shorter name is another name, not a prefix match.
    for (const char* name : {"ground.pn", "ground.pngx", "music.og"}) {
      ResolveResult r = resolver.Resolve(name, true);
      EXPECT_FALSE(r.found) << name;
      EXPECT_EQ(r.name, "") << name;
    }
  }
}

TEST_F(ResolverTest, DiskComesBeforeThePack) {
  Resolver resolver(MakeCarrier(false));
  std::filesystem::create_directory(dir / "Media");
  WriteBytes(dir / "Media/ground.png", TextBytes("from disk"));
  ResolveResult r = resolver.Resolve("Media/ground.png", true);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.name, "Media/ground.png");
  EXPECT_EQ(ReadResolved(r.name), TextBytes("from disk"));
}

TEST_F(ResolverTest, NegativeDirectoryOffsetCountsFromTheEnd) {
  // -1000 on a 50 000-byte carrier: the directory sits at byte 49 000 and the
  // entry offset counts from the end too.
  const Bytes content = TextBytes("tail entry");
  const Bytes stored = StoredEntry(content);
  Bytes carrier(48000, 0xAA);
  for (std::uint8_t b : stored) carrier.push_back(b);  // data at 48 000 = end - 2000
  carrier.resize(49000, 0xBB);
  const std::string name = "tail.bin";
  carrier.push_back(static_cast<std::uint8_t>(name.size()));
  carrier.insert(carrier.end(), name.begin(), name.end());
  PutLe32(carrier, static_cast<std::uint32_t>(-2000));
  PutLe32(carrier, static_cast<std::uint32_t>(stored.size()));
  carrier.push_back(0);
  carrier.resize(50000 - 7, 0);
  carrier.insert(carrier.end(), {'z', 'u', 'R'});
  PutLe32(carrier, static_cast<std::uint32_t>(-1000));
  ASSERT_EQ(carrier.size(), 50000u);
  WriteBytes(dir / "carrier", carrier);

  Resolver resolver(dir / "carrier");
  ResolveResult r = resolver.Resolve("data/TAIL.BIN", true);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(ReadResolved(r.name), content);
}

TEST_F(ResolverTest, CarrierWithoutTrailerDisablesThePackForGood) {
  WriteBytes(dir / "plain", MixedBytes(100, 3));
  Resolver resolver(dir / "plain");
  ResolveResult r = resolver.Resolve("Media/ground.png", true);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.name, "Media/ground.png");
  EXPECT_FALSE(resolver.PackEnabled());

  // A pack that appears later is not looked at: the carrier is not read again.
  Bytes carrier = ReadBytes(dir / "plain");
  AppendHandPack(carrier, {{"ground.png", ground}}, false);
  WriteBytes(dir / "plain", carrier);
  r = resolver.Resolve("Media/ground.png", true);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.name, "Media/ground.png");

  resolver.Reset(dir / "plain");  // start-up enables it again
  EXPECT_TRUE(resolver.Resolve("Media/ground.png", true).found);
}

TEST_F(ResolverTest, NamesThatCannotBeLookedUp) {
  Resolver resolver(MakeCarrier(false));
  struct Case {
    std::string name;
    bool packSearched;  // whether a miss empties the name
  };
  const Case cases[] = {
      {"", false},
      {"Media/missing.png", true},
      {std::string(kMaxNameLength + 1, 'a'), false},
      {"Media/" + std::string(2000, 'b') + "/ground.png", false},
      {MemoryFileName(5, 0x7fffffff), false},
  };
  for (const Case& c : cases) {
    ResolveResult r = resolver.Resolve(c.name, true);
    EXPECT_FALSE(r.found) << c.name.substr(0, 40);
    if (c.packSearched) {
      EXPECT_EQ(r.name, "") << c.name;
    }
  }
  EXPECT_TRUE(resolver.PackEnabled());
  // Without a carrier the name comes back unchanged.
  Resolver noPack;
  ResolveResult r = noPack.Resolve("Media/missing.png", true);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.name, "Media/missing.png");
}

TEST_F(ResolverTest, EachLookupEndsThePreviousResult) {
  Resolver resolver(MakeCarrier(true));
  ResolveResult first = resolver.Resolve("ground.png", true);
  ASSERT_TRUE(first.found);
  // Looking up the resolver's own last name releases the block it names first.
  EXPECT_FALSE(resolver.Resolve(first.name, true).found);

  first = resolver.Resolve("ground.png", true);
  ResolveResult second = resolver.Resolve("music.ogg", true);
  ASSERT_TRUE(second.found);
  VirtualFile file;
  EXPECT_FALSE(file.Open(first.name));
  EXPECT_EQ(ReadResolved(second.name), music);

  Resolver other(MakeCarrier(true));
  ResolveResult foreign = other.Resolve(second.name, true);
  EXPECT_TRUE(foreign.found);  // a live block of another resolver resolves to itself
  EXPECT_EQ(foreign.name, second.name);

  resolver.Reset({});
  EXPECT_FALSE(file.Open(second.name));
}

TEST_F(ResolverTest, PlayerLookupsWriteTemporaryFilesThatTheNextLookupDeletes) {
  const char* previous = std::getenv("TMPDIR");
  const std::string saved = previous != nullptr ? previous : "";
  std::filesystem::create_directory(dir / "tmp");
  setenv("TMPDIR", (dir / "tmp").c_str(), 1);

  const std::string carrier = MakeCarrier(false);
  std::string folder;  // the private folder the files are unpacked to
  {
    Resolver resolver(carrier);
    ResolveResult r = resolver.Resolve("Media/ground.png", false);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.name.rfind(dir / "tmp/", 0), 0u) << r.name;
    EXPECT_TRUE(r.name.ends_with("GROUND.PNG")) << r.name;
    folder = std::filesystem::path(r.name).parent_path();
    EXPECT_EQ(ReadBytes(r.name), ground);

    ResolveResult next = resolver.Resolve("music.ogg", false);
    ASSERT_TRUE(next.found);
    EXPECT_FALSE(std::filesystem::exists(r.name));
    EXPECT_EQ(ReadBytes(next.name), music);

    // A symbolic link planted under the name of an earlier file is not
    // written through: every lookup creates a file of its own.
    std::string target = dir / "victim";
    WriteBytes(target, TextBytes("keep"));
    resolver.Resolve("", false);
    std::filesystem::create_symlink(target, next.name);
    ResolveResult beside = resolver.Resolve("music.ogg", false);
    ASSERT_TRUE(beside.found);
    EXPECT_NE(beside.name, next.name);
    EXPECT_EQ(ReadBytes(beside.name), music);
    EXPECT_EQ(ReadBytes(target), TextBytes("keep"));
    std::filesystem::remove(next.name);

    ResolveResult last = resolver.Resolve("music.ogg", false);
    ASSERT_TRUE(last.found);
    resolver.Reset(carrier);
    EXPECT_FALSE(std::filesystem::exists(last.name)) << "reset deletes the temporary file";
    last = resolver.Resolve("music.ogg", false);
    ASSERT_TRUE(std::filesystem::exists(last.name));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "destroying the resolver cleans up";
  StopFiles();
  EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << "stopping the files subsystem cleans up";
  StartFiles();
  setenv("TMPDIR", saved.c_str(), 1);
}

TEST_F(ResolverTest, PackCanBeCarriedByAMemoryBlock) {
  Bytes carrier;
  AppendHandPack(carrier, {{"level.txt", TextBytes("level one")}}, true);
  MemoryBlockId id = RegisterMemoryBlock(carrier);
  Resolver resolver(MemoryFileName(static_cast<std::uint32_t>(carrier.size()), id));
  ResolveResult r = resolver.Resolve("levels/level.txt", true);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(ReadResolved(r.name), TextBytes("level one"));
  ReleaseMemoryBlock(id);
}

TEST_F(ResolverTest, ResolveCommandAndProcessResolversFollowStartUpAndShutdown) {
  CreateResolvers(MakeCarrier(false));
  RtString resolved;
  EXPECT_TRUE(RESOLVE(GeneralResolver(), "Media/ground.png", true, resolved));
  EXPECT_EQ(ReadResolved(resolved.Data()), ground);
  EXPECT_TRUE(RESOLVE(PlayerResolver(), "Media/ground.png", false, resolved));
  const std::string tempName = resolved.Data();
  EXPECT_TRUE(std::filesystem::exists(tempName));
  EXPECT_FALSE(RESOLVE(GeneralResolver(), "Media/none.png", true, resolved));
  EXPECT_STREQ(resolved.Data(), "");

  ReleaseResolvers();
  EXPECT_FALSE(std::filesystem::exists(tempName));
  StopFiles();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tempName).parent_path()));
  StartFiles();
  EXPECT_FALSE(RESOLVE(GeneralResolver(), "Media/ground.png", true, resolved));
  EXPECT_STREQ(resolved.Data(), "Media/ground.png");
}

}  // namespace
