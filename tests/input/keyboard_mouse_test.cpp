// Keyboard and mouse state from real X input events (xdotool), in a real window.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "frame/runtime_state.h"
#include "input/input_state.h"
#include "support/runtime_fixture.h"

namespace {

using ravelin::testing::RunCommand;

class KeyboardMouse : public RuntimeTest {
 protected:
  // captureMouse is set before Start, so the runtime starts with the cursor hidden or shown as the
  // test needs.
  void StartFocused(bool captureMouse) {
    ravelin::Runtime().settings.captureMouse = captureMouse ? 1 : 0;
    // The 240-line window height is why a y of 10000 clamps to 239 in the position test.
    Start(60, false, 320, 240);
    // A failed or skipped ASSERT inside Start only leaves Start, so the fixture checks and stops
    // here too.
    if (HasFatalFailure() || IsSkipped()) return;
    ESCAPE_QUIT_SET(0);  // the tests press Escape themselves
    // Finds the window by its title, waiting up to ten seconds, so xdotool can address it by id.
    windowId_ = ravelin::testing::FindWindow("ravelin_test", std::chrono::seconds(10));
    ASSERT_FALSE(windowId_.empty());
    ravelin::testing::FocusWindow(windowId_);
    // Three frames are shown so the events from focusing the window are handled before the test's
    // first input.
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) FRAME_SHOW();
  }
  void Xdo(const std::string& args) { RunCommand("xdotool " + args); }

  std::string windowId_;
};

TEST_F(KeyboardMouse, KeysReadAsHeldWhileDown) {
  StartFocused(false);
  // Key numbers follow the classic set: 1 is Escape, 30 is A, 42 is left Shift.
  Xdo("keydown Escape");
  // Two frames give the X events time to reach the runtime before state is read.
  Frames(2);
  EXPECT_EQ(KEY_STATE(1), 1);
  Xdo("keyup Escape keydown shift+a");
  Frames(2);
  EXPECT_EQ(KEY_STATE(1), 0);
  EXPECT_EQ(KEY_STATE(42), 1) << "left Shift";
  EXPECT_EQ(KEY_STATE(30), 1) << "A";
  Xdo("keyup shift+a");
  Frames(2);
  EXPECT_EQ(KEY_STATE(30), 0);
  // Numbers outside the key table read as released.
  for (RtInt outside : {-1, 256, 100000}) EXPECT_EQ(KEY_STATE(outside), 0);
}

TEST_F(KeyboardMouse, KeysReadAsUpOnceAnotherWindowHasTheFocus) {
  StartFocused(false);
  // KeysDown holds A for its lifetime, so it is still down when the focus moves.
  ravelin::testing::KeysDown held("a");
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] {
    Frames(1);
    return KEY_STATE(30) == 1;
  }, std::chrono::seconds(10))) << "A held in the program's own window";
  auto stealer = ravelin::testing::StealFocus();
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] {
    // Messages are pumped straight through the renderer, without showing frames, until the runtime
    // reports itself paused.
    ravelin::Runtime().renderer->PumpMessages(nullptr);
    return ravelin::Runtime().paused;
  }, std::chrono::seconds(10))) << "the other window never took the focus";
  // A is still down, but what its user types now goes to the other window.
  EXPECT_EQ(KEY_STATE(30), 0) << "A";

  // SDL itself lets go of held keys when the focus leaves; a key event sent
  // straight to the inactive window is what shows the runtime minds the focus.
  Xdo("keydown --window " + windowId_ + " b");
  // SDL's own key array seeing B proves the event arrived, so the 0 below comes from the runtime,
  // not from a lost event.
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] {
    ravelin::Runtime().renderer->PumpMessages(nullptr);
    return SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_B] != 0;
  }, std::chrono::seconds(10))) << "B never reached the window";
  EXPECT_EQ(KEY_STATE(48), 0) << "B";
  Xdo("keyup --window " + windowId_ + " b");
}

