// The binary ".kvx" encoding: objects saved and loaded again, a hand-made
// older file, the version rules, damaged files, and the same bytes from disk
// and from memory.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "files/memory_blocks.h"
#include "files/memory_file_name.h"
#include "gfx3d/kvx_binary_reader.h"
#include "gfx3d/kvx_file.h"
#include "gfx3d/kvx_writer.h"
#include "gfx3d/normal_table.h"
#include "kvx_bytes.h"

namespace {

using namespace ravelin::gfx3d;
using ravelin::gfx3d_test::Bytes;
using ravelin::gfx3d_test::KvxBytes;
using ravelin::gfx3d_test::LogFolderTest;

// Files in a fresh folder that also holds the log.
class KvxFiles : public LogFolderTest {};
using ravelin::gfx3d_test::TwoFrameObject;

// Compares every float field, the scratch and direction ones included, with exact equality, so
// -0.0 matches 0.0 but NaN matches nothing. The message gives the field's place in the list.
void ExpectSameVertex(const MeshVertex& a, const MeshVertex& b, const std::string& where) {
  const float fa[] = {a.x, a.y, a.z, a.nx, a.ny, a.nz, a.u, a.v, a.scratch[0], a.scratch[1], a.scratch[2],
                      a.directionA[0], a.directionA[1], a.directionA[2], a.directionB[0], a.directionB[1],
                      a.directionB[2], a.red, a.green, a.blue};
  const float fb[] = {b.x, b.y, b.z, b.nx, b.ny, b.nz, b.u, b.v, b.scratch[0], b.scratch[1], b.scratch[2],
                      b.directionA[0], b.directionA[1], b.directionA[2], b.directionB[0], b.directionB[1],
                      b.directionB[2], b.red, b.green, b.blue};
  for (std::size_t i = 0; i < std::size(fa); ++i) EXPECT_EQ(fa[i], fb[i]) << where << ", float field " << i;
  EXPECT_EQ(a.colour, b.colour) << where;
  EXPECT_EQ(a.colourIndex, b.colourIndex) << where;
}

// Sizes are asserted before each loop so that no index reaches past the shorter object. Colour
// tables must match entry for entry.
void ExpectSameObject(const MeshObject& a, const MeshObject& b) {
  ASSERT_EQ(a.frames.size(), b.frames.size());
  EXPECT_EQ(a.colours, b.colours);
  for (std::size_t f = 0; f < a.frames.size(); ++f) {
    ASSERT_EQ(a.frames[f].vertices.size(), b.frames[f].vertices.size()) << "frame " << f;
    for (std::size_t i = 0; i < a.frames[f].vertices.size(); ++i) {
      ExpectSameVertex(a.frames[f].vertices[i], b.frames[f].vertices[i],
                       "frame " + std::to_string(f) + " vertex " + std::to_string(i));
    }
  }
}

// What a load of save(original) must give back, field by field.
void ExpectSavedAndLoaded(const MeshObject& original, const MeshObject& loaded) {
  // A good load must set loaded. The empty-frames original checks this with no vertex to compare.
  ASSERT_TRUE(loaded.loaded);
  ASSERT_EQ(loaded.frames.size(), original.frames.size());
  for (std::size_t f = 0; f < original.frames.size(); ++f) {
    const auto& want = original.frames[f].vertices;
    const auto& got = loaded.frames[f].vertices;
    ASSERT_EQ(got.size(), want.size()) << "frame " << f;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const MeshVertex& w = want[i];
      const MeshVertex& g = got[i];
      SCOPED_TRACE("frame " + std::to_string(f) + " vertex " + std::to_string(i));
      EXPECT_EQ(g.x, w.x);
      EXPECT_EQ(g.y, w.y);
      EXPECT_EQ(g.z, w.z);
      EXPECT_EQ(g.u, w.u);
      EXPECT_EQ(g.v, w.v);
      EXPECT_EQ(g.colour, w.colour);
      EXPECT_EQ(g.red, w.red);
      EXPECT_EQ(g.green, w.green);
      EXPECT_EQ(g.blue, w.blue);
      // Asserted first so the colour lookup below stays inside the table.
      ASSERT_LT(g.colourIndex, loaded.colours.size());
      EXPECT_EQ(loaded.colours[g.colourIndex], w.colour);
      // A loaded normal is the table entry nearest the original, not the original vector, so the
      // expectation goes through NearestNormalIndex.
      const int n = NearestNormalIndex(w.nx, w.ny, w.nz);
      EXPECT_EQ(g.nx, kNormalTable[n][0]);
      EXPECT_EQ(g.ny, kNormalTable[n][1]);
      EXPECT_EQ(g.nz, kNormalTable[n][2]);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(g.scratch[k], 0.0f);
        EXPECT_EQ(g.directionA[k], 0.0f);  // 2.0 files leave them 0
        EXPECT_EQ(g.directionB[k], 0.0f);
      }
    }
  }
}

