// PLATFORM_INFO answered by key, with the environment-dependent keys driven
// through the environment: locale variables, HOME and its user-dirs file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "files/platform_info.h"
#include "platform/machine_info.h"
#include "ravelin.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// The key is a fresh RtString, because PLATFORM_INFO upper-cases its argument in place; the answer
// is copied out before that temporary goes away.
std::string Ask(const char* key) {
  RtString k(key);
  return PLATFORM_INFO(k).Data();
}

// Sets environment variables for one test and restores them afterwards.
class PlatformInfoEnv : public ::testing::Test {
 protected:
  // Variables are restored to what they held before the test's first Set, whether set or unset.
  // The temporary home is deleted, and build info is cleared so later tests see a program that
  // registered nothing.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    if (!home_.empty()) fs::remove_all(home_);
    ravelin::SetBuildInfo(nullptr, nullptr);
  }
  // Only the first Set of a name records the old value, so after several Sets in one test TearDown
  // still restores the value from before the test. A null value unsets the variable.
  void Set(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }
  // A fresh HOME with no configuration in it.
  std::string MakeHome() {
    // XDG_CONFIG_HOME is unset, so the user-dirs file is looked for under $HOME/.config.
    if (home_.empty()) home_ = ravelin::testing::MakeTempDirectory("pinfo-home");
    Set("HOME", home_.c_str());
    Set("XDG_CONFIG_HOME", nullptr);
    return home_;
  }
  std::map<std::string, std::optional<std::string>> saved_;
  std::string home_;
};

// keyAfter shows the in-place folding: ASCII letters are upper-cased even when the key is unknown.
// The empty key answers the platform name. Matching is exact after folding, so padding or extra
// letters give NO_DATA.
TEST(PlatformInfo, FixedKeysAndCaseFolding) {
  struct Case {
    const char* key;
    const char* answer;
    const char* keyAfter;  // the caller's variable once answered
  };
  const Case cases[] = {
      {"", "LINUX", ""},
      {"DEVICE", "DESKTOP", "DEVICE"},
      {"device", "DESKTOP", "DEVICE"},
      {"DeViCe", "DESKTOP", "DEVICE"},
      {"DESKTOP", "NO_DATA", "DESKTOP"},
      {"nonsense", "NO_DATA", "NONSENSE"},
      {" DEVICE", "NO_DATA", " DEVICE"},     // exact comparison: no trimming
      {"DEVICES", "NO_DATA", "DEVICES"},     // and no prefix matching
      {"t\xe9me", "NO_DATA", "T\xe9ME"},     // only ASCII letters change case
  };
  for (const Case& c : cases) {
    RtString key(c.key);
    EXPECT_STREQ(PLATFORM_INFO(key).Data(), c.answer) << c.key;
    EXPECT_STREQ(key.Data(), c.keyAfter) << c.key;
  }
}

TEST(PlatformInfo, TextAfterAnEmbeddedNulDoesNotPassForAKey) {
  RtString key("DEVICE");
  key += RtString("x");
  // The length stays 7, so the NUL is inside the key. A comparison that stopped at the first NUL
  // would see "DEVICE" and answer DESKTOP.
  key.WritableBuffer(key.Length())[6] = '\0';  // "DEVICE\0x", 7 bytes
  ASSERT_EQ(key.Length(), 7u);
  EXPECT_STREQ(PLATFORM_INFO(key).Data(), "NO_DATA");
}

TEST(PlatformInfo, TimeIsTheLocalTimeAndLowerCaseKeyIsUpperCasedInPlace) {
  // The answer is only checked when the clock read the same second before and after the call.
  // Otherwise the answer may belong to either second, and the test tries again, up to three times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    RtString key("time");
    std::string answer = PLATFORM_INFO(key).Data();
    std::time_t after = std::time(nullptr);
    EXPECT_STREQ(key.Data(), "TIME");
    if (before != after) continue;  // a second boundary passed; ask again
    std::tm parts{};
    localtime_r(&before, &parts);
    char expected[64];
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &parts);
    EXPECT_EQ(answer, expected);
    return;
  }
  FAIL() << "the clock kept changing second";
}

TEST(PlatformInfo, IdComesFromTheMachineIdOrTheStartValue) {
  // When the machine-id read fails, serial keeps the default start value, so the expected
  // identifier is right either way. Asking twice checks that the answer is stable.
  std::uint32_t serial = ravelin::files::kDefaultVolumeSerial;
  ravelin::platform::MachineIdPrefix(serial);
  EXPECT_EQ(Ask("id"), ravelin::files::MachineIdentifier(serial));
  EXPECT_EQ(Ask("ID"), Ask("ID"));
}

TEST(PlatformInfo, BatteryIsTheSystemsPercentAsANumber) {
  // 255 is the unknown value, and the answer is that number in decimal, not a word.
  int percent = ravelin::platform::BatteryPercent();
  EXPECT_EQ(Ask("BATTERY"), std::to_string(percent));
  EXPECT_TRUE((percent >= 0 && percent <= 100) || percent == 255) << percent;
}

// The runtime is handed these functions themselves and calls them when COMPILED or HOSTID is
// asked.
RtString Stamp() { return RtString("Mar  2 2010-09:05:00"); }
RtString Project() { return RtString("0badf00d"); }