TEST_F(KeyboardMouse, TypedKeysAndTextAreKeptInOrderForTextEntry) {
  StartFocused(false);
  ravelin::InputState& input = *ravelin::Runtime().input;
  ravelin::TypedInput drained;
  // Drains whatever is already queued, so only the typed text and Return are collected.
  while (input.TakeTyped(drained)) {
  }
  Xdo("type --delay 20 hi");
  Xdo("key Return");
  std::vector<ravelin::TypedInput> typed;
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] {
    Frames(1);
    for (ravelin::TypedInput entry; input.TakeTyped(entry);) typed.push_back(entry);
    // Return is key 28; its arrival marks the end of what was typed.
    return !typed.empty() && typed.back().key == 28;
  }, std::chrono::seconds(10))) << "Return never arrived";
  std::string text;
  std::vector<int> keys;
  for (const auto& entry : typed) {
    text += entry.text;
    // Entries with key 0 carry only text, so they are left out of the key list.
    if (entry.key != 0) keys.push_back(entry.key);
  }
  EXPECT_EQ(text, "hi");
  EXPECT_EQ(keys, (std::vector<int>{35, 23, 28})) << "H, I, Return as classic key numbers";
}

TEST(TypedQueue, KeepsOnlyTheNewestEntries) {
  ravelin::InputState input;
  const int total = static_cast<int>(ravelin::InputState::kTypedQueueLimit) + 10;
  // Keys 1 to limit + 10 are queued; keeping only the newest limit entries drops keys 1 to 10, so
  // 11 comes first.
  for (int key = 1; key <= total; ++key) input.QueueTyped({key, {}});
  ravelin::TypedInput entry;
  ASSERT_TRUE(input.TakeTyped(entry));
  EXPECT_EQ(entry.key, 11) << "the oldest ten were dropped";
}

TEST_F(KeyboardMouse, HiddenCursorMotionIsTakenOncePerFrame) {
  StartFocused(true);
  Xdo("mousemove_relative -- 10 0");
  // With the cursor hidden, the 10-pixel move is read as relative motion on axis 0.
  Frames(1);
  // Every query of the frame sees the same motion.
  for (int query = 0; query < 3; ++query) {
    EXPECT_EQ(MOUSE_AXIS(0), 10) << "query " << query;
    EXPECT_EQ(MOUSE_AXIS(1), 0);
  }
  Frames(1);
  EXPECT_EQ(MOUSE_AXIS(0), 0) << "no motion in the next frame";
  // Axis 9 is not a mouse axis and reads 0.
  EXPECT_EQ(MOUSE_AXIS(9), 0);
}

TEST_F(KeyboardMouse, ShownCursorGivesAbsolutePositionsClampedToTheWindow) {
  StartFocused(false);
  Xdo("mousemove --window " + windowId_ + " 30 40");
  Frames(1);
  RtInt x = -1, y = -1, b1 = -1, b2 = -1;
  MOUSE_STATE(x, y, b1, b2);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(b1, 0);
  // Both coordinates lie outside the 320 by 240 window: -5 clamps to 0 and 10000 to the last row,
  // 239.
  MOUSE_SET_POSITION(-5, 10000);
  MOUSE_STATE(x, y, b1, b2);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 239);
  EXPECT_EQ(ravelin::Runtime().input->mouseY, 239) << "the clamped position is kept";
}

TEST_F(KeyboardMouse, ButtonsAreReadOnEveryPoll) {
  StartFocused(false);
  Xdo("mousemove --window " + windowId_ + " 50 50 mousedown 1");
  Frames(1);
  RtNumber x = 0, y = 0, b1 = 0, b2 = 0;
  MOUSE_STATE(x, y, b1, b2);
  EXPECT_EQ(b1, 1.0);
  // Axis 3 is the left button's state.
  EXPECT_EQ(MOUSE_AXIS(3), 1);
  Xdo("mouseup 1 mousedown 3");
  Frames(1);
  EXPECT_EQ(MOUSE_AXIS(3), 0);
  EXPECT_EQ(MOUSE_AXIS(4), 1) << "button 2 is the right button";
  // Releases button 3 so it is not left held for later tests.
  Xdo("mouseup 3");
}

}  // namespace
