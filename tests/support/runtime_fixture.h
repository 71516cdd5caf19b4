// Starts the runtime inside the test process, with its log in a fresh
// temporary folder, and shuts it down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>
#include <string>

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "input/input_state.h"
#include "ravelin.h"
#include "support/child_process.h"
#include "support/x_session.h"

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tempDir_ = ravelin::testing::MakeTempDirectory("frame");
    setenv("TMPDIR", tempDir_.c_str(), 1);
  }
  void TearDown() override {
    if (started_) APP_SHUTDOWN();
  }
  // Starts the runtime with a small window; skips the test without a display
  // unless the run is headless.
  void Start(int frameRate = 60, bool multisample = false, int width = 160, int height = 120) {
    if (!ravelin::testing::CanOpenWindow()) GTEST_SKIP() << "needs an X display or RAVELIN_HEADLESS=1";
    ravelin::RuntimeState& rt = ravelin::Runtime();
    rt.settings.appName = "ravelin_test";
    rt.settings.screenWidth = width;
    rt.settings.screenHeight = height;
    rt.settings.frameRate = frameRate;
    rt.settings.multisample = multisample ? 1 : 0;
    APP_STARTUP(1, rt.settings.appName);
    ASSERT_TRUE(rt.renderer && rt.renderer->initialised);
    started_ = true;
  }
  // The frame being drawn, read back: colour integer of pixel (x, y) from the top-left.
  std::vector<RtInt> ReadFrame() const {
    const ravelin::OpenGLDirirari& r = *ravelin::Runtime().renderer;
    if (r.Drawing2D() != nullptr) r.Drawing2D()->FlushDrawing();  // batched draws belong to the frame
    std::vector<unsigned char> rgba(static_cast<std::size_t>(r.screenWidth) * r.screenHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, r.screenWidth, r.screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<RtInt> frame(static_cast<std::size_t>(r.screenWidth) * r.screenHeight);
    for (int y = 0; y < r.screenHeight; ++y) {
      for (int x = 0; x < r.screenWidth; ++x) {
        const unsigned char* p = &rgba[(static_cast<std::size_t>(r.screenHeight - 1 - y) * r.screenWidth + x) * 4];
        frame[static_cast<std::size_t>(y) * r.screenWidth + x] = p[0] + p[1] * 256 + p[2] * 65536;
      }
    }
    return frame;
  }
  // Smallest rectangle holding every pixel that is not `background`: {left, top, right, bottom}, inclusive.
  std::array<int, 4> BoundingBox(RtInt background = 0) const {
    const int w = ravelin::Runtime().renderer->screenWidth;
    std::vector<RtInt> frame = ReadFrame();
    std::array<int, 4> box = {1 << 30, 1 << 30, -1, -1};
    for (std::size_t i = 0; i < frame.size(); ++i) {
      if (frame[i] == background) continue;
      int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
    return box;
  }
  RtInt PixelAt(int x, int y) const {
    return ReadFrame()[static_cast<std::size_t>(y) * ravelin::Runtime().renderer->screenWidth + x];
  }

  std::string LogPath() const { return tempDir_ + "/ErrorLog.txt"; }

  std::string tempDir_;
  bool started_ = false;
};