TEST_F(PlatformInfoEnv, BuildStampAndProjectIdComeFromTheProgram) {
  // A null function gives an empty answer for its key only. Registering just the stamp leaves
  // HOSTID empty, and the key's case does not matter.
  ravelin::SetBuildInfo(nullptr, nullptr);
  EXPECT_EQ(Ask("COMPILED"), "") << "a program that registers nothing";
  EXPECT_EQ(Ask("HOSTID"), "");
  ravelin::SetBuildInfo(Stamp, Project);
  EXPECT_EQ(Ask("compiled"), "Mar  2 2010-09:05:00");
  EXPECT_EQ(Ask("HostId"), "0badf00d");
  ravelin::SetBuildInfo(Stamp, nullptr);
  EXPECT_EQ(Ask("COMPILED"), "Mar  2 2010-09:05:00");
  EXPECT_EQ(Ask("HOSTID"), "");
}

TEST_F(PlatformInfoEnv, LocaleFollowsTheLocaleVariablesInTheirOrder) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* answer;
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, nullptr, "en_GB.UTF-8", "us"},
      {nullptr, nullptr, "en_US.UTF-8", "us"},
      {nullptr, nullptr, "el_GR.UTF-8", "gr"},
      {nullptr, nullptr, "ro_RO.UTF-8", "ro"},
      {nullptr, nullptr, "ar_SA.UTF-8", "ar"},
      {nullptr, nullptr, "af_ZA.UTF-8", "af"},
      {nullptr, nullptr, "uk_UA.UTF-8", "uk"},
      {nullptr, nullptr, "ja_JP.UTF-8", "jp"},
      {nullptr, nullptr, "C.UTF-8", "us"},
      {nullptr, nullptr, nullptr, "us"},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},  // LC_MESSAGES before LANG
      {"it_IT.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "it"},  // LC_ALL before both
      {"", "", "pl_PL.UTF-8", "pl"},  // empty variables are skipped
  };
  // All three variables are set on every pass, so nothing carries over from the previous case. The
  // first non-empty one among LC_ALL, LC_MESSAGES and LANG decides. With none set, or with
  // C.UTF-8, the answer is "us".
  for (const Case& c : cases) {
    Set("LC_ALL", c.lcAll);
    Set("LC_MESSAGES", c.lcMessages);
    Set("LANG", c.lang);
    EXPECT_EQ(Ask("locale"), c.answer) << (c.lang ? c.lang : "(no LANG)");
  }
}

// Only a quoted value starting with "/" or with "$HOME/" is taken, and backslash escapes a quote
// or a dollar sign. Any other entry falls back to $HOME/Documents, as does a missing file. When
// the key appears more than once, the last line counts.
TEST_F(PlatformInfoEnv, DocumentsFromTheUserDirsFileElseHomeDocuments) {
  const std::string home = MakeHome();
  struct Case {
    const char* name;
    const char* userDirs;  // null: no file
    std::string answer;
  };
  const Case cases[] = {
      {"no file", nullptr, home + "/Documents"},
      {"home relative", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home + "/Dokumente"},
      {"absolute, among others",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "  XDG_DOCUMENTS_DIR=\"/srv/papers\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       "/srv/papers"},
      {"escaped characters", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\$x\"\n",
       home + "/My \"Docs\" $x"},
      {"last one wins", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n",
       home + "/b"},
      {"relative path is invalid", "XDG_DOCUMENTS_DIR=\"Documents2\"\n", home + "/Documents"},
      {"unquoted is invalid", "XDG_DOCUMENTS_DIR=$HOME/x\n", home + "/Documents"},
      {"unterminated is invalid", "XDG_DOCUMENTS_DIR=\"$HOME/x\n", home + "/Documents"},
      {"$HOMEx is not $HOME", "XDG_DOCUMENTS_DIR=\"$HOMEx/y\"\n", home + "/Documents"},
      {"commented out", "#XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", home + "/Documents"},
  };
  const fs::path file = fs::path(home) / ".config/user-dirs.dirs";
  fs::create_directories(file.parent_path());
  for (const Case& c : cases) {
    // Each case starts from no file; the default-mode stream then writes the whole file afresh.
    fs::remove(file);
    if (c.userDirs) std::ofstream(file, std::ios::binary) << c.userDirs;
    EXPECT_EQ(Ask("documents"), c.answer) << c.name;
  }
}

TEST_F(PlatformInfoEnv, DocumentsHonoursXdgConfigHomeAndNeedsAHome) {
  const std::string home = MakeHome();
  const fs::path config = fs::path(home) / "elsewhere";
  fs::create_directories(config);
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  Set("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(Ask("DOCUMENTS"), home + "/Papers");
  // A relative XDG_CONFIG_HOME is treated as unset, so $HOME/.config is read; this home has none,
  // which gives the Documents fallback.
  Set("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(Ask("DOCUMENTS"), home + "/Documents");

  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n";
  Set("XDG_CONFIG_HOME", config.c_str());
  // Without HOME, an absolute entry still answers, but a $HOME entry and the fallback both need a
  // home and give NO_DATA. An empty HOME counts the same as none.
  Set("HOME", nullptr);
  EXPECT_EQ(Ask("DOCUMENTS"), "/srv/papers") << "an absolute entry needs no home";
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(Ask("DOCUMENTS"), "NO_DATA");
  Set("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(Ask("DOCUMENTS"), "NO_DATA");
  Set("HOME", "");
  EXPECT_EQ(Ask("DOCUMENTS"), "NO_DATA");
}

// Outside a runtime with a GL context, any GLEXT: key answers "0". The whole key, entry-point name
// included, is still upper-cased in the caller's variable.
TEST(PlatformInfo, GlEntryPointsAreUnknownWithoutTheRuntimesContext) {
  RtString key("GLEXT:glGenFramebuffersEXT");
  EXPECT_STREQ(PLATFORM_INFO(key).Data(), "0");
  EXPECT_STREQ(key.Data(), "GLEXT:GLGENFRAMEBUFFERSEXT");
}

}  // namespace
