// A program's run: start-up, the ways out, and the one ordered stop that
// every way out goes through.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/window.h"
#include "program/subsystem_wiring.h"
#include "program/unattended_run.h"

using ravelin::Runtime;

namespace ravelin {

namespace {
// Empty when there is no private temporary folder, and so no log.
std::string LogPath() {
  const std::string folder = platform::TempDirectory();
  return folder.empty() ? folder : folder + "ErrorLog.txt";
}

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
  if (!platform::VideoStarted() && !program::HeadlessWanted()) {
    reason = "Init GFX failed: no display (set RAVELIN_HEADLESS=1 to run without one): " +
             platform::LastVideoError();
  }
  LOG_APPEND(reason.c_str());
  std::fprintf(stderr, "%s\n", reason.c_str());
  platform::ShowMessageBox("Ravelin", reason, platform::MessageKind::Error);
  APP_SHUTDOWN();
  std::exit(1);
}

// A program that leaves through exit() of its own still gets the ordered
// stop, so its settings and line files are written back.
void StopIfStillRunning() {
  if (Runtime().running) APP_SHUTDOWN();
}
}  // namespace

[[noreturn]] void RunProgram(int argc, char** argv, void (*settingsApply)(AppSettings&),
                             void (*mainRoutine)(), const FunctionNameEntry* functionTable) {
  RuntimeState& rt = Runtime();
  rt.commandLine = platform::JoinCommandLine(argc, argv).c_str();
  rt.functionTable = functionTable;
  std::atexit(StopIfStillRunning);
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
  if (const std::string log = LogPath(); !log.empty()) platform::RemoveFile(log);
  rt.running = true;
  TIMER_INIT();
  program::StartUnattendedRun();
  LOG_APPEND("Init GFX");

  if (!program::StartWindowSystem(program::HeadlessWanted())) return;
  rt.renderer = std::make_unique<OpenGLDirirari>();
  if (!rt.renderer->Init(settings.screenWidth, settings.screenHeight, 0, settings.frameRate,
                         settings.multisample != 0)) {
    return;
  }
  program::StartDrawing2D();
  program::AttachFrameFiles();
  rt.renderer->Window()->SetTitle(appName.Data());
  rt.windowTitle = appName;

  program::StartRandom(static_cast<long long>(TIMER_MS()));
  program::StartNetwork();
  program::StartSession();
  program::StartEngine3D();
  program::StartInput();
  program::StartSound();

  if (settings.fullScreen != 0) {
    rt.renderer->SetFullScreen();
  } else {
    rt.renderer->SetWindowed();
  }
  program::AttachDevices();

  program::StartFiles();
  platform::ChangeDirectory(platform::ExecutableDirectory());

  program::ClearBackground();
  ResetFrameClock();
  rt.renderer->Present();
  rt.renderer->PumpMessages(nullptr);  // the empty frame's window events, as after every frame
  rt.renderer->ResetSurface();
  program::LoadDefaultFont();

  SetPaused(false);
  ResetFrameClock();
  if (showState == 0) rt.renderer->Hide();
  program::ApplyMouseMode();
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
  program::StopUnattendedRun();
  program::StopMusic();
  program::StopSession();
  program::StopNetwork();
  platform::ChangeDirectory(platform::ExecutableDirectory());
  program::StopInput();
  program::StopSound();
  if (rt.displayLost) {
    // Destroying the context and window would wait on the dead connection.
    static_cast<void>(rt.renderer.release());
  } else {
    rt.renderer.reset();  // the context first, then its window
  }
  program::StopResolvers();
  program::StopWindowSystem();
  // Last, as the program's files were always written: after everything that
  // could still change them, and before another program may read them.
  program::StopFiles();
  rt.running = false;
}
