// The object commands in a running runtime: loading into slots from disk,
// pack and memory, faces across parts, saving, free slots, and ";KVW" lists
// with their textures.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/memory_blocks.h"
#include "files/memory_file_name.h"
#include "files/resolver.h"
#include "gfx2d/picture_files.h"
#include "gfx2d/sprite_table.h"
#include "gfx3d/engine3d.h"
#include "gfx3d/kvw_list_reader.h"
#include "gfx3d/kvx_writer.h"
#include "kvx_bytes.h"
#include "support/runtime_fixture.h"

namespace {

using namespace ravelin::gfx3d;
using ravelin::gfx3d_test::Bytes;
using ravelin::gfx3d_test::TwoFrameObject;
using ravelin::gfx3d_test::WriteFile;

class ObjectCommandsTest : public RuntimeTest {
 protected:
  std::string Path(const std::string& name) const { return tempDir_ + "/" + name; }
  std::string Save(const std::string& name, const MeshObject& object) const {
    EXPECT_TRUE(SaveKvx(Path(name), object));
    return Path(name);
  }
  // The log lines after start-up's own.
  std::vector<std::string> LogTail(std::size_t count) const {
    std::vector<std::string> lines = ravelin::testing::ReadLines(LogPath());
    if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
    return lines;
  }
  // Packs files with the real tool and makes the pack the general resolver's carrier.
  void PackAndRemove(const std::vector<std::string>& files) const {
    std::string command = "'" + std::string(RAVELIN_PACK_TOOL) + "' add '" + Path("media.pack") + "'";
    for (const std::string& file : files) command += " '" + file + "'";
    int code = -1;
    ravelin::testing::RunCommand(command + " 2>&1", &code);
    ASSERT_EQ(code, 0);
    for (const std::string& file : files) std::filesystem::remove(file);
    ravelin::files::GeneralResolver().Reset(Path("media.pack"));
  }
  static RtString Rt(const std::string& text) { return RtString(text.c_str()); }
};

// Corner r of a face as OBJ_GET_FACE gives it.
std::array<RtNumber, 9> Row(const MeshVertex& v) {
  return {v.x, v.y, v.z, v.u, v.v, static_cast<RtNumber>(v.colour), v.nx, v.ny, v.nz};
}

TEST_F(ObjectCommandsTest, LoadsFromDiskPackAndMemoryIntoSlots) {
  Start();
  const MeshObject object = TwoFrameObject();
  const std::string disk = Save("disk.kvx", object);
  const std::string packed = Save("packed.kvx", object);
  PackAndRemove({packed});
  const Bytes bytes = ravelin::gfx3d_test::ReadFileBytes(disk);
  const ravelin::files::MemoryBlockId id = ravelin::files::RegisterMemoryBlock(bytes);
  const std::string memory = ravelin::files::MemoryFileName(static_cast<std::uint32_t>(bytes.size()), id);

  EXPECT_EQ(OBJ_FREE_SLOT(), -1);  // the table holds no slot yet
  const std::string names[] = {disk, "Media/packed.kvx", memory};
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(names[slot]);
    ERROR_CLEAR();
    EXPECT_EQ(OBJ_LOAD(Rt(names[slot]), slot * 2), 1);
    EXPECT_EQ(ERROR_TEXT(), RtString("0000 success"));
    EXPECT_EQ(OBJ_FACE_COUNT(slot * 2), 2);
    RtArray corners;
    OBJ_GET_FACE(slot * 2, 1, 1, corners);
    ASSERT_EQ(corners.Dim1(), 3);
    ASSERT_EQ(corners.Dim2(), 9);
    for (int r = 0; r < 3; ++r) {
      const std::array<RtNumber, 9> want = Row(object.frames[1].vertices[3 + r]);
      for (int c = 0; c < 9; ++c) {
        // Normals come back as the table's nearest entry; the object's are on the axes, which it holds.
        EXPECT_NEAR(corners(r, c), want[c], c >= 6 ? 1e-6 : 0) << r << ", " << c;
      }
    }
  }
  EXPECT_EQ(OBJ_FREE_SLOT(), 1);
  ravelin::files::ReleaseMemoryBlock(id);
  ravelin::files::ReleaseResolvers();
}

