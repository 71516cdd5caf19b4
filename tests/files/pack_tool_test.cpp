// Packs written by ravelin-pack read back through the resolver, and a real
// executable still runs with a pack appended.
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/resolver.h"
#include "files/virtual_file.h"
#include "files_fixture.h"
#include "platform/paths.h"
#include "ravelin.h"

namespace {

using namespace ravelin::files;
using namespace ravelin::files_test;
using ravelin::testing::RunCommand;

// Path of the pack tool, fixed when the tests are built.
const std::string kTool = RAVELIN_PACK_TOOL;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the tool through the shell with stderr merged into stdout, so `output` holds both, and
// returns the exit code, which stays -1 unless RunCommand sets it.
int RunTool(const std::string& arguments, std::string* output = nullptr) {
  int code = -1;
  std::string text = RunCommand(Quote(kTool) + " " + arguments + " 2>&1", &code);
  if (output != nullptr) *output = text;
  return code;
}

// Gives the whole content found for `name`, or an empty Bytes when the lookup misses, the open
// fails or any chunk fails to read.
Bytes ReadThroughResolver(Resolver& resolver, const std::string& name) {
  ResolveResult r = resolver.Resolve(name, true);
  VirtualFile file;
  if (!r.found || !file.Open(r.name)) return {};
  // Read the way loaders do: a header integer, then the rest in chunks.
  Bytes bytes;
  std::uint8_t chunk[4096];
  while (file.Position() < file.Size()) {
    // Each chunk is the smaller of 4,096 and what is left, so no read asks past the end: 1,572,867
    // bytes take 384 full chunks and a last one of 3 bytes.
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, file.Size() - file.Position()));
    if (!file.Read(chunk, n)) return {};
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

TEST(PackTool, PacksReadBackThroughTheResolver) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "Media");
  const std::vector<std::pair<std::string, Bytes>> files = {
      {"Media/ground.png", MixedBytes(1536 * 1024 + 3, 11)},  // larger than 1 MB
      {"Media/zeros.raw", Bytes(8u << 20, 0)},                  // packs at LZO's best ratio
      {"Media/empty.txt", {}},
      {"readme.txt", TextBytes("hello")},
  };
  std::string list;
  for (const auto& [name, bytes] : files) {
    WriteBytes(dir / name, bytes);
    list += " " + Quote(dir / name);
  }
  const Bytes program = MixedBytes(777, 5);
  WriteBytes(dir / "game", program);
  std::string output;
  // The files go in with their folders, Media/ included; they are deleted next so that every later
  // read can only come from the pack.
  ASSERT_EQ(RunTool("add " + Quote(dir / "game") + list, &output), 0) << output;
  for (const auto& [name, bytes] : files) std::filesystem::remove(dir / name);

  Bytes carrier = ReadBytes(dir / "game");
  ASSERT_GT(carrier.size(), program.size());
  // The program's own 777 bytes must stay unchanged at the start, with the pack after them.
  EXPECT_EQ(Bytes(carrier.begin(), carrier.begin() + 777), program) << "the carrier is only appended to";

  Resolver resolver(dir / "game");
  for (const auto& [name, bytes] : files) {
    EXPECT_EQ(ReadThroughResolver(resolver, name), bytes) << name;
    // A different folder in front of the name must still find the entry: only the bare name is
    // matched.
    EXPECT_EQ(ReadThroughResolver(resolver, "OTHER/DIR/" + name), bytes) << name;
  }

  ASSERT_EQ(RunTool("list " + Quote(dir / "game"), &output), 0) << output;
  // ground.png's size, 1536 × 1024 + 3 = 1,572,867, as the listing prints it.
  EXPECT_NE(output.find("   1572867 "), std::string::npos) << output;
  // Entries are listed by bare name, without the Media/ folder.
  for (const char* entry : {"  ground.png\n", "  zeros.raw\n", "  empty.txt\n", "  readme.txt\n"}) {
    EXPECT_NE(output.find(entry), std::string::npos) << output;
  }
}

