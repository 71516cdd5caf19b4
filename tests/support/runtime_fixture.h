// Starts the runtime inside the test process, with its log in a fresh
// temporary folder, and shuts it down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/renderer.h"
#include "frame/runtime_state.h"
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
  // Starts the runtime with a small window; skips the test without a display.
  void Start(int frameRate = 60, bool multisample = false) {
    if (!ravelin::testing::HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ravelin::RuntimeState& rt = ravelin::Runtime();
    rt.settings.appName = "ravelin_test";
    rt.settings.screenWidth = 160;
    rt.settings.screenHeight = 120;
    rt.settings.frameRate = frameRate;
    rt.settings.multisample = multisample ? 1 : 0;
    APP_STARTUP(1, rt.settings.appName);
    ASSERT_TRUE(rt.renderer && rt.renderer->initialised);
    started_ = true;
  }
  std::string LogPath() const { return tempDir_ + "/ErrorLog.txt"; }

  std::string tempDir_;
  bool started_ = false;
};
