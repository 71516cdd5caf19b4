// "mem://" names and the registry behind them: a name reaches a block only
// while the block is registered, and never more bytes than the block holds.
#include <gtest/gtest.h>

#include <cstring>

#include "files/memory_blocks.h"
#include "files/memory_file_name.h"
#include "files/virtual_file.h"
#include "files_fixture.h"

namespace {

using namespace ravelin::files;
using ravelin::files_test::Bytes;
using ravelin::files_test::TextBytes;

// A registered block, released when the test ends.
struct Block {
  explicit Block(const Bytes& bytes)
      : id(RegisterMemoryBlock(bytes)),
        name(MemoryFileName(static_cast<std::uint32_t>(bytes.size()), id)) {}
  ~Block() { ReleaseMemoryBlock(id); }
  MemoryBlockId id;
  std::string name;
};

TEST(MemoryFileName, PrintsBothFieldsBlankPaddedToEightHexDigits) {
  EXPECT_EQ(MemoryFileName(0x1f, 0x2a), "mem://      1f.      2a");
  EXPECT_EQ(MemoryFileName(0xffffffffu, 1), "mem://ffffffff.       1");
  EXPECT_EQ(MemoryFileName(0, 0xabcdef12u).size(), 23u);
}

TEST(MemoryFileName, ParsesOnlyWellFormedNames) {
  struct Case {
    const char* name;
    bool ok;
    std::uint32_t size, id;
  };
  const Case cases[] = {
      {"mem://      1f.      2a", true, 0x1f, 0x2a},
      {"mem://ffffffff.FFFFFFFF", true, 0xffffffffu, 0xffffffffu},
      {"mem://       5.1", true, 5, 1},
      {"MEM://       5.       1", false, 0, 0},   // the prefix is case-sensitive
      {"mem://       5", false, 0, 0},            // no id field: must not read past the end
      {"mem://", false, 0, 0},
      {"mem://       5x       1", false, 0, 0},   // no "." where it belongs
      {"mem://        .       1", false, 0, 0},   // empty size field
      {"mem://       5.        ", false, 0, 0},   // empty id field
      {"mem://       5.1ffffffff", false, 0, 0},  // id beyond 32 bits
      {"mem://      -5.       1", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t size = 0, id = 0;
    EXPECT_EQ(ParseMemoryFileName(c.name, size, id), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(size, c.size) << c.name;
      EXPECT_EQ(id, c.id) << c.name;
    }
  }
}

TEST(MemoryBlocks, IdsOfReleasedBlocksAreNotHandedOutAgain) {
  MemoryBlockId first = RegisterMemoryBlock(TextBytes("a"));
  ASSERT_NE(first, 0u);
  ASSERT_TRUE(ReleaseMemoryBlock(first));
  EXPECT_FALSE(ReleaseMemoryBlock(first));
  MemoryBlockId second = RegisterMemoryBlock(TextBytes("b"));
  EXPECT_NE(second, first);
  EXPECT_EQ(FindMemoryBlock(first), nullptr);
  ReleaseMemoryBlock(second);
}

TEST(MemoryVirtualFile, NamesOfBlocksThatAreNotLiveAreRefused) {
  Block block(TextBytes("hello"));
  std::uint32_t size = 0, id = 0;
  ASSERT_TRUE(ParseMemoryFileName(block.name, size, id));
  VirtualFile file;
  // Ids nobody registered, including ones that look like addresses.
  for (MemoryBlockId unknown : {0u, id + 1000u, 0x7fff0000u, 0xffffffffu}) {
    EXPECT_FALSE(file.Open(MemoryFileName(5, unknown))) << unknown;
  }
  // More bytes than the block holds: the size field comes from text.
  EXPECT_FALSE(file.Open(MemoryFileName(6, id)));
  EXPECT_TRUE(file.Open(MemoryFileName(3, id)));  // a prefix is fine
  EXPECT_EQ(file.Size(), 3u);
  ASSERT_TRUE(file.Open(block.name));
  EXPECT_TRUE(file.IsMemory());
  EXPECT_EQ(file.Size(), 5u);
}

TEST(MemoryVirtualFile, ReadPastTheEndCopiesWhatIsLeftAndReadFromBeyondFails) {
  Block block(TextBytes("0123456789"));
  VirtualFile file;
  ASSERT_TRUE(file.Open(block.name));
  char buffer[16] = {};
  ASSERT_TRUE(file.Read(buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "0123");
  std::memset(buffer, '.', sizeof buffer);
  EXPECT_TRUE(file.Read(buffer, 16));  // only 6 bytes are left: copied, still a success
  EXPECT_EQ(std::string(buffer, 7), "456789.");
  EXPECT_EQ(file.Position(), 10u);
  EXPECT_TRUE(file.Read(buffer, 1));  // at the very end: nothing copied, success
  EXPECT_EQ(file.Position(), 10u);

  // Exact reads (outside data) and integers need every byte.
  ASSERT_TRUE(file.Seek(8));
  std::int32_t value = -1;
  EXPECT_FALSE(file.ReadInt32(value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(file.Seek(11));
}

TEST(MemoryVirtualFile, OpenBlockStaysReadableAfterItsNameDies) {
  MemoryBlockId id = RegisterMemoryBlock(TextBytes("\x01\x02\x03\x04"));
  VirtualFile file;
  ASSERT_TRUE(file.Open(MemoryFileName(4, id)));
  ASSERT_TRUE(ReleaseMemoryBlock(id));
  std::int32_t value = 0;
  ASSERT_TRUE(file.ReadInt32(value));
  EXPECT_EQ(value, 0x04030201);
  VirtualFile again;
  EXPECT_FALSE(again.Open(MemoryFileName(4, id)));
}

}  // namespace
