// The platform layer's machine facts read from a folder standing in for "/",
// and the formatting and language tables behind PLATFORM_INFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/platform_info.h"
#include "platform/machine_info.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using ravelin::files::kDefaultVolumeSerial;

// Each test gets its own fresh temporary folder that stands in for "/". The functions under test
// take it as their root, and TearDown deletes it with everything in it, so no case sees another
// test's files.
class FakeRoot : public ::testing::Test {
 protected:
  void SetUp() override { root_ = ravelin::testing::MakeTempDirectory("pinfo-root"); }
  void TearDown() override { fs::remove_all(root_); }
  // Parent folders are created first so a case can name a deep path such as
  // sys/class/power_supply/BAT0/capacity. The stream is a temporary, so it is flushed and closed
  // by the end of the statement, before the code under test reads the file. Binary mode writes the
  // text byte for byte.
  void Write(const std::string& relative, const std::string& text) {
    fs::path path = fs::path(root_) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string root_;
};

// The first eight hex digits are read in text order as one 32-bit value, so "0123abcd…" gives
// 0x0123ABCD. Upper and lower case both count, and eight digits with no newline are enough. Fewer
// than eight, or a non-hex character among the first eight (the space in "0123 abcdef"), is a
// failure.
TEST_F(FakeRoot, MachineIdGivesItsFirst32BitsOrNothing) {
  struct Case {
    const char* contents;  // null: no file
    bool ok;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"0123abcdef4567890123456789abcdef\n", true, 0x0123ABCDu},
      {"FFFFFFFF00000000\n", true, 0xFFFFFFFFu},
      {"deadbeef", true, 0xDEADBEEFu},
      {nullptr, false, 0},
      {"", false, 0},
      {"uninitialized\n", false, 0},  // what systemd leaves before the first boot
      {"0123abc\n", false, 0},        // too short
      {"0123 abcdef", false, 0},
  };
  for (const Case& c : cases) {
    // Each pass starts with no machine-id file; removing a file that is not there is not an error,
    // which covers the first pass and the null case.
    fs::remove(fs::path(root_) / "etc/machine-id");
    if (c.contents != nullptr) Write("etc/machine-id", c.contents);
    // A sentinel that no successful case yields, so the check below can tell whether a failed read
    // wrote anything.
    std::uint32_t value = 0x11111111u;
    EXPECT_EQ(ravelin::platform::MachineIdPrefix(value, root_), c.ok)
        << (c.contents ? c.contents : "(none)");
    // A failed read leaves the value alone.
    EXPECT_EQ(value, c.ok ? c.value : 0x11111111u) << (c.contents ? c.contents : "(none)");
  }
}

// A plain blocking open of a pipe with no writer never returns, so this test hangs rather than
// fails if the file is opened without regard to its type.
TEST_F(FakeRoot, MachineIdThatIsAPipeIsRefusedWithoutBlocking) {
  fs::create_directories(fs::path(root_) / "etc");
  ASSERT_EQ(mkfifo((root_ + "/etc/machine-id").c_str(), 0600), 0);
  std::uint32_t value = 0;
  EXPECT_FALSE(ravelin::platform::MachineIdPrefix(value, root_));
}

// 255 is the answer for no usable battery. Entries are tried in name order, not in the order
// written: BAT1 is written first in one case, yet BAT0's 64 wins. An unparsable capacity is
// skipped in favour of the next battery. Values above 100 become 100, while negative or empty
// values count as unknown.
TEST_F(FakeRoot, BatteryIsTheFirstReportingBatteryElse255) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // relative path, contents
    int percent;
  };
  const Case cases[] = {
      {"no power-supply folder", {}, 255},
      {"mains only", {{"sys/class/power_supply/AC/online", "1\n"}}, 255},
      {"one battery", {{"sys/class/power_supply/BAT0/capacity", "87\n"}}, 87},
      {"empty battery", {{"sys/class/power_supply/BAT0/capacity", "0\n"}}, 0},
      {"first by name", {{"sys/class/power_supply/BAT1/capacity", "20\n"},
                         {"sys/class/power_supply/BAT0/capacity", "64\n"}}, 64},
      {"unreadable first, second counts", {{"sys/class/power_supply/BAT0/capacity", "n/a\n"},
                                           {"sys/class/power_supply/BAT1/capacity", "33"}}, 33},
      {"over full is full", {{"sys/class/power_supply/BAT0/capacity", "104\n"}}, 100},
      {"negative is unknown", {{"sys/class/power_supply/BAT0/capacity", "-5\n"}}, 255},
      {"empty file is unknown", {{"sys/class/power_supply/BAT0/capacity", ""}}, 255},
      {"battery without capacity", {{"sys/class/power_supply/BAT0/status", "Full\n"}}, 255},
  };
  for (const Case& c : cases) {
    // Removing the whole sys tree keeps one case's batteries out of the next case.
    fs::remove_all(fs::path(root_) / "sys");
    for (const auto& [path, text] : c.files) Write(path, text);
    EXPECT_EQ(ravelin::platform::BatteryPercent(root_), c.percent) << c.name;
  }
}