// A valid file of one triangle in either layout.
Bytes OneTriangle(double version) {
  // Header: the given version, 1 frame, 1 colour and 3 texture pairs. Then come the colour, the
  // pairs (0, 0.25), (0.5, 0.25) and (1, 0.25), and a vertex count of 3. Both layouts put vertex i
  // at (i, 1, 2) with normal index 5 and colour index 0, so vertex 2 has x 2 whichever layout is
  // read.
  KvxBytes b;
  b.header(version, 1, 1, 3).u32(0x336699);
  for (int i = 0; i < 3; ++i) b.f32(0.5f * i).f32(0.25f);
  b.u32(3);
  // Below 2.0 the layout takes three offsets of 0 and three scales of 1, then five bytes per
  // vertex.
  if (version < 2.0) {
    for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f}) b.f32(v);
    for (int i = 0; i < 3; ++i) b.u8(static_cast<std::uint8_t>(i)).u8(1).u8(2).u8(5).u8(0);
  } else {
    for (int i = 0; i < 3; ++i) b.vertex(static_cast<float>(i), 1, 2, 5, 0);
  }
  return b.bytes();
}

TEST(KvxRoundTrip, SavedObjectsLoadBackFieldByField) {
  MeshObject twoFrames = TwoFrameObject();
  // A later frame may have more vertices than the first: their texture
  // coordinates come from the first frame that has them.
  MeshObject growing = TwoFrameObject();
  for (int i = 0; i < 3; ++i) {
    MeshVertex extra = growing.frames[1].vertices[i];
    extra.u = 0.5f + i;
    extra.v = -2.0f * i;
    growing.frames[1].vertices.push_back(extra);
  }
  // Odd values: a normal that is no table entry, negative zero, huge and tiny floats.
  MeshObject odd = TwoFrameObject();
  // One frame only. Each odd value must also survive the re-save below byte for byte, which
  // catches a lost sign on -0.0 or a tiny float turned to 0 that field equality would let pass.
  odd.frames.resize(1);
  odd.frames[0].vertices[0].nx = 0.3f;
  odd.frames[0].vertices[0].ny = -0.2f;
  odd.frames[0].vertices[0].nz = 0.9f;
  odd.frames[0].vertices[1].x = -0.0f;
  odd.frames[0].vertices[2].y = 3.0e38f;
  odd.frames[0].vertices[3].z = 1.0e-40f;
  MeshObject emptyFrames;
  // Three frames with no vertices at all.
  emptyFrames.frames.resize(3);

  for (const MeshObject* original : {&twoFrames, &growing, &odd, &emptyFrames}) {
    Bytes bytes;
    ASSERT_TRUE(EncodeKvx(*original, bytes));
    MeshObject loaded;
    ASSERT_EQ(ReadBinaryKvx(bytes, loaded), LoadFailure::None);
    ExpectSavedAndLoaded(*original, loaded);
    // Saving what was loaded gives the same bytes again.
    Bytes again;
    ASSERT_TRUE(EncodeKvx(loaded, again));
    // Equal bytes show the load keeps everything the encoder writes, including the quantised
    // normals and the order of the colour table.
    EXPECT_EQ(again, bytes);
  }
}

