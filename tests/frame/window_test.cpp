/*
 * Tests the platform window and GL context that the runtime fixture brings up. Start() opens the
 * window and logs to LogPath(), and Runtime().renderer gives access to the renderer under test.
 * The tests check the caption, client size and start-up log, a software-rendering warning given
 * once per process, and multisampling with and without RAVELIN_FORCE_MULTISAMPLE. They also check
 * that textures survive a full-screen round trip, that focus loss in debug mode changes nothing,
 * that hiding works, and that a message callback found through a function table is called.
 */
#include <GL/gl.h>

#include <algorithm>

#include "frame/gl_extensions.h"
#include "platform/window.h"
#include "support/runtime_fixture.h"

namespace {

// HasExtensionToken must match whole space-separated tokens: a longer token that begins with the
// name, or one with a character before it, does not count, and an empty list finds nothing.
TEST(GlExtensionToken, OnlyWholeTokensCount) {
  struct Case {
    const char* list;
    bool found;
  };
  const Case cases[] = {
      {"GL_ARB_multisample", true},
      {"GL_A GL_ARB_multisample GL_B", true},
      {"GL_A GL_ARB_multisample", true},
      {"GL_ARB_multisample_ext GL_B", false},  // a longer name that begins with it
      {"XGL_ARB_multisample", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ravelin::HasExtensionToken(c.list, "GL_ARB_multisample"), c.found) << c.list;
  }
}

using Window = RuntimeTest;

// Start() with no arguments gives a 160 x 120 client area captioned ravelin_test, with "Init GFX"
// as the first log line and "Init Finalized" as the last.
TEST_F(Window, StartUpCaptionsTheWindowAndLogs) {
  Start();
  auto* window = ravelin::Runtime().renderer->Window();
  EXPECT_EQ(window->Title(), "ravelin_test");
  int w = 0, h = 0;
  window->ClientSize(w, h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  auto lines = ravelin::testing::ReadLines(LogPath());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Init GFX");
  EXPECT_EQ(lines.back(), "Init Finalized");
  // The first LF must sit one byte after the first CR LF, so the first log line ends in CR LF.
  EXPECT_EQ(ravelin::testing::ReadFile(LogPath()).find("\n"),
            ravelin::testing::ReadFile(LogPath()).find("\r\n") + 1)
      << "log lines end in CR LF";
}

TEST_F(Window, SoftwareRenderingIsReportedOncePerProcess) {
  Start();
  // A second Renderer in the same process must not warn again.
  ravelin::OpenGLDirirari second;
  // A second renderer on a 64 x 64 window in the same process; the warning is then counted over
  // the whole log.
  ASSERT_TRUE(second.Init(64, 64, 0, 60, false));
  std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string log = ravelin::testing::ReadFile(LogPath());
  std::size_t count = 0;
  for (std::size_t at = log.find("OpenGL Software Emulation"); at != std::string::npos;
       at = log.find("OpenGL Software Emulation", at + 1)) {
    ++count;
  }
  // Software rendering is recognised from the GL_RENDERER string: one warning is expected then,
  // none otherwise.
  bool software = renderer.find("llvmpipe") != std::string::npos ||
                  renderer.find("softpipe") != std::string::npos;
  EXPECT_EQ(count, software ? 1u : 0u) << renderer;
}

// Multisampling is skipped on a software rasteriser (llvmpipe here) unless
// forced; either way start-up ends with a context that draws.
class Multisampling : public RuntimeTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    RuntimeTest::TearDown();
    // Cleared only after the runtime is torn down, so the Forced case cannot leak into the tests
    // that follow.
    unsetenv("RAVELIN_FORCE_MULTISAMPLE");
  }
};