TEST(PackTool, RefusesWhatTheReaderCouldNotUse) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "a");
  std::filesystem::create_directory(dir / "b");
  WriteBytes(dir / "a/x.png", TextBytes("1"));
  WriteBytes(dir / "b/X.PNG", TextBytes("2"));
  // One byte over the 255-byte limit that the add case below tests.
  WriteBytes(dir / std::string(256, 'n'), TextBytes("3"));
  WriteBytes(dir / "game", TextBytes("program"));
  const std::string game = Quote(dir / "game");
  struct Case {
    const char* what;
    std::string arguments;
  };
  const Case cases[] = {
      {"two entries of one name", "add " + game + " " + Quote(dir / "a/x.png") + " " + Quote(dir / "b/X.PNG")},
      {"a name longer than 255 bytes", "add " + game + " " + Quote(dir / std::string(256, 'n'))},
      {"a missing file", "add " + game + " " + Quote(dir / "none")},
      {"a folder", "add " + game + " " + Quote(dir / "a")},
      {"no files", "add " + game},
      {"listing a carrier without a pack", "list " + game},
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_NE(RunTool(c.arguments, &output), 0) << c.what;
    // Each refused run must leave the carrier byte for byte as it was.
    EXPECT_EQ(ReadBytes(dir / "game"), TextBytes("program")) << c.what << ": carrier changed";
  }
  // A second pack would hide the first; the tool asks for a fresh carrier instead.
  ASSERT_EQ(RunTool("add " + game + " " + Quote(dir / "a/x.png")), 0);
  const Bytes packed = ReadBytes(dir / "game");
  // The carrier already holds a pack, so this add is refused and the file stays unchanged.
  EXPECT_NE(RunTool("add " + game + " " + Quote(dir / "b/X.PNG")), 0);
  EXPECT_EQ(ReadBytes(dir / "game"), packed);
  // A separate pack file is a carrier of its own.
  ASSERT_EQ(RunTool("add " + Quote(dir / "media.pack") + " " + Quote(dir / "b/X.PNG")), 0);
  Resolver resolver(dir / "media.pack");
  // The entry was added as X.PNG and is found as x.png, because lookup ignores case.
  EXPECT_EQ(ReadThroughResolver(resolver, "x.png"), TextBytes("2"));
  // Its offsets count from the end, so it still reads after being appended to a program.
  Bytes joined = MixedBytes(4321, 8);
  const Bytes pack = ReadBytes(dir / "media.pack");
  joined.insert(joined.end(), pack.begin(), pack.end());
  WriteBytes(dir / "joined", joined);
  // Reset makes the resolver read the new carrier, where 4,321 program bytes now come before the
  // pack.
  resolver.Reset(dir / "joined");
  EXPECT_EQ(ReadThroughResolver(resolver, "x.png"), TextBytes("2"));
}

// Runs only inside a copy of this test program that carries a pack; the test
// below makes that copy. It finds its media through its own executable.
TEST(PackedExecutable, FindsMediaInsideItsOwnExecutable) {
  const char* expected = std::getenv("RAVELIN_PACKED_SELF_TEST");
  // In a normal run the variable is unset and the test skips. In the packed copy it holds the
  // content this test expects.
  if (expected == nullptr) GTEST_SKIP() << "runs inside a packed copy of this program";
  // The resolvers are built over this process's own executable, which holds the pack.
  CreateResolvers(ravelin::platform::ExecutablePath());
  RtString resolved;
  ASSERT_TRUE(RESOLVE(GeneralResolver(), "Media/ground.png", true, resolved));
  EXPECT_EQ(ReadThroughResolver(GeneralResolver(), "Media/ground.png"), TextBytes(expected));
  ReleaseResolvers();
}

TEST(PackedExecutable, StillRunsWithAPackAppended) {
  TempFolder dir;
  const std::string copy = dir / "packed_tests";
  std::filesystem::copy_file(ravelin::platform::ExecutablePath(), copy);
  std::filesystem::create_directory(dir / "Media");
  WriteBytes(dir / "Media/ground.png", TextBytes("ground pixels"));
  ASSERT_EQ(RunTool("add " + Quote(copy) + " " + Quote(dir / "Media/ground.png")), 0);
  // With the disk copy gone, the packed copy can only find the media in its own pack.
  std::filesystem::remove(dir / "Media/ground.png");

  int code = -1;
  // Running from / means the relative Media/ground.png exists on no disk, and the filter runs only
  // the inner test.
  std::string output = RunCommand("cd / && RAVELIN_PACKED_SELF_TEST='ground pixels' " + Quote(copy) +
                                      " --gtest_filter=PackedExecutable.FindsMediaInsideItsOwnExecutable 2>&1",
                                  &code);
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  // A skip would also print PASSED, so this check proves the inner test really ran.
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

}  // namespace