// Each byte becomes two upper-case digits, in array order, with no separators, so 5 bytes give 10
// characters; a length of 0 gives the empty string.
TEST(PlatformInfoFormat, BytesBecomeUpperCaseHexInMemoryOrder) {
  const unsigned char bytes[] = {0x00, 0x0F, 0xA5, 0xFF, 0x10};
  EXPECT_EQ(ravelin::files::BytesToHex(bytes, 5), "000FA5FF10");
  EXPECT_EQ(ravelin::files::BytesToHex(bytes, 0), "");
}

// Deterministic by construction: asking twice for one serial must give the same eight digits. The
// loop covers 0, all ones and the default start value.
TEST(PlatformInfoFormat, MachineIdentifierIsEightHexDigitsStablePerSerial) {
  for (std::uint32_t serial : {kDefaultVolumeSerial, 0u, 0xFFFFFFFFu, 0x0123ABCDu}) {
    std::string id = ravelin::files::MachineIdentifier(serial);
    ASSERT_EQ(id.size(), 8u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    EXPECT_EQ(id, ravelin::files::MachineIdentifier(serial));
  }
  // Bytes go out least significant first: serials differing only in their low
  // byte differ in the first two digits, and only there.
  std::string a = ravelin::files::MachineIdentifier(0x12345600u);
  // 0x12345600 and 0x123456FF differ only in their low byte; with that byte printed first, only
  // characters 0–1 may differ.
  std::string b = ravelin::files::MachineIdentifier(0x123456FFu);
  EXPECT_NE(a.substr(0, 2), b.substr(0, 2));
  EXPECT_EQ(a.substr(2), b.substr(2));
  EXPECT_NE(ravelin::files::MachineIdentifier(1), ravelin::files::MachineIdentifier(2));
}

// The fields are year, month, day, hour, minute, second. All but the year are padded to two
// digits, and the year is printed as is, so 12345 stays five digits.
TEST(PlatformInfoFormat, DateAndTimeArePaddedToTwoDigits) {
  struct Case {
    ravelin::platform::LocalDateTime time;
    const char* text;
  };
  const Case cases[] = {
      {{2010, 3, 2, 9, 5, 0}, "2010-03-02 09:05:00"},
      {{1999, 12, 31, 23, 59, 59}, "1999-12-31 23:59:59"},
      {{12345, 1, 1, 0, 0, 0}, "12345-01-01 00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(ravelin::files::FormatDateTime(c.time), c.text);
}

// Several identifiers share one code, and 0 answers "us", which is what the LOCALE key falls back
// to for a locale that maps to 0.
TEST(PlatformInfoLanguage, LanguageIdentifiersGiveTheirCodes) {
  struct Case {
    std::uint16_t id;
    const char* code;
  };
  const Case cases[] = {
      {0x0407, "de"}, {0x0C07, "de"}, {0x0809, "us"}, {0x3409, "us"}, {0x0408, "gr"},
      {0x0418, "ro"}, {0x0401, "ar"}, {0x4001, "ar"}, {0x0436, "af"}, {0x0462, "us"},
      {0x0000, "us"}, {0x0422, "uk"}, {0x0404, "ch"}, {0x1404, "zh"}, {0x0411, "jp"},
      {0x4C0A, "es"}, {0x0C1A, "sr"}, {0x041A, "hr"}, {0x0465, "di"},
      // US English answers like every other English, not like Ukrainian.
      {0x0409, "us"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ravelin::files::LanguageCode(c.id), c.code) << std::hex << c.id;
  }
}

// The codeset after '.' and the modifier after '@' do not change the result. The territory picks a
// variant, and a missing or unlisted territory falls back to the language's main one. C, POSIX,
// empty and unknown names give 0, and the language must match whole, so "ded" does not pass for
// "de".
TEST(PlatformInfoLanguage, LocaleNamesGiveLanguageIdentifiers) {
  struct Case {
    const char* locale;
    std::uint16_t id;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", 0x0407}, {"de_AT.UTF-8", 0x0C07}, {"de_CH", 0x0807},
      {"de", 0x0407},                      // language alone: its main variant
      {"de_BE.UTF-8", 0x0407},             // unlisted territory: likewise
      {"en_US.UTF-8", 0x0409}, {"en_GB.UTF-8", 0x0809}, {"el_GR.UTF-8", 0x0408},
      {"pt_BR.UTF-8", 0x0416}, {"pt_PT@euro", 0x0816}, {"zh_TW.Big5", 0x0404},
      {"sr_RS@latin", 0x0C1A}, {"nb_NO.UTF-8", 0x0414},
      {"C", 0}, {"POSIX", 0}, {"C.UTF-8", 0}, {"", 0}, {"xx_YY", 0},
      {"ded_DE", 0},                       // no prefix matching
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ravelin::files::LanguageIdFromLocale(c.locale), c.id) << c.locale;
  }
}

}  // namespace