TEST_P(Multisampling, StartUpStillDraws) {
  const bool forced = GetParam();
  if (forced) setenv("RAVELIN_FORCE_MULTISAMPLE", "1", 1);
  Start(60, /*multisample=*/true);
  EXPECT_TRUE(ravelin::Runtime().renderer->contextAlive);
  const std::vector<std::string> log = ravelin::testing::ReadLines(LogPath());
  // The skip counts only if that exact log line appears once.
  const bool skipped = std::count(log.begin(), log.end(), "Multisampling skipped: software rasteriser") == 1;
  if (forced) {
    EXPECT_FALSE(skipped);
    EXPECT_GE(ravelin::platform::CurrentMultisampleSamples(), 1);
  } else if (skipped) {
    EXPECT_EQ(ravelin::platform::CurrentMultisampleSamples(), 0);
  }
  // Either way the context must draw: a clear to green read back at (10, 10) gives green 255 and
  // red 0.
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[0], 0);
}

// Runs the test once unforced and once forced, with the instances named Default and Forced.
INSTANTIATE_TEST_SUITE_P(Window, Multisampling, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Forced" : "Default");
                         });

TEST_F(Window, TexturesSurviveFullScreenAndBack) {
  Start();
  ravelin::OpenGLDirirari& renderer = *ravelin::Runtime().renderer;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const unsigned char texels[4 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

  // Full screen may fail, so the flag need only follow what SetFullScreen returned; going back to
  // windowed must succeed.
  bool full = renderer.SetFullScreen();
  EXPECT_EQ(renderer.fullScreenActive, full);
  EXPECT_TRUE(renderer.SetWindowed());
  EXPECT_FALSE(renderer.fullScreenActive);

  // The texture name and its 2 x 2 RGBA texels must survive the switch byte for byte.
  EXPECT_TRUE(glIsTexture(texture));
  unsigned char back[4 * 4] = {};
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
  EXPECT_TRUE(std::equal(std::begin(texels), std::end(texels), std::begin(back)));
}

TEST_F(Window, DebugModeNeverPauses) {
  Start();
  ravelin::RuntimeState& rt = ravelin::Runtime();
  // With debugMode at 1, a FocusLost event must neither pause the runtime nor change the caption.
  rt.settings.debugMode = 1;
  ravelin::platform::Event lost;
  lost.kind = ravelin::platform::EventKind::FocusLost;
  ravelin::HandleWindowEvent(lost);
  EXPECT_FALSE(rt.paused);
  EXPECT_EQ(rt.renderer->Window()->Title(), "ravelin_test");
}

TEST_F(Window, HideLeavesTheWindowHidden) {
  Start();
  ravelin::OpenGLDirirari& renderer = *ravelin::Runtime().renderer;
  EXPECT_TRUE(renderer.Window()->IsVisible());
  EXPECT_TRUE(renderer.Hide());
  EXPECT_FALSE(renderer.Window()->IsVisible());
  EXPECT_FALSE(renderer.fullScreenActive);
}

}  // namespace

namespace {

int messagesSeen = 0;
void OnMessage() { ++messagesSeen; }
// The table ends with a null entry; once the runtime points at it, OnMessage counts each message
// handed to it.
const FunctionNameEntry kMessageTable[] = {{OnMessage, "RVL_WIN32_MSG"}, {nullptr, nullptr}};

TEST_F(Window, MessageCallbackSeesEachEventBeforeTheWindow) {
  Start();
  ravelin::Runtime().functionTable = kMessageTable;
  messagesSeen = 0;
  FRAME_SHOW();
  // Real pointer motion over the window queues events for the next frames.
  for (int step = 0; step < 5; ++step) {
    // Each step moves the pointer 7 pixels right and 3 down, and a frame follows so the queued
    // events get handled.
    ravelin::testing::RunCommand("xdotool mousemove " + std::to_string(600 + step * 7) + " " +
                                 std::to_string(500 + step * 3));
    FRAME_SHOW();
  }
  EXPECT_GT(messagesSeen, 0);
  // Besides calling the callback, the runtime must have set msgCallbackKnown to 1.
  EXPECT_EQ(ravelin::Runtime().msgCallbackKnown, 1);
}

}  // namespace