TEST_F(ObjectCommandsTest, FacesOutsideTheObjectLeaveZeros) {
  Start();
  ASSERT_EQ(OBJ_LOAD(Rt(Save("o.kvx", TwoFrameObject())), 0), 1);
  struct Case {
    RtInt slot, frame, face;
  } cases[] = {{0, 0, -1}, {0, 0, 2}, {0, 2, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {70000, 0, 0}};
  for (const Case& c : cases) {
    RtArray corners;
    corners.Assign({5, 6, 7});
    OBJ_GET_FACE(c.slot, c.frame, c.face, corners);
    ASSERT_EQ(corners.Dim1(), 3);
    ASSERT_EQ(corners.Dim2(), 9);
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 9; ++k) EXPECT_EQ(corners(r, k), 0.0) << c.slot << " " << c.frame << " " << c.face;
    }
  }
  EXPECT_EQ(OBJ_FACE_COUNT(1), 0);
  EXPECT_EQ(OBJ_FACE_COUNT(-5), 0);
}

TEST_F(ObjectCommandsTest, FailedLoadEmptiesTheSlotLogsAndSetsError3) {
  Start();
  ASSERT_EQ(OBJ_LOAD(Rt(Save("good.kvx", TwoFrameObject())), 1), 1);
  ASSERT_EQ(OBJ_LOAD(Rt(Save("other.kvx", TwoFrameObject())), 0), 1);
  const std::string bad = WriteFile(Path("bad.kvx"), ravelin::gfx3d_test::TextBytes("KVXA\n1.0 5 0\n"));
  EXPECT_EQ(OBJ_LOAD(Rt(bad), 1), 0);
  EXPECT_EQ(ERROR_TEXT(), RtString("0003 no such file"));
  EXPECT_EQ(LogTail(2), (std::vector<std::string>{"# read error", bad}));
  EXPECT_EQ(OBJ_FACE_COUNT(1), 0);
  EXPECT_EQ(OBJ_FREE_SLOT(), 1);
  // Slots outside the table's range are refused, not grown into.
  EXPECT_EQ(OBJ_LOAD(Rt(Path("good.kvx")), -1), 0);
  EXPECT_EQ(OBJ_LOAD(Rt(Path("good.kvx")), 65536), 0);
  EXPECT_EQ(OBJ_FREE_SLOT(), 1);
}

TEST_F(ObjectCommandsTest, SavedSlotsLoadBackTheSame) {
  Start();
  ASSERT_EQ(OBJ_LOAD(Rt(Save("first.kvx", TwoFrameObject())), 3), 1);
  EXPECT_EQ(OBJ_SAVE(Rt(Path("second.kvx")), 3), 1);
  EXPECT_EQ(ravelin::gfx3d_test::ReadFileBytes(Path("second.kvx")),
            ravelin::gfx3d_test::ReadFileBytes(Path("first.kvx")));
  // Nothing to save: an unused slot, a slot outside the table, a memory name.
  EXPECT_EQ(OBJ_SAVE(Rt(Path("none.kvx")), 2), 0);
  EXPECT_EQ(OBJ_SAVE(Rt(Path("none.kvx")), 99), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("none.kvx")));
  const ravelin::files::MemoryBlockId id = ravelin::files::RegisterMemoryBlock(Bytes(16, 0));
  const std::string memory = ravelin::files::MemoryFileName(16, id);
  EXPECT_EQ(OBJ_SAVE(Rt(memory), 3), 0);
  EXPECT_EQ(ravelin::files::FindMemoryBlock(id)->size(), 16u);
  ravelin::files::ReleaseMemoryBlock(id);
}

