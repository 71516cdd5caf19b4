// A Ravelin program for the end-to-end lifecycle tests. It logs what the tests
// need to see and changes its behaviour by command-line switches:
//   --no-escape    ESCAPE_QUIT_SET 0
//   --quit-ends    its RVL_ON_QUIT logs a line and calls APP_END again
//   --fps N        frame rate
//   --end-and-run F  ends at once through APP_END_AND_RUN, which touches file F
//   --files D      changes D/probe.ini and D/probe.txt at start (written back at the end)
//   --fail-after N   after N frames, a failed assertion: a fatal runtime error
//   --exit-after N   after N frames, exit(3) of its own, past APP_END
//   --fetch PORT FILE  after the first frame, HTTP_GET_FILE from 127.0.0.1:PORT into FILE
//   --run-blocking C after 3 frames, PROCESS_RUN of command line C, waiting for it
//   --declare M      after 3 frames, DECLARE of a function in module M
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ravelin.h"

namespace {
bool noEscape = false;
bool quitEnds = false;
int fps = 60;
std::string endAndRunFile;
std::string filesFolder;
long failAfter = -1;
long exitAfter = -1;
int fetchPort = 0;
std::string fetchTarget;
std::string blockingCommand;
std::string declaredModule;

// What the blocking switches do after a few frames, each logging that it returned.
void RunTheBlockingCommands() {
  if (!blockingCommand.empty()) {
    RtNumber exitCode = 0;
    const RtNumber started = PROCESS_RUN(blockingCommand.c_str(), 1, 1, exitCode);
    LOG_APPEND(RtString("PROCESS_RUN returned ") + started);
  }
  if (!declaredModule.empty()) {
    RtLibraryFunction function;
    DECLARE(declaredModule.c_str(), "f", function);
    LOG_APPEND(RtString("DECLARE returned ") + (function.Found() ? "found" : "not found"));
  }
}

void OnQuit() {
  LOG_APPEND("RVL_ON_QUIT called");
  if (quitEnds) APP_END();
}

const FunctionNameEntry kTable[] = {{OnQuit, "RVL_ON_QUIT"}, {nullptr, nullptr}};

void Settings(AppSettings& settings) {
  settings.appName = "lifecycle_probe";
  settings.screenWidth = 320;
  settings.screenHeight = 240;
  settings.frameRate = fps;
}

void Main() {
  RtNumber startMs = TIMER_MS();
  char cwd[4096] = {};
  if (getcwd(cwd, sizeof cwd) == nullptr) cwd[0] = '\0';
  LOG_APPEND(RtString("timer at start ") + startMs);
  LOG_APPEND(RtString("cwd ") + cwd);
  LOG_APPEND(RtString("error code at start ") + ravelin::Errors().errorCode);
  if (noEscape) ESCAPE_QUIT_SET(0);
  if (!filesFolder.empty()) {
    INI_OPEN(RtString(filesFolder.c_str()) + "/probe.ini");
    INI_PUT("probe", "state", "written back");
    LINEFILE_PUT(RtString(filesFolder.c_str()) + "/probe.txt", 0, RtString("written back"));
  }
  if (!endAndRunFile.empty()) APP_END_AND_RUN(RtString("/usr/bin/touch \"") + endAndRunFile.c_str() + "\"");
  for (long frame = 0;; ++frame) {
    std::printf("frame %ld\n", frame);
    std::fflush(stdout);
    if (frame == failAfter) ASSERTION_CHECK(1);
    if (frame == exitAfter) std::exit(3);
    if (frame == 1 && fetchPort > 0) {
      std::printf("fetching\n");
      std::fflush(stdout);
      LOG_APPEND(RtString("fetched ") + HTTP_GET_FILE("127.0.0.1", "/", fetchPort, fetchTarget.c_str()));
    }
    if (frame == 3) RunTheBlockingCommands();
    FRAME_SHOW();
  }
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-escape") == 0) noEscape = true;
    if (std::strcmp(argv[i], "--quit-ends") == 0) quitEnds = true;
    if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc) fps = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--end-and-run") == 0 && i + 1 < argc) endAndRunFile = argv[++i];
    if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc) filesFolder = argv[++i];
    if (std::strcmp(argv[i], "--fail-after") == 0 && i + 1 < argc) failAfter = std::atol(argv[++i]);
    if (std::strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) exitAfter = std::atol(argv[++i]);
    if (std::strcmp(argv[i], "--fetch") == 0 && i + 2 < argc) {
      fetchPort = std::atoi(argv[++i]);
      fetchTarget = argv[++i];
    }
    if (std::strcmp(argv[i], "--run-blocking") == 0 && i + 1 < argc) blockingCommand = argv[++i];
    if (std::strcmp(argv[i], "--declare") == 0 && i + 1 < argc) declaredModule = argv[++i];
  }
  ravelin::RunProgram(argc, argv, Settings, Main, kTable);
}
