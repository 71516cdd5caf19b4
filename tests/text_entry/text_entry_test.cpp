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
    EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return HasLogLine(ready); }, ravelin::testing::kStartTimeout))
        << Diagnosis();
    std::this_thread::sleep_for(300ms);  // the program reaches its loop and shows a frame
    return child;
  }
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
  Key("BackSpace BackSpace BackSpace");  // one more than the text holds
  Type("Hellp");
  Key("BackSpace");
  Type("o, World!");
  std::this_thread::sleep_for(300ms);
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
  std::this_thread::sleep_for(300ms);
  Type("ok");
  Key("Return");
  ExpectCleanEnd(*child);
  EXPECT_EQ(Printed("text"), "2[ok]") << Diagnosis();
}

TEST_F(TextEntry, TheLineIsDrawnAtItsPlaceOverThePictureTheProgramDrew) {
  auto child = LaunchProbe({"--edit", ""}, "editor open");
  ASSERT_FALSE(windowId_.empty());
  Type("WWWW");
  std::this_thread::sleep_for(500ms);  // several frames after the last key
  const std::string cell = Printed("cell");
  ASSERT_FALSE(cell.empty()) << Diagnosis();
  const int cellWidth = std::stoi(cell) / 1000, cellHeight = std::stoi(cell) % 1000;
  const ravelin::testing::Screenshot shot = ravelin::testing::TakeScreenshot(windowId_, 320, 240);
  ASSERT_EQ(shot.width, 320) << "no screenshot";
  // Four letters and the blinking cursor's cell, from (100, 120).
  const int left = 100, top = 120, right = left + 5 * cellWidth, bottom = top + cellHeight;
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
  ravelin::testing::CloseWindow(windowId_);
  ExpectCleanEnd(*child);
  EXPECT_EQ(Printed("text"), "");  // the editor never returned
}

TEST_F(TextEntry, KeyCharReportsEachPressOnceWithItsLayoutCharacter) {
  auto child = LaunchProbe({"--poll"}, "polling");
  ASSERT_FALSE(windowId_.empty());
  {
    ravelin::testing::KeysDown held("a");
    std::this_thread::sleep_for(1500ms);  // long enough for the key to repeat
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