TEST(KvxRoundTrip, MoreThan256ColoursTakeTheNearestOfTheFirst256) {
  MeshObject object;
  MeshFrame& frame = object.frames.emplace_back();
  // Vertices 0 to 255 are the greys i * 0x010101. Vertices 256 to 299 are greys 0 to 43 plus 1 in
  // the low byte.
  for (std::uint32_t i = 0; i < 300; ++i) {
    MeshVertex v;
    SetVertexColour(v, i < 256 ? i * 0x010101u : (i - 256) * 0x010101u + 0x000001u);
    frame.vertices.push_back(v);
  }
  Bytes bytes;
  ASSERT_TRUE(EncodeKvx(object, bytes));
  MeshObject loaded;
  ASSERT_EQ(ReadBinaryKvx(bytes, loaded), LoadFailure::None);
  // The table stops at 256 entries. Worked: vertex 256, 0x000001, takes grey 0x000000, one step
  // away.
  ASSERT_EQ(loaded.colours.size(), 256u);
  for (std::uint32_t i = 0; i < 256; ++i) EXPECT_EQ(loaded.frames[0].vertices[i].colour, i * 0x010101u);
  // Grey i plus one red step is nearest grey i.
  for (std::uint32_t i = 256; i < 300; ++i) EXPECT_EQ(loaded.frames[0].vertices[i].colour, (i - 256) * 0x010101u);
}

TEST(KvxOlderLayout, HandMade102FileScalesBytesAndTurnsV) {
  // Header: version 1.02, 1 frame, 2 colours and 3 pairs. Then come colours 0x0000FF and
  // 0xFFFFFFFF and the pairs (0.25, 0.5), (0.75, -0.125) and (0, 1).
  KvxBytes b;
  b.header(1.02, 1, 2, 3).u32(0x0000FF).u32(0xFFFFFFFFu);
  b.f32(0.25f).f32(0.5f).f32(0.75f).f32(-0.125f).f32(0).f32(1);
  b.u32(3);
  // Three offsets (10, 0, 128) come first, then three scales (0.5, 2, 1/64). Each position byte is
  // reduced by its offset and multiplied by its scale. Worked: (12, 3, 192) gives (2 * 0.5, 3 * 2,
  // 64 / 64) = (1, 6, 1).
  for (float v : {10.0f, 0.0f, 128.0f, 0.5f, 2.0f, 1.0f / 64}) b.f32(v);
  b.u8(10).u8(0).u8(128).u8(5).u8(0);    // every byte at its offset: (0, 0, 0)
  b.u8(12).u8(3).u8(192).u8(143).u8(1);  // (1, 6, 1)
  b.u8(0).u8(255).u8(0).u8(161).u8(0);   // (-5, 510, -2)
  MeshObject object;
  ASSERT_EQ(ReadBinaryKvx(b.bytes(), object), LoadFailure::None);
  ASSERT_EQ(object.frames.size(), 1u);
  const auto& v = object.frames[0].vertices;
  ASSERT_EQ(v.size(), 3u);
  // V comes back negated: 0.5 becomes -0.5 and -0.125 becomes 0.125.
  const float want[3][5] = {{0, 0, 0, 0.25f, -0.5f}, {1, 6, 1, 0.75f, 0.125f}, {-5, 510, -2, 0, -1}};
  const int normals[3] = {5, 143, 161};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v[i].x, want[i][0]);
    EXPECT_EQ(v[i].y, want[i][1]);
    EXPECT_EQ(v[i].z, want[i][2]);
    EXPECT_EQ(v[i].u, want[i][3]);
    EXPECT_EQ(v[i].v, want[i][4]);
    EXPECT_EQ(v[i].nx, kNormalTable[normals[i]][0]);
    EXPECT_EQ(v[i].nz, kNormalTable[normals[i]][2]);
    for (int k = 0; k < 3; ++k) {
      // The older layout fills both direction fields with normal table entry 0, where saved 2.0
      // files leave them 0.
      EXPECT_EQ(v[i].directionA[k], kNormalTable[0][k]);
      EXPECT_EQ(v[i].directionB[k], kNormalTable[0][k]);
    }
  }
  // Colour 0x0000FF is pure red; 0xFFFFFFFF means no colour and draws white.
  EXPECT_EQ(v[0].colour, 0x0000FFu);
  EXPECT_EQ(v[0].red, 1.0f);
  EXPECT_EQ(v[0].green, 0.0f);
  EXPECT_EQ(v[0].blue, 0.0f);
  EXPECT_EQ(v[1].colour, 0xFFFFFFFFu);
  EXPECT_EQ(v[1].colourIndex, 1);
  EXPECT_EQ(v[1].red, 1.0f);
  EXPECT_EQ(v[1].green, 1.0f);
  EXPECT_EQ(v[1].blue, 1.0f);
}

