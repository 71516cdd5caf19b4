// The normal table against the published table it must equal, entry by entry
// and in order; and the nearest-entry search the writer uses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "gfx3d/normal_table.h"

namespace {

using ravelin::gfx3d::kNormalCount;
using ravelin::gfx3d::kNormalTable;
using ravelin::gfx3d::NearestNormalIndex;

TEST(NormalTable, EqualsThePublishedTableInItsOrder) {
  std::ifstream in(std::string(RAVELIN_TESTDATA_DIR) + "/md2_anorms/anorms.txt");
  ASSERT_TRUE(in.good());
  int entries = 0;
  float x, y, z;
  while (in >> x >> y >> z) {
    ASSERT_LT(entries, kNormalCount);
    EXPECT_EQ(kNormalTable[entries][0], x) << entries;
    EXPECT_EQ(kNormalTable[entries][1], y) << entries;
    EXPECT_EQ(kNormalTable[entries][2], z) << entries;
    ++entries;
  }
  EXPECT_EQ(entries, kNormalCount);
  EXPECT_EQ(kNormalTable[0][0], -0.525731f);
  EXPECT_EQ(kNormalTable[0][2], 0.850651f);
}

TEST(NormalTable, NearestEntryOfEachEntryIsItself) {
  for (int i = 0; i < kNormalCount; ++i) {
    EXPECT_EQ(NearestNormalIndex(kNormalTable[i][0], kNormalTable[i][1], kNormalTable[i][2]), i);
    // Length does not matter: the normal is normalised first.
    EXPECT_EQ(NearestNormalIndex(7 * kNormalTable[i][0], 7 * kNormalTable[i][1], 7 * kNormalTable[i][2]), i);
  }
}

TEST(NormalTable, NearestEntryOfOddNormals) {
  struct Case {
    float x, y, z;
    int expected;
  } cases[] = {
      {0, 0, 1, 5},         // +z is entry 5
      {0, 0, 0.5f, 5},      // short, normalised
      {-1, 0, 0, 143},      // -x is entry 143
      {NAN, 0, 0, 0},       // no number: entry 0, never an index past the table
      {0, 0, 0, -1},        // no direction: every entry is about as near; any will do
      {0.0001f, 0, 0, -1},  // too short to normalise: searched as it stands
  };
  for (const Case& c : cases) {
    const int found = NearestNormalIndex(c.x, c.y, c.z);
    if (c.expected < 0) {
      EXPECT_LT(found, kNormalCount);
    } else {
      EXPECT_EQ(found, c.expected) << c.x << " " << c.y << " " << c.z;
    }
  }
}

}  // namespace
