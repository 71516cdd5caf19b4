// RAVELIN_FRAMES: the option text, which frames it saves and their names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx2d/frame_files.h"

namespace ravelin {
namespace {

// Options follow the folder after commas, in any order. Those not given are expected as every 1,
// from 0 and count -1, and the folder may hold spaces.
TEST(FramesOption, ParsesFolderAndOptions) {
  struct Case {
    std::string text;
    std::string folder;
    std::int64_t every, from, count;
  };
  const std::vector<Case> cases = {
      {"out", "out", 1, 0, -1},
      {"/tmp/a b", "/tmp/a b", 1, 0, -1},
      {"out,every=5", "out", 5, 0, -1},
      {"out,from=100,count=3", "out", 1, 100, 3},
      {"out,count=2,every=10,from=0", "out", 10, 0, 2},
  };
  for (const Case& c : cases) {
    FramesOptionParse parsed = ParseFramesOption(c.text);
    ASSERT_TRUE(parsed.ok) << c.text << ": " << parsed.error;
    EXPECT_EQ(parsed.option.folder, c.folder);
    EXPECT_EQ(parsed.option.every, c.every) << c.text;
    EXPECT_EQ(parsed.option.from, c.from) << c.text;
    EXPECT_EQ(parsed.option.count, c.count) << c.text;
  }
}

// Each message is matched as a substring, so the parser may add to it. A trailing space, an empty
// option after a comma and a count too large for 64 bits are all refused.
TEST(FramesOption, RefusesBadText) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", "no folder"},
      {",every=2", "no folder"},
      {"out,every=0", "'every' needs a whole number of at least 1, not '0'"},
      {"out,every=-3", "'every' needs a whole number"},
      {"out,every=", "'every' needs a whole number"},
      {"out,every", "'every' needs a whole number"},
      {"out,from=x", "'from' needs a whole number of at least 0, not 'x'"},
      {"out,count=0", "'count' needs a whole number of at least 1"},
      {"out,count=99999999999999999999", "'count' needs a whole number"},
      {"out,every=2,every=3", "'every' given twice"},
      {"out,step=2", "unknown option 'step=2'"},
      {"out,", "unknown option ''"},
      {"out,every=2 ", "'every' needs a whole number"},
  };
  for (const Case& c : cases) {
    FramesOptionParse parsed = ParseFramesOption(c.text);
    EXPECT_FALSE(parsed.ok) << c.text;
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.text << " gave: " << parsed.error;
  }
}

// With every=10, from=5 and count=3, the chosen frames start at 5, step by 10 and stop after
// three: 5, 15, 25.
TEST(FramesOption, ChoosesFramesAndNamesThem) {
  FramesOption option;
  option.every = 10;
  option.from = 5;
  option.count = 3;
  std::vector<std::int64_t> chosen;
  for (std::int64_t frame = 0; frame < 100; ++frame) {
    if (FrameWanted(option, frame)) chosen.push_back(frame);
  }
  EXPECT_EQ(chosen, (std::vector<std::int64_t>{5, 15, 25}));
  // Numbers are padded to six digits, and longer ones keep all their digits.
  EXPECT_EQ(FrameFileName(123), "frame-000123.png");
  EXPECT_EQ(FrameFileName(12345678), "frame-12345678.png");
}

}  // namespace
}  // namespace ravelin