TEST_F(KvxFiles, VersionsOutsideTheReadRangeAreRefusedWithTheirLogLine) {
  struct Case {
    double version;
    bool loads;
  } cases[] = {{1.01, false}, {1.02, true}, {1.5, true}, {1.9999, true}, {2.0, true},
               {2.01, false}, {0.0, false}, {-1.5, false}, {NAN, false}, {INFINITY, false}};
  // Only 1.02 to 2.0 inclusive are read. 1.01 just below, 2.01 just above, 0, negatives, NaN and
  // infinity are all refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    ClearLog();
    const std::string name = ravelin::gfx3d_test::WriteFile(Path("v.kvx"), OneTriangle(c.version));
    // The object starts with two frames. A good load must replace them with the file's single
    // frame, and a refusal must clear them.
    MeshObject object = TwoFrameObject();
    EXPECT_EQ(LoadKvx(name, object), c.loads);
    if (c.loads) {
      ASSERT_EQ(object.frames.size(), 1u);
      EXPECT_EQ(object.frames[0].vertices[2].x, 2.0f);
      EXPECT_TRUE(LogLines().empty());
    } else {
      EXPECT_TRUE(object.frames.empty());
      EXPECT_FALSE(object.loaded);
      // A refused version logs its own line ahead of the two lines every read failure writes; a
      // good load logs nothing.
      EXPECT_EQ(LogLines(), (std::vector<std::string>{"Wrong .kvx version.", "# read error", name}));
    }
  }
}

TEST_F(KvxFiles, DamagedFilesFailCleanlyWithTheirLogLines) {
  auto triangle = [](std::uint32_t colours, std::uint32_t pairs, std::uint32_t vertices, std::uint8_t normal,
                     std::uint8_t colour) {
    // Builds a 2.0 file of one frame with the given counts. Colour i is i, each pair is (0, 0),
    // and every vertex sits at the origin with the given normal and colour index.
    KvxBytes b;
    b.header(2.0, 1, colours, pairs);
    for (std::uint32_t i = 0; i < colours; ++i) b.u32(i);
    for (std::uint32_t i = 0; i < pairs; ++i) b.f32(0).f32(0);
    b.u32(vertices);
    for (std::uint32_t i = 0; i < vertices; ++i) b.vertex(0, 0, 0, normal, colour);
    return b.bytes();
  };
  // The file ends after four zero words, so each of these counts names far more than the file
  // holds.
  auto withCounts = [](std::uint32_t frames, std::uint32_t colours, std::uint32_t pairs) {
    KvxBytes b;
    b.header(2.0, frames, colours, pairs).u32(0).u32(0).u32(0).u32(0);
    return b.bytes();
  };
  // Version 1.5 with one vertex whose normal byte is given, to check the normal range of the older
  // layout.
  auto oldWithNormal = [](std::uint8_t normal) {
    KvxBytes b;
    b.header(1.5, 1, 1, 1).u32(0).f32(0).f32(0).u32(1);
    for (int i = 0; i < 6; ++i) b.f32(1);
    b.u8(0).u8(0).u8(0).u8(normal).u8(0);
    return b.bytes();
  };
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"colour index past the colour table", triangle(2, 3, 3, 0, 2)},
      {"colour index with no colour table", triangle(0, 3, 3, 0, 0)},
      {"normal index past 161", triangle(1, 3, 3, 162, 0)},
      {"normal index 255", triangle(1, 3, 3, 255, 0)},
      {"older layout, normal index past 161", oldWithNormal(162)},
      {"fewer texture coordinates than vertices", triangle(1, 2, 3, 0, 0)},
      {"frame count the file cannot hold", withCounts(0xFFFFFFFFu, 0, 0)},
      {"colour count the file cannot hold", withCounts(1, 0x40000000u, 0)},
      {"pair count the file cannot hold", withCounts(1, 0, 0x20000000u)},
      {"vertex count the file cannot hold", [] {
         // Asks for 0xFFFFFFF0 vertices but holds only one.
         KvxBytes b;
         b.header(2.0, 1, 0, 0).u32(0xFFFFFFF0u).vertex(0, 0, 0, 0, 0);
         return b.bytes();
       }()},
      {"not the magic and not KVXA", ravelin::gfx3d_test::TextBytes("KVXB\n1.0 0 0 0\n")},
      {"empty file", Bytes{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    const std::string name = ravelin::gfx3d_test::WriteFile(Path("bad.kvx"), c.bytes);
    MeshObject object = TwoFrameObject();
    EXPECT_FALSE(LoadKvx(name, object));
    // Every failure leaves the object with no frames, no colours and loaded unset, whatever it
    // held before. The log holds only the two read-error lines, with no version line.
    EXPECT_TRUE(object.frames.empty());
    EXPECT_TRUE(object.colours.empty());
    EXPECT_FALSE(object.loaded);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"# read error", name}));
  }
  ClearLog();
  MeshObject object;
  // A missing file logs the same two lines.
  EXPECT_FALSE(LoadKvx(Path("missing.kvx"), object));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"# read error", Path("missing.kvx")}));
}

