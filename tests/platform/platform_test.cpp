#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/paths.h"
#include "platform/process.h"

namespace {

using ravelin::platform::JoinCommandLine;
using ravelin::platform::SplitCommandLine;

TEST(CommandLine, SplitsOnBlanksAndGroupsQuotedWords) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {"\"/my games/prog\" \"two words\" x", {"/my games/prog", "two words", "x"}},
      {"prog \"\"", {"prog", ""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(CommandLine, JoinedArgumentsSplitBackUnchanged) {
  std::string a0 = "/opt/my game/prog", a1 = "plain", a2 = "", a3 = "two words";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
  EXPECT_EQ(SplitCommandLine(JoinCommandLine(4, argv)),
            (std::vector<std::string>{a0, a1, a2, a3}));
}

TEST(Paths, TempDirectoryAlwaysEndsInASlash) {
  for (const char* tmp : {"/var/tmp", "/var/tmp/", ""}) {
    setenv("TMPDIR", tmp, 1);
    std::string dir = ravelin::platform::TempDirectory();
    EXPECT_EQ(dir.back(), '/') << tmp;
  }
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(ravelin::platform::TempDirectory(), "/tmp/");
  EXPECT_EQ(ravelin::platform::NativePath("Media\\sub/ground.png"), "Media/sub/ground.png");
}

}  // namespace
