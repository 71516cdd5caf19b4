// The "KVXA" text encoding: version 1.0 and 1.1 files, what they turn into,
// and the files that are refused.
#include <gtest/gtest.h>

#include <string>

#include "gfx3d/kvx_file.h"
#include "gfx3d/kvxa_text_reader.h"
#include "kvx_bytes.h"

namespace {

using namespace ravelin::gfx3d;
using ravelin::gfx3d_test::LogFolderTest;

// Files in a fresh folder that also holds the log.
class KvxaFiles : public LogFolderTest {};
using ravelin::gfx3d_test::TextBytes;

// Two frames of one triangle; the face is orange, its corners use the
// texture pairs in reverse.
const char kVersion10[] =
    "KVXA\n"
    "# a triangle in two frames\n"
    "1.0\n"
    "3  0 0  1 0.5  0.25 1   # texture coordinates\n"
    "1\n"
    "255 128 0  3  0 1 2  2 1 0\n"
    "2\n"
    "3  0 0 0  1 0 0  0 1 0\n"
    "3  0 0 1  1 0 1  0 1 1\n";

// Version 1.1: normals after every position; CRLF line ends, tabs, comments
// right after numbers, no texture coordinates (the indices are read and not
// used), and a face that reuses a vertex.
const char kVersion11[] =
    "KVXA\r\n"
    "1.1\r\n"
    "0\r\n"
    "2\r\n"
    "0 0 255\t3  0 1 2  7 8 9\r\n"
    "10 20 30 3  2 1 2  0 0 0# same vertex twice\r\n"
    "1\r\n"
    "3\t1 2 3 0 0 1\t4 5 6 0 1 0\t7 8 9 1 0 0\r\n";

TEST(KvxaText, Version10GivesOneRecordPerCornerWithoutNormals) {
  MeshObject object;
  ASSERT_EQ(ReadTextKvx(TextBytes(kVersion10), object), LoadFailure::None);
  EXPECT_TRUE(object.loaded);
  EXPECT_TRUE(object.colours.empty());
  ASSERT_EQ(object.frames.size(), 2u);
  const float pairs[3][2] = {{0, 0}, {1, 0.5f}, {0.25f, 1}};
  for (int f = 0; f < 2; ++f) {
    const auto& v = object.frames[f].vertices;
    ASSERT_EQ(v.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("frame " + std::to_string(f) + " corner " + std::to_string(i));
      EXPECT_EQ(v[i].x, i == 1 ? 1.0f : 0.0f);
      EXPECT_EQ(v[i].y, i == 2 ? 1.0f : 0.0f);
      EXPECT_EQ(v[i].z, static_cast<float>(f));
      EXPECT_EQ(v[i].nx, 0.0f);
      EXPECT_EQ(v[i].ny, 0.0f);
      EXPECT_EQ(v[i].nz, 0.0f);
      EXPECT_EQ(v[i].u, pairs[2 - i][0]);
      EXPECT_EQ(v[i].v, -pairs[2 - i][1]);  // v turned on loading
      EXPECT_EQ(v[i].colour, 255u + 128u * 256u);
      EXPECT_EQ(v[i].red, 1.0f);
      EXPECT_EQ(v[i].green, static_cast<float>(128 / 255.0));
      EXPECT_EQ(v[i].blue, 0.0f);
      EXPECT_EQ(v[i].directionA[0], 0.0f);
    }
  }
}

TEST(KvxaText, Version11CarriesNormals) {
  MeshObject object;
  ASSERT_EQ(ReadTextKvx(TextBytes(kVersion11), object), LoadFailure::None);
  ASSERT_EQ(object.frames.size(), 1u);
  const auto& v = object.frames[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  const int corners[6] = {0, 1, 2, 2, 1, 2};
  const float positions[3][6] = {{1, 2, 3, 0, 0, 1}, {4, 5, 6, 0, 1, 0}, {7, 8, 9, 1, 0, 0}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const float* want = positions[corners[i]];
    EXPECT_EQ(v[i].x, want[0]);
    EXPECT_EQ(v[i].y, want[1]);
    EXPECT_EQ(v[i].z, want[2]);
    EXPECT_EQ(v[i].nx, want[3]);
    EXPECT_EQ(v[i].ny, want[4]);
    EXPECT_EQ(v[i].nz, want[5]);
    EXPECT_EQ(v[i].u, 0.0f);
    EXPECT_EQ(v[i].v, 0.0f);
    EXPECT_EQ(v[i].colour, i < 3 ? 0xFF0000u : 10u + 20u * 256 + 30u * 65536);
  }
}

TEST_F(KvxaFiles, TextFilesThatAreRefused) {
  const std::string padding = "#" + std::string(40000, 'x') + "\n";
  struct Case {
    const char* what;
    std::string text;
    LoadFailure failure;
  } cases[] = {
      {"first line not KVXA", "KVXB\n1.0 0 0 0\n", LoadFailure::Read},
      {"first line with a trailing blank", "KVXA \n1.0 0 0 0\n", LoadFailure::Read},
      {"first line longer than 512", "KVXA" + std::string(600, '\r') + "\n1.0 0 0 0\n", LoadFailure::Read},
      {"version above 1.1", "KVXA\n1.2 0 0 0\n", LoadFailure::Version},
      {"no version", "KVXA\n", LoadFailure::Read},
      {"a word for a number", "KVXA\n1.0 zero 0 0\n", LoadFailure::Read},
      {"a number with a tail", "KVXA\n1.0 0x1 0 0\n", LoadFailure::Read},
      {"not a number", "KVXA\n1.0 nan 0 0\n", LoadFailure::Read},
      {"negative count", "KVXA\n1.0 -1 0 0\n", LoadFailure::Read},
      {"count beyond the text", "KVXA\n1.0 1000000 0 0\n", LoadFailure::Read},
      {"texture index past the pairs", "KVXA\n1.0 1 0 0 1 0 0 0 3 0 0 0 0 0 1 1 3 0 0 0 0 0 0 0 0 0\n",
       LoadFailure::Read},
      {"vertex index past the frame's vertices", "KVXA\n1.0 0 1 0 0 0 3 0 1 3 0 0 0 1 3 0 0 0 0 0 0 0 0 0\n",
       LoadFailure::Read},
      {"second frame shorter than the faces need",
       "KVXA\n1.0 0 1 0 0 0 3 0 1 2 0 0 0 2 3 0 0 0 0 0 0 0 0 0 2 0 0 0 0 0 0\n", LoadFailure::Read},
      {"file ends inside a frame", "KVXA\n1.1 0 0 1 2 0 0 0 0 0 0\n", LoadFailure::Read},
      // One face of 1000 corners repeated in 20,000 frames would need about
      // 1.7 GB: refused before any of it is made.
      {"frames times corners beyond what one load may make",
       [&] {
         std::string text = "KVXA\n1.0 0 1 0 0 0 1000";
         for (int i = 0; i < 2000; ++i) text += " 0";
         return text + " 20000\n" + padding;
       }(),
       LoadFailure::Memory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshObject object = ravelin::gfx3d_test::TwoFrameObject();
    EXPECT_EQ(ReadTextKvx(TextBytes(c.text), object), c.failure);
    EXPECT_TRUE(object.frames.empty());
    EXPECT_FALSE(object.loaded);
    // Through the file loader: the log lines that go with the failure.
    ClearLog();
    const std::string name = ravelin::gfx3d_test::WriteFile(Path("bad.kvx"), TextBytes(c.text));
    EXPECT_FALSE(LoadKvx(name, object));
    std::vector<std::string> lines = {c.failure == LoadFailure::Memory ? "# malloc error" : "# read error", name};
    if (c.failure == LoadFailure::Version) lines.insert(lines.begin(), "Wrong .kvx version.");
    EXPECT_EQ(LogLines(), lines);
  }
}

TEST(KvxaText, CutTextNeverReadsPastItsEnd) {
  for (const char* fixture : {kVersion10, kVersion11}) {
    const std::string text = fixture;
    for (std::size_t length = 0; length <= text.size(); ++length) {
      // Exact-size copies: AddressSanitizer sees a read one past the cut.
      const std::vector<std::uint8_t> cut(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
      MeshObject object;
      const LoadFailure failure = ReadTextKvx(cut, object);
      // A cut inside the last number can still be a whole file.
      if (failure != LoadFailure::None) {
        EXPECT_TRUE(object.frames.empty()) << length;
      }
    }
  }
}

}  // namespace
