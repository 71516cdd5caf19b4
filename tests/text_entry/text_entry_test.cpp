// Text entry from outside: real X key events (xdotool) into a probe program's
// window, its answers read from its output and its picture from a screenshot.
#include <sstream>

#include "e2e/program_session.h"
#include "e2e/screen_reader.h"

namespace {

using namespace std::chrono_literals;
using ravelin::testing::RunCommand;

std::string Probe() { return ravelin::testing::TestBinaryDirectory() + "/text_entry_probe"; }

class TextEntry : public ravelin::testing::ProgramTest {
 protected:
  std::unique_ptr<ravelin::testing::ChildProcess> LaunchProbe(std::vector<std::string> args, const std::string& ready) {
    auto child = Launch(Probe(), "text_entry_probe", std::move(args));
    // Each ready line is logged once the probe shows a frame of the loop it
    // then stays in, but "editor open": the editor has not started there yet.
    EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return HasLogLine(ready); }, ravelin::testing::kStartTimeout))
        << Diagnosis();
    return child;
  }
  // Waits until the editor's line is on show (the text it opened on, or its
  // cursor once that blinks on) where the probe's frames before it were blue.
  void WaitForTheEditor() {
    EXPECT_TRUE(ravelin::testing::WaitUntil(
        [&] { return InkIn(Shot(), kLineLeft, kLineTop, 320, kLineTop + CellHeight()); }, 10s))
        << "the editor is not on show\n" << Diagnosis();
  }
  // Waits until the character at `index` of the editor's line is drawn (the
  // cursor, an underline, leaves the upper half of its cell empty), or the
  // probe has ended.
  bool WaitForCharacter(int index, ravelin::testing::ChildProcess& child) {
    const int left = kLineLeft + index * CellWidth();
    return ravelin::testing::WaitUntil(
        [&] {
          return !child.Running() || InkIn(Shot(), left, kLineTop, left + CellWidth(), kLineTop + CellHeight() / 2);
        },
        10s);
  }
  // Whether the screenshot holds anything but the probe's blue in [x0, x1) x [y0, y1).
  static bool InkIn(const ravelin::testing::Screenshot& shot, int x0, int y0, int x1, int y1) {
    if (shot.width == 0) return false;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (!shot.Matches(x, y, 0, 0, 255, 8)) return true;
      }
    }
    return false;
  }
  ravelin::testing::Screenshot Shot() const { return ravelin::testing::TakeScreenshot(windowId_, 320, 240); }
  // The font's cell, as the probe printed it before the editor opened.
  int CellWidth() const { return Printed("cell").empty() ? 8 : std::stoi(Printed("cell")) / 1000; }
  int CellHeight() const { return Printed("cell").empty() ? 8 : std::stoi(Printed("cell")) % 1000; }
  static constexpr int kLineLeft = 100, kLineTop = 120;  // where the probe opens the editor

  static void Type(const std::string& text) { RunCommand("timeout 20 xdotool type --delay 40 -- '" + text + "'"); }
  static void Key(const std::string& keys) { RunCommand("timeout 10 xdotool key --delay 40 " + keys); }

  // The values of the output lines starting with `tag`, in order.
  std::vector<std::string> AllPrinted(const std::string& tag) const {
    std::vector<std::string> values;
    std::istringstream lines(Output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(tag + " ", 0) == 0) values.push_back(line.substr(tag.size() + 1));
    }
    return values;
  }
  // The value of the first output line starting with `tag`, or "" when there is none.
  std::string Printed(const std::string& tag) const {
    std::vector<std::string> values = AllPrinted(tag);
    return values.empty() ? "" : values.front();
  }
};

TEST_F(TextEntry, TypingWithShiftAndBackspaceEditsTheTextUntilEnter) {
  auto child = LaunchProbe({"--edit", "ab"}, "editor open");
  ASSERT_FALSE(windowId_.empty());
  WaitForTheEditor();
  Key("BackSpace BackSpace BackSpace");  // one more than the text holds
  Type("Hellp");
  Key("BackSpace");
  Type("o, World!");
  EXPECT_TRUE(WaitForCharacter(12, *child)) << "the last character typed is not on show\n" << Diagnosis();
  EXPECT_EQ(Printed("text"), "") << "the editor ended before Enter\n" << Diagnosis();
  Key("Return");
  ExpectCleanEnd(*child);
  EXPECT_EQ(Printed("text"), "13[Hello, World!]") << Diagnosis();
}

TEST_F(TextEntry, KeysTypedBeforeTheEditorOpenedAreNotTypedIntoIt) {
  auto child = LaunchProbe({"--edit-on-enter", ""}, "waiting for Enter");
  ASSERT_FALSE(windowId_.empty());
  Type("xy");
  Key("Return");  // opens the editor, and must not end it
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return HasLogLine("editor open"); }, 10s)) << Diagnosis();
  WaitForTheEditor();
  Type("ok");
  Key("Return");
  ExpectCleanEnd(*child);
  EXPECT_EQ(Printed("text"), "2[ok]") << Diagnosis();
}

