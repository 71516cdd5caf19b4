// Process entry, start-up and the two ways out.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "lifetimes/subsystem_lifetimes.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/window.h"

using ravelin::Runtime;

namespace ravelin {

namespace {
std::string LogPath() { return platform::TempDirectory() + "ErrorLog.txt"; }

void ResetFrameClock() {
  RuntimeState& rt = Runtime();
  double now = TIMER_RAW_MS();
  rt.frameTime = now;
  rt.previousFrameTime = now;
  rt.startTime = now;
}

void WriteEndRecord() {
  const ErrorState& e = Errors();
  LOG_APPEND("-End On Line");
  for (int value : {e.errorCode, e.errorLine - 1, e.currentLine, e.sourceLine}) {
    LOG_APPEND(IntToText(value));
  }
}

// The window could not be made: nothing of the program can run, so say why
// and leave with a failure code instead of calling a main routine with no window.
[[noreturn]] void FailStartup() {
  std::string reason = "Init GFX failed: " + platform::LastVideoError();
  LOG_APPEND(reason.c_str());
  std::fprintf(stderr, "%s\n", reason.c_str());
  platform::ShowMessageBox("Ravelin", reason, platform::MessageKind::Error);
  APP_SHUTDOWN();
  std::exit(1);
}
}  // namespace

[[noreturn]] void RunProgram(int argc, char** argv, void (*settingsApply)(AppSettings&),
                             void (*mainRoutine)(), const FunctionNameEntry* functionTable) {
  RuntimeState& rt = Runtime();
  rt.commandLine = platform::JoinCommandLine(argc, argv).c_str();
  rt.functionTable = functionTable;
  settingsApply(rt.settings);
  APP_STARTUP(1, rt.settings.appName);
  if (!rt.renderer || !rt.renderer->initialised) FailStartup();
  ErrorState& errors = Errors();
  errors.errorCode = 0;
  errors.errorLine = 0;
  errors.currentLine = 0;
  mainRoutine();
  APP_END();
}

}  // namespace ravelin

void APP_STARTUP(int showState, const RtString& appName) {
  using namespace ravelin;
  RuntimeState& rt = Runtime();
  const AppSettings& settings = rt.settings;
  platform::RemoveFile(LogPath());
  rt.running = true;
  TIMER_INIT();
  LOG_APPEND("Init GFX");

  if (!lifetimes::StartWindowSystem()) return;
  rt.renderer = std::make_unique<OpenGLDirirari>();
  if (!rt.renderer->Init(settings.screenWidth, settings.screenHeight, 0, settings.frameRate,
                         settings.multisample != 0)) {
    return;
  }
  lifetimes::StartDrawing2D();
  rt.renderer->window()->SetTitle(appName.Data());
  rt.windowTitle = appName;

  lifetimes::StartRandom(static_cast<long long>(TIMER_MS()));
  lifetimes::StartNetwork();
  lifetimes::StartSession();
  lifetimes::StartEngine3D();
  lifetimes::StartInput();
  lifetimes::StartSound();

  if (settings.fullScreen != 0) {
    rt.renderer->SetFullScreen();
  } else {
    rt.renderer->SetWindowed();
  }
  lifetimes::AttachDevices();

  lifetimes::StartFiles();
  platform::ChangeDirectory(platform::ExecutableDirectory());

  lifetimes::ClearBackground();
  ResetFrameClock();
  rt.renderer->Present();
  rt.renderer->PumpMessages(nullptr);  // the empty frame's window events, as after every frame
  rt.renderer->ResetSurface();
  lifetimes::LoadDefaultFont();

  SetPaused(false);
  ResetFrameClock();
  if (showState == 0) rt.renderer->Hide();
  lifetimes::ApplyMouseMode();
  LOG_APPEND("Init Finalized");
}

void APP_END() {
  using namespace ravelin;
  RuntimeState& rt = Runtime();
  if (rt.settings.debugMode != 0) WriteEndRecord();
  if (!rt.quitCallbackDone) {
    // Set first: the callback may itself end the program.
    rt.quitCallbackDone = true;
    CALL_BY_NAME("RVL_ON_QUIT");
  }
  APP_SHUTDOWN();
  std::exit(0);
}

void APP_END_AND_RUN(const RtString& command) {
  CALL_BY_NAME("RVL_ON_QUIT");
  APP_SHUTDOWN();
  ravelin::platform::StartProcess(command.Data());
  std::exit(0);
}

void APP_SHUTDOWN() {
  using namespace ravelin;
  RuntimeState& rt = Runtime();
  LOG_APPEND("Shut down RVL");
  lifetimes::StopMusic();
  lifetimes::StopWorkerThreads();
  lifetimes::StopSession();
  lifetimes::StopNetwork();
  platform::ChangeDirectory(platform::ExecutableDirectory());
  lifetimes::StopInput();
  lifetimes::StopSound();
  if (rt.displayLost) {
    // Destroying the context and window would wait on the dead connection.
    static_cast<void>(rt.renderer.release());
  } else {
    rt.renderer.reset();  // the context first, then its window
  }
  lifetimes::StopResolvers();
  lifetimes::StopWindowSystem();
  // Last, as the program's files were always written: after everything that
  // could still change them, and before another program may read them.
  lifetimes::StopFiles();
  rt.running = false;
}