TEST_F(ObjectCommandsTest, ObjectListLoadsPartsAndTexturesFromDiskAndPack) {
  Start();
  // Part 1 (one triangle) lies in a folder beside the list, part 2 (two) in the pack.
  MeshObject one = TwoFrameObject();
  for (MeshFrame& frame : one.frames) frame.vertices.resize(3);
  std::filesystem::create_directory(Path("parts"));
  Save("parts/one.kvx", one);
  const std::string two = Save("two.kvx", TwoFrameObject());
  ravelin::testing::WriteBmp(Path("red.bmp"), 4, 2, [](int, int) { return 0x0000FF; });
  ravelin::testing::WriteBmp(Path("green.bmp"), 8, 4, [](int, int) { return 0x00FF00; });
  PackAndRemove({two, Path("green.bmp")});
  const std::string list = WriteFile(Path("ship.kvw"), ravelin::gfx3d_test::TextBytes(
                                                           ";KVW object list\r\n"
                                                           "[textures]\r\ncount=2\r\n1=red.bmp\r\n2=green.bmp\r\n"
                                                           "[objects]\r\ncount=2\r\n1=parts/one.kvx\r\n2=two.kvx\r\n"
                                                           "1ta=2\r\n1tb=0\r\n2ta=-1\r\n"));
  ASSERT_EQ(OBJ_LOAD(Rt(list), 4), 1);
  EXPECT_EQ(OBJ_FACE_COUNT(4), 3);
  // Faces are numbered across the parts in part order.
  RtArray corners;
  OBJ_GET_FACE(4, 0, 0, corners);
  EXPECT_EQ(corners(2, 0), one.frames[0].vertices[2].x);
  OBJ_GET_FACE(4, 0, 2, corners);
  EXPECT_EQ(corners(2, 0), TwoFrameObject().frames[0].vertices[5].x);

  const ObjectSlot* slot = Engine3D()->objects.Find(4);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->parts.size(), 2u);
  EXPECT_EQ(slot->parts[0].textureA, 1);  // 1-based in the list
  EXPECT_EQ(slot->parts[0].textureB, 0);
  EXPECT_EQ(slot->parts[1].textureA, -1);
  EXPECT_EQ(slot->parts[1].textureB, 0);  // missing: "NO_DATA" reads as 0
  ASSERT_EQ(slot->textures.size(), 2u);
  RtInt w = 0, h = 0;
  SPRITE_SIZE(slot->textures[0], w, h);
  EXPECT_EQ(w * 100 + h, 402);
  SPRITE_SIZE(slot->textures[1], w, h);
  EXPECT_EQ(w * 100 + h, 804);
  // The textures keep clear of the low sprite slots programs count up from.
  EXPECT_EQ(SPRITE_FREE_SLOT(), 0);

  // A list saves as one object, the parts' frames joined in part order.
  ASSERT_EQ(OBJ_SAVE(Rt(Path("joined.kvx")), 4), 1);
  ASSERT_EQ(OBJ_LOAD(Rt(Path("joined.kvx")), 5), 1);
  EXPECT_EQ(OBJ_FACE_COUNT(5), 3);
  RtArray joined;
  for (RtInt frame = 0; frame < 2; ++frame) {
    for (RtInt face = 0; face < 3; ++face) {
      OBJ_GET_FACE(4, frame, face, corners);
      OBJ_GET_FACE(5, frame, face, joined);
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(joined(r, c), corners(r, c)) << frame << " " << face;
      }
    }
  }

  // Loading again releases the parts and the textures' sprite slots (the
  // table grew for slot 5: the slot is looked up afresh).
  const std::vector<int> sprites = Engine3D()->objects.Find(4)->textures;
  ASSERT_EQ(OBJ_LOAD(Rt(Save("plain.kvx", TwoFrameObject())), 4), 1);
  for (int sprite : sprites) {
    SPRITE_SIZE(sprite, w, h);
    EXPECT_EQ(w, 0) << sprite;
  }
  ravelin::files::ReleaseResolvers();
}

