// The one process-wide state block: settings, subsystem objects, flags and
// timers, from start-up to shutdown.
#pragma once

#include <memory>

#include "ravelin.h"

namespace ravelin {

class OpenGLDirirari;
class InputState;
namespace sound {
class SoundSystem;
}

struct RuntimeState {
  AppSettings settings;
  RtString commandLine;  // the process command line, program path first
  RtString windowTitle;  // appName; the pause marker is appended to it while paused

  std::unique_ptr<OpenGLDirirari> renderer;  // owns the window and the GL context
  std::unique_ptr<InputState> input;
  std::unique_ptr<sound::SoundSystem> sound;  // sound slots and music; none before start-up

  bool running = false;
  bool paused = false;  // change through SetPaused, which tells the input object too
  bool escapeQuits = true;
  bool quitCallbackDone = false;
  bool windowHiddenByDebugger = false;
  bool displayLost = false;  // the display connection broke: shutdown leaves it alone

  // Timer source and frame times, in raw milliseconds.
  bool usePerformanceCounter = false;
  std::int64_t counterFrequency = 0;
  double startTime = 0.0;
  double frameTime = 0.0;
  double previousFrameTime = 0.0;
  // Fixed step: the clock is the frames' own, one frame interval a frame
  // shown (and whatever WAIT_MS waits), and no frame waits for its slot.
  bool fixedStep = false;
  double fixedClock = 0.0;

  const FunctionNameEntry* functionTable = nullptr;
  // "RVL_WIN32_MSG", looked up once: -1 not yet, 0 absent, 1 present.
  ProgramFunction msgCallback = nullptr;
  int msgCallbackKnown = -1;
};

RuntimeState& Runtime();

// Sets `paused`, and tells the input object, which reads no keys while paused.
void SetPaused(bool paused);

// The message callback, looked up by name the first time a frame needs it.
ProgramFunction MessageCallback();

}  // namespace ravelin