TEST(KvxDamage, EveryBinaryFixtureCutAtEveryLengthFails) {
  Bytes saved;
  ASSERT_TRUE(EncodeKvx(TwoFrameObject(), saved));
  // A 1.02 file of two frames, 1 colour and 2 pairs. Each frame has a count of 2, offsets and
  // scales all 1, then two five-byte vertices.
  Bytes old102;
  {
    KvxBytes b;
    b.header(1.02, 2, 1, 2).u32(7).f32(0).f32(0).f32(1).f32(1);
    for (int f = 0; f < 2; ++f) {
      b.u32(2);
      for (int i = 0; i < 6; ++i) b.f32(1);
      b.u8(1).u8(2).u8(3).u8(4).u8(0).u8(5).u8(6).u8(7).u8(8).u8(0);
    }
    old102 = b.bytes();
  }
  for (const Bytes* fixture : {&saved, &old102}) {
    MeshObject whole;
    // Each fixture must load whole first, so any failure of a cut is down to the cut alone.
    ASSERT_EQ(ReadBinaryKvx(*fixture, whole), LoadFailure::None);
    // Every length from 0 up to one byte short of the whole.
    for (std::size_t length = 0; length < fixture->size(); ++length) {
      // An exact-size copy: a read one past the cut shows under AddressSanitizer.
      const Bytes cut(fixture->begin(), fixture->begin() + static_cast<std::ptrdiff_t>(length));
      MeshObject object = TwoFrameObject();
      // Each cut must fail and empty the two-frame object it was given.
      EXPECT_NE(DecodeKvx(cut, object), LoadFailure::None) << "cut at " << length;
      EXPECT_TRUE(object.frames.empty()) << "cut at " << length;
      EXPECT_FALSE(object.loaded);
    }
  }
}

TEST_F(KvxFiles, MemoryNameLoadsTheSameBytesAsTheFile) {
  const std::string disk = Path("object.kvx");
  ASSERT_TRUE(SaveKvx(disk, TwoFrameObject()));
  const Bytes bytes = ravelin::gfx3d_test::ReadFileBytes(disk);
  // The registered block and its size make a name that LoadKvx reads as a file.
  const ravelin::files::MemoryBlockId id = ravelin::files::RegisterMemoryBlock(bytes);
  const std::string memory = ravelin::files::MemoryFileName(static_cast<std::uint32_t>(bytes.size()), id);
  MeshObject fromDisk, fromMemory;
  ASSERT_TRUE(LoadKvx(disk, fromDisk));
  ASSERT_TRUE(LoadKvx(memory, fromMemory));
  // Disk and memory give identical objects, and both match what the save wrote.
  ExpectSameObject(fromDisk, fromMemory);
  ExpectSavedAndLoaded(TwoFrameObject(), fromMemory);
  // A memory name is never written, nor an object without frames.
  EXPECT_FALSE(SaveKvx(memory, fromDisk));
  EXPECT_FALSE(SaveKvx(Path("empty.kvx"), MeshObject()));
  EXPECT_FALSE(std::filesystem::exists(Path("empty.kvx")));
  ravelin::files::ReleaseMemoryBlock(id);
  // A released block's name is a missing file.
  EXPECT_FALSE(LoadKvx(memory, fromMemory));
  EXPECT_TRUE(fromMemory.frames.empty());
}

TEST_F(KvxFiles, SavingReplacesAnOlderFile) {
  // 100000 bytes of 0xAB stand in the file first. If the save kept any of that old tail, the file
  // would not equal the encoding.
  const std::string name = ravelin::gfx3d_test::WriteFile(Path("old.kvx"), Bytes(100000, 0xAB));
  ASSERT_TRUE(SaveKvx(name, TwoFrameObject()));
  Bytes expected;
  ASSERT_TRUE(EncodeKvx(TwoFrameObject(), expected));
  EXPECT_EQ(ravelin::gfx3d_test::ReadFileBytes(name), expected);
}

}  // namespace
