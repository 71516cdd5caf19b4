// Reading the program's constant data lists.
#include <gtest/gtest.h>

#include <string>

#include "values/fatal_exit.h"
#include "value_text.h"

namespace {

// Each DataItem holds either a number (text nullptr) or a text; the test expects the text "7x" to
// read as the number 7, taking the number it starts with.
const DataItem kMixedItems[] = {{1.5, nullptr}, {0, "7x"}};
// Mixes texts and numbers so every read kind meets both; 1e20 and -1e300 are beyond 32 bits and
// are expected to clamp to INT32_MAX and INT32_MIN on an int read, and "none" to read as 0.
const DataItem kLevelItems[] = {{0, "Level one"}, {-2.75, nullptr}, {0, "-3.9e1"},
                                {1e20, nullptr},  {0, "none"},      {-1e300, nullptr}};

// The fixture resets the error state and gives each test its own TMPDIR, so the fatal reads below
// can run as death tests.
class ConstantDataTest : public values_test::FatalPathTest {};

TEST_F(ConstantDataTest, ReadsConvertEachItemToTheAskedKind) {
  // Fields as used here: the item list, its item count, and the read index, which starts at 0.
  DataBlock mixed{kMixedItems, 2, 0};
  DATA_RESTORE(mixed);
  EXPECT_EQ(DATA_READ_INT(), 1);
  EXPECT_EQ(DATA_READ_NUMBER(), 7);
  // Each read advances readIndex by one, whatever kind is asked for.
  EXPECT_EQ(mixed.readIndex, 2);
  // Both items are consumed, so a third read is error 20, "out of data".
  EXPECT_FATAL_ERROR(DATA_READ_STRING(), 20);

  DataBlock level{kLevelItems, 6, 0};
  DATA_RESTORE(level);
  EXPECT_EQ(Text(DATA_READ_STRING()), "Level one");
  // A number item read as a string gives its text: -2.75 becomes "-2.75".
  EXPECT_EQ(Text(DATA_READ_STRING()), "-2.75");
  // The exponent is honoured: "-3.9e1" is -39.
  EXPECT_EQ(DATA_READ_INT(), -39);
  EXPECT_EQ(DATA_READ_INT(), INT32_MAX) << "beyond 32 bits clamps";
  EXPECT_EQ(DATA_READ_NUMBER(), 0) << "a text that is no number reads as 0";
  EXPECT_EQ(DATA_READ_INT(), INT32_MIN);
}

TEST_F(ConstantDataTest, RestoreRewindsAndSwitchesBlocks) {
  DataBlock mixed{kMixedItems, 2, 0};
  DataBlock level{kLevelItems, 6, 0};
  DATA_RESTORE(level);
  EXPECT_EQ(Text(DATA_READ_STRING()), "Level one");
  DATA_RESTORE(mixed);
  EXPECT_EQ(Text(DATA_READ_STRING()), "1.5");
  EXPECT_EQ(Text(DATA_READ_STRING()), "7x");
  DATA_RESTORE(mixed);
  EXPECT_EQ(DATA_READ_NUMBER(), 1.5);
  DATA_RESTORE(level);
  // Restoring a block that was already read sets its readIndex back to 0.
  EXPECT_EQ(level.readIndex, 0);
  EXPECT_EQ(Text(DATA_READ_STRING()), "Level one");
}

TEST_F(ConstantDataTest, ReadingPastTheEndIsErrorTwentyAtTheCurrentLine) {
  DataBlock empty{kMixedItems, 0, 0};
  DATA_RESTORE(empty);
  EXPECT_FATAL_ERROR(DATA_READ_NUMBER(), 20);
  EXPECT_FATAL_ERROR(DATA_READ_INT(), 20);

  // A block whose fields were damaged reads as exhausted, never outside its list.
  DataBlock negative{kMixedItems, -1, 0};
  DATA_RESTORE(negative);
  EXPECT_FATAL_ERROR(DATA_READ_STRING(), 20);
  DataBlock rewound{kMixedItems, 2, 0};
  DATA_RESTORE(rewound);
  // Changed after DATA_RESTORE, yet the read is expected to see it and fail rather than index the
  // list at -1.
  rewound.readIndex = -1;
  EXPECT_FATAL_ERROR(DATA_READ_STRING(), 20);
  DataBlock noList{nullptr, 3, 0};
  DATA_RESTORE(noList);
  EXPECT_FATAL_ERROR(DATA_READ_STRING(), 20);

  // The error line is the line being executed.
  DataBlock mixed{kMixedItems, 2, 0};
  DATA_RESTORE(mixed);
  DATA_READ_NUMBER();
  DATA_READ_NUMBER();
  // In the dying child, currentLine is set just before the failing read; the exit handler prints
  // errorLine, which must be 314, and the fatal path exits with code 0.
  EXPECT_EXIT(
      {
        ravelin::Errors().currentLine = 314;
        std::atexit([] { std::fprintf(stderr, "line %d.\n", ravelin::Errors().errorLine); });
        DATA_READ_NUMBER();
      },
      ::testing::ExitedWithCode(0), "line 314\\.");
}

}  // namespace