TEST_F(TextEntry, TheLineIsDrawnAtItsPlaceOverThePictureTheProgramDrew) {
  auto child = LaunchProbe({"--edit", ""}, "editor open");
  ASSERT_FALSE(windowId_.empty());
  const std::string cell = Printed("cell");
  ASSERT_FALSE(cell.empty()) << Diagnosis();
  const int cellWidth = std::stoi(cell) / 1000, cellHeight = std::stoi(cell) % 1000;
  WaitForTheEditor();
  Type("WWWW");
  ASSERT_TRUE(WaitForCharacter(3, *child)) << "the fourth letter is not on show\n" << Diagnosis();
  const ravelin::testing::Screenshot shot = Shot();
  ASSERT_EQ(shot.width, 320) << "no screenshot";
  // Four letters and the blinking cursor's cell, from (100, 120).
  const int left = kLineLeft, top = kLineTop, right = left + 5 * cellWidth, bottom = top + cellHeight;
  int textPixels = 0, strayPixels = 0, lostBackground = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inSquare = x >= 10 && x < 30 && y >= 10 && y < 30;
      const bool inLine = x >= left && x < right && y >= top && y < bottom;
      const bool blue = shot.Matches(x, y, 0, 0, 255, 8), red = shot.Matches(x, y, 255, 0, 0, 8);
      if (inSquare) {
        lostBackground += red ? 0 : 1;
      } else if (inLine) {
        textPixels += blue ? 0 : 1;
      } else {
        strayPixels += blue ? 0 : 1;
      }
    }
  }
  EXPECT_GT(textPixels, 4 * 4) << "no text at (" << left << ", " << top << ")";
  EXPECT_EQ(strayPixels, 0) << "drawing outside the line, or the picture behind it lost";
  EXPECT_EQ(lostBackground, 0) << "the red square drawn before the editor is gone";

  // The cursor after the text blinks while no key is pressed: its cell is seen both drawn and empty.
  bool seenOn = false, seenOff = false;
  ravelin::testing::WaitUntil(
      [&] {
        const ravelin::testing::Screenshot now = ravelin::testing::TakeScreenshot(windowId_, 320, 240);
        if (now.width != 320) return false;
        bool drawn = false;
        for (int y = top; y < bottom; ++y) {
          for (int x = left + 4 * cellWidth; x < right; ++x) drawn = drawn || !now.Matches(x, y, 0, 0, 255, 8);
        }
        (drawn ? seenOn : seenOff) = true;
        return seenOn && seenOff;
      },
      20s);
  EXPECT_TRUE(seenOn) << "no cursor";
  EXPECT_TRUE(seenOff) << "the cursor does not blink";
  Key("Return");
  ExpectCleanEnd(*child);
  EXPECT_EQ(Printed("text"), "4[WWWW]");
}

TEST_F(TextEntry, ClosingTheWindowEndsTheProgramFromTheEditor) {
  auto child = LaunchProbe({"--edit", "kept"}, "editor open");
  ASSERT_FALSE(windowId_.empty());
  WaitForTheEditor();
  ravelin::testing::CloseWindow(windowId_);
  ExpectCleanEnd(*child);
  EXPECT_EQ(Printed("text"), "");  // the editor never returned
}

TEST_F(TextEntry, KeyCharReportsEachPressOnceWithItsLayoutCharacter) {
  auto child = LaunchProbe({"--poll"}, "polling");
  ASSERT_FALSE(windowId_.empty());
  {
    // Held until the key has repeated: the window's key presses are heard beside the probe.
    ravelin::testing::ChildProcess::Options watch;
    watch.args = {ravelin::testing::TestBinaryDirectory() + "/xwin", "watch-repeat", windowId_};
    watch.outputFile = tempDir_ + "/watch.txt";
    ravelin::testing::ChildProcess watcher(watch);
    const auto watcherSays = [&](const std::string& line) {
      return ravelin::testing::Count(ravelin::testing::ReadLines(watch.outputFile), line) > 0;
    };
    ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return watcherSays("watching"); }, 10s)) << "no key watcher";
    ravelin::testing::KeysDown held("a");
    EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return watcherSays("repeated"); }, 10s)) << "the held key never repeated";
  }
  Type("b");
  Key("shift+a shift+1 ctrl+c");  // Shift as the layout has it; Ctrl gives the plain letter
  Type("\xc3\xa9" "c");           // an accented letter gives nothing
  Key("KP_Enter");
  ExpectCleanEnd(*child);
  EXPECT_EQ(AllPrinted("char"), (std::vector<std::string>{"97", "98", "65", "33", "99", "99", "10"})) << Diagnosis();
}

TEST_F(TextEntry, KeyToCharTranslatesKeyNumbersWithoutModifiers) {
  auto child = Start(Probe(), {"--keys"});  // it ends at once, maybe before its window could be found
  ExpectCleanEnd(*child);
  struct Case {
    const char* key;
    const char* character;
  };
  const Case cases[] = {
      {"30", "97"},  {"2", "49"},   {"21", "121"}, {"44", "122"}, {"28", "10"}, {"156", "10"}, {"14", "8"},  {"42", "0"},  {"54", "0"},
      {"29", "0"},   {"56", "0"},   {"57", "32"}, {"59", "0"},   {"1", "0"},   {"15", "0"},  {"12", "45"},
      {"83", "0"},   {"79", "0"},   {"200", "0"}, {"255", "0"},  {"256", "0"}, {"-1", "0"}, {"100000", "0"},
      // The keypad: its operators give their character; its digits, like its point, none.
      {"55", "42"},  {"74", "45"},  {"78", "43"}, {"181", "47"}, {"82", "0"},  {"71", "0"},
  };
  const std::vector<std::string> printed = AllPrinted("key");
  for (const Case& c : cases) {
    EXPECT_EQ(std::count(printed.begin(), printed.end(), std::string(c.key) + "=" + c.character), 1)
        << "key " << c.key << "\n" << Diagnosis();
  }
}

}  // namespace