TEST_F(ObjectCommandsTest, ObjectListWithAMissingPartOrTextureFails) {
  Start();
  Save("one.kvx", TwoFrameObject());
  ravelin::testing::WriteBmp(Path("red.bmp"), 4, 2, [](int, int) { return 0x0000FF; });
  struct Case {
    const char* what;
    std::string list;
    std::string missing;
  } cases[] = {
      {"missing part", "[textures]\ncount=1\n1=red.bmp\n[objects]\ncount=2\n1=one.kvx\n2=gone.kvx\n", Path("gone.kvx")},
      {"missing texture", "[textures]\ncount=1\n1=gone.bmp\n[objects]\ncount=1\n1=one.kvx\n", Path("gone.bmp")},
      {"no parts", "[objects]\ncount=0\n", Path("list.kvw")},
      {"count beyond the keys", "[objects]\ncount=1000000000\n1=one.kvx\n2=gone.kvx\n", Path("gone.kvx")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string list = WriteFile(Path("list.kvw"), ravelin::gfx3d_test::TextBytes(";KVW\n" + c.list));
    EXPECT_EQ(OBJ_LOAD(Rt(list), 0), 0);
    EXPECT_EQ(OBJ_FACE_COUNT(0), 0);
    EXPECT_EQ(OBJ_FREE_SLOT(), 0);
    EXPECT_EQ(LogTail(2), (std::vector<std::string>{"# read error", c.missing}));
    EXPECT_EQ(SPRITE_FREE_SLOT(), 0);
    RtInt w = 0, h = 0;
    SPRITE_SIZE(ravelin::kFirstFontSlot - 1, w, h);
    EXPECT_EQ(w, 0);  // a texture loaded before the failure went again
  }
}

// One budget covers every part of a list: a part that fits the ceiling on
// its own is refused (as a failed allocation, before its frames are made)
// when the parts before it have used part of the ceiling.
TEST_F(ObjectCommandsTest, ObjectListPartsShareOneLoadBudget) {
  Start();
  // 1,200 records, loaded whole.
  MeshObject small;
  MeshFrame& frame = small.frames.emplace_back();
  const std::vector<MeshVertex> from = TwoFrameObject().frames[0].vertices;
  for (int i = 0; i < 400; ++i) {
    frame.vertices.insert(frame.vertices.end(), from.begin(), from.begin() + 3);
  }
  Save("small.kvx", small);
  // One face of `corners` corners in 1,000 frames announces within 1,000 records
  // of the ceiling; its frames are missing, so alone it fails reading them.
  const std::size_t frames = 1000;
  const std::size_t corners = kMaxLoadedVertices / frames;
  std::string text = "KVXA\n1.0 0 1 0 0 0 " + std::to_string(corners);
  for (std::size_t i = 0; i < 2 * corners; ++i) text += " 0";
  text += " " + std::to_string(frames) + "\n" + std::string(2 * frames, ' ');
  const std::string big = WriteFile(Path("big.kvx"), ravelin::gfx3d_test::TextBytes(text));
  struct Case {
    const char* what;
    std::string objects;
    const char* failure;
  } cases[] = {
      {"the big part alone passes the budget", "count=1\n1=big.kvx\n", "# read error"},
      {"after the small part it is past the budget", "count=2\n1=small.kvx\n2=big.kvx\n", "# malloc error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string list = WriteFile(Path("list.kvw"), ravelin::gfx3d_test::TextBytes(";KVW\n[objects]\n" + c.objects));
    ERROR_CLEAR();
    EXPECT_EQ(OBJ_LOAD(Rt(list), 0), 0);
    EXPECT_EQ(ERROR_TEXT(), RtString("0003 no such file"));
    EXPECT_EQ(OBJ_FACE_COUNT(0), 0);
    EXPECT_EQ(OBJ_FREE_SLOT(), 0);
    EXPECT_TRUE(Engine3D()->objects.Find(0)->parts.empty());
    EXPECT_EQ(LogTail(2), (std::vector<std::string>{c.failure, big}));
  }
}

// The sum over the parts is what counts: one object named many times.
TEST_F(ObjectCommandsTest, ObjectListNamingOnePartManyTimesIsHeldToTheBudget) {
  Start();
  Save("one.kvx", TwoFrameObject());  // 2 frames of 6 records
  struct Case {
    std::size_t times;
    std::size_t budget;
    bool loads;
  } cases[] = {{8, 100, true}, {9, 100, false}, {9, 108, true}, {20, 239, false}, {1, 11, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.times) + " times in " + std::to_string(c.budget));
    std::string objects = "[objects]\ncount=" + std::to_string(c.times) + "\n";
    for (std::size_t i = 1; i <= c.times; ++i) objects += std::to_string(i) + "=one.kvx\n";
    const std::string list = WriteFile(Path("list.kvw"), ravelin::gfx3d_test::TextBytes(";KVW\n" + objects));
    ObjectSlot slot;
    EXPECT_EQ(LoadObjectList(list, slot, VertexBudget(c.budget)), c.loads);
    EXPECT_EQ(slot.FaceCount(), c.loads ? 2 * c.times : 0);
    if (!c.loads) {
      EXPECT_EQ(LogTail(2), (std::vector<std::string>{"# malloc error", Path("one.kvx")}));
    }
    slot.Release();
  }
}

}  // namespace
