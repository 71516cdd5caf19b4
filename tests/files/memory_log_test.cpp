// Appending log lines to a named file: a disk file, or a live memory block
// that grows by each line.
#include <gtest/gtest.h>

#include "files/memory_file_access.h"
#include "files/virtual_file.h"
#include "program_files_fixture.h"

namespace {

using ravelin::files_test::MemoryFile;
using ravelin::files_test::ProgramFilesTest;

class NamedLogTest : public ProgramFilesTest {};

TEST_F(NamedLogTest, LinesGoToTheEndOfADiskFile) {
  writeFile("game.log", "start\r\n");
  LOG_APPEND(path("game.log").c_str(), "one");
  LOG_APPEND(path("game.log").c_str(), "two");
  EXPECT_EQ(readFile("game.log"), "start\r\none\r\ntwo\r\n");
}

TEST_F(NamedLogTest, AMemoryBlockGrowsByEachLineAndOldNamesKeepTheirSize) {
  MemoryFile memory("ab");
  LOG_APPEND(memory.name.c_str(), "line");
  LOG_APPEND(memory.name.c_str(), "");

  std::shared_ptr<ravelin::files::MemoryBlock> block = ravelin::files::FindMemoryBlock(memory.id);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(block->begin(), block->end()), "abline\r\n\r\n");
  // The old name still denotes its two bytes; a name of the new size reaches the lines.
  EXPECT_EQ(FILE_SIZE(memory.name.c_str()), 2);
  const std::string grown = ravelin::files::MemoryFileName(10, memory.id);
  ASSERT_EQ(FILE_OPEN(0, grown.c_str(), 1), 1);
  EXPECT_EQ(FILE_READ_LINE(0), "abline");
  EXPECT_EQ(FILE_READ_LINE(0), "");
}

TEST_F(NamedLogTest, LinesForMemoryNamesThatReachNoBlockAreDropped) {
  std::string dead;
  {
    MemoryFile released("x");
    dead = released.name;
  }
  for (const std::string& name : {dead, std::string("mem://"), std::string("mem://zz.zz")}) {
    LOG_APPEND(name.c_str(), "dropped");
    EXPECT_FALSE(ravelin::files::AppendToMemoryFile(name, "x", 1)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists("mem:"));
}

}  // namespace
