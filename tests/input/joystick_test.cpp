// Joysticks through SDL's virtual joystick device: a real SDL code path.
#include <SDL2/SDL.h>

#include "support/runtime_fixture.h"

namespace {

class Joysticks : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    // The virtual device has six axes, four buttons and one hat, the counts the tests below drive.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    device_ = SDL_JoystickOpen(index);
    ASSERT_NE(device_, nullptr);
    // Start runs once the device is open, so the runtime finds one joystick, as JOYSTICK_COUNT
    // checks below.
    Start();
  }
  void TearDown() override {
    // Teardown reverses SetUp's order: the runtime first, then the device and the joystick
    // subsystem.
    RuntimeTest::TearDown();
    if (device_ != nullptr) SDL_JoystickClose(device_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  SDL_Joystick* device_ = nullptr;
};

TEST_F(Joysticks, AxesScaleAndClamp) {
  struct Case {
    Sint16 raw;
    double value;
  };
  // Positive values are divided by 32767; -32768 divided the same way would be about -1.00003, so
  // the expected -1.0 shows the clamp.
  for (Case c : {Case{0, 0.0}, Case{32767, 1.0}, Case{-32768, -1.0}, Case{16384, 16384 / 32767.0}}) {
    for (int axis = 0; axis < 6; ++axis) SDL_JoystickSetVirtualAxis(device_, axis, c.raw);
    EXPECT_DOUBLE_EQ(JOYSTICK_X(0), c.value) << c.raw;
    EXPECT_DOUBLE_EQ(JOYSTICK_Y(0), c.value);
    EXPECT_DOUBLE_EQ(JOYSTICK_Z(0), c.value);
    EXPECT_DOUBLE_EQ(JOYSTICK_RX(0), c.value);
    EXPECT_DOUBLE_EQ(JOYSTICK_RY(0), c.value);
    EXPECT_DOUBLE_EQ(JOYSTICK_RZ(0), c.value);
  }
  // Index 5 has no device and reads 0.0.
  EXPECT_EQ(JOYSTICK_X(5), 0.0) << "no such joystick";
}

TEST_F(Joysticks, HatsReadTheFourDirectionsOnly) {
  struct Case {
    Uint8 hat;
    RtInt x, y;
  };
  // A diagonal such as right-up reads as centred on both hat axes, just like the centred hat.
  const Case cases[] = {{SDL_HAT_UP, 0, -1},    {SDL_HAT_RIGHT, 1, 0},   {SDL_HAT_DOWN, 0, 1},
                        {SDL_HAT_LEFT, -1, 0},  {SDL_HAT_RIGHTUP, 0, 0}, {SDL_HAT_CENTERED, 0, 0}};
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualHat(device_, 0, c.hat);
    EXPECT_EQ(JOYSTICK_HAT_X(0), c.x) << int{c.hat};
    EXPECT_EQ(JOYSTICK_HAT_Y(0), c.y) << int{c.hat};
  }
  EXPECT_EQ(JOYSTICK_HAT_Y(7), 0) << "a missing joystick's hat is centred";
}

TEST_F(Joysticks, StateGivesDirectionsAndTwoButtons) {
  SDL_JoystickSetVirtualAxis(device_, 0, 32000);
  SDL_JoystickSetVirtualAxis(device_, 1, -29999);
  SDL_JoystickSetVirtualButton(device_, 1, 1);
  RtInt x = 9, y = 9, b1 = 9, b2 = 9;
  JOYSTICK_STATE(x, y, b1, b2);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0) << "below 30000 rounds toward zero";
  EXPECT_EQ(b1, 0);
  // Virtual button 1, the second one, comes back as b2.
  EXPECT_EQ(b2, 1);
}

TEST_F(Joysticks, SelectKeepsOnlyIndicesBelowTheCount) {
  EXPECT_EQ(JOYSTICK_COUNT(), 1);
  ravelin::InputState& input = *ravelin::Runtime().input;
  for (auto [index, kept] : {std::pair{0, 0}, {1, 0}, {5, 0}, {-2, 0}}) {
    // Each round first sets the index to 3, so the expected 0 shows where the call leaves it, not
    // a value carried over from the round before.
    input.currentJoystick = 3;
    JOYSTICK_SELECT(index);
    EXPECT_EQ(input.currentJoystick, kept) << index;
  }
  JOYSTICK_RUMBLE(0, 100, 0.5, 2.0);  // a device without motors ignores it
  // Index 9 names no joystick; the test only needs the call to come back.
  JOYSTICK_RUMBLE(9, 100, 1.0, 1.0);
}

}  // namespace
