#include "program/unattended_run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "gfx2d/frame_files.h"
#include "gfx2d/gfx2d_access.h"
#include "input/input_script.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/input_stand_in.h"

namespace ravelin::program {

namespace {
// At most one of player and recorder is set: a replay wins, and the record request is then
// ignored.
std::unique_ptr<InputPlayer> player;
// Kept only so the paused-replay message can name the script.
std::string replayPath;
std::unique_ptr<InputRecorder> recorder;

// The frame clock given to the player and the recorder; it reads 0 until the Renderer exists.
std::int64_t FramesShown() {
  const RuntimeState& rt = Runtime();
  return rt.renderer ? rt.renderer->framesShown : 0;
}

// Flushed, because an exit often follows right after.
void Say(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  LOG_APPEND(text.c_str());
}

// A set variable with an empty value asks for nothing.
std::optional<std::string> Named(const char* variable) {
  std::optional<std::string> value = platform::EnvironmentValue(variable);
  // So RAVELIN_RECORD= behaves exactly as if the variable were unset.
  if (value && value->empty()) return std::nullopt;
  return value;
}

// Goes through the ordered stop, so settings and line files are still written before the failure
// code.
[[noreturn]] void EndForBadReplay(const std::string& reason) {
  Say("RAVELIN_REPLAY: " + reason);
  APP_SHUTDOWN();
  std::exit(1);
}
}  // namespace

bool HeadlessWanted() {
  return Runtime().settings.headless != 0 || platform::EnvironmentSwitchOn("RAVELIN_HEADLESS");
}

void StartUnattendedRun() {
  RuntimeState& rt = Runtime();
  rt.fixedStep = platform::EnvironmentSwitchOn("RAVELIN_FIXED_STEP");
  rt.fixedClock = 0.0;
  const std::optional<std::string> replay = Named("RAVELIN_REPLAY");
  const std::optional<std::string> record = Named("RAVELIN_RECORD");
  if (replay) {
    ParsedScript script = LoadInputScript(*replay);
    if (!script.ok) EndForBadReplay(script.error);
    replayPath = *replay;
    player = std::make_unique<InputPlayer>(std::move(script.entries), FramesShown);
    platform::SetInputStandIn(player.get());
    if (record) Say("RAVELIN_RECORD ignored: a replay is not recorded again");
  } else if (record) {
    recorder = std::make_unique<InputRecorder>(FramesShown);
    // Made absolute now: start-up moves into the program's own folder.
    if (recorder->Open(platform::AbsolutePath(*record))) {
      platform::SetInputListener(recorder.get());
    } else {
      Say("RAVELIN_RECORD: cannot write " + *record + "; the run goes on unrecorded");
      recorder.reset();
    }
  }
}

void AttachFrameFiles() {
  RuntimeState& rt = Runtime();
  const std::optional<std::string> text = Named("RAVELIN_FRAMES");
  if (!text || !rt.renderer) return;
  FramesOptionParse parsed = ParseFramesOption(*text);
  if (!parsed.ok) {
    Say("RAVELIN_FRAMES: " + parsed.error + "; the run goes on without saving frames");
    return;
  }
  FramesOption option = parsed.option;
  // Made absolute before start-up changes into the executable's folder, as the record path is.
  option.folder = platform::AbsolutePath(option.folder);
  if (!platform::IsDirectory(option.folder) && !platform::MakeDirectory(option.folder)) {
    Say("RAVELIN_FRAMES: cannot make the folder " + option.folder +
        "; the run goes on without saving frames");
    return;
  }
  // The lambda owns its copy of the option and a failed flag; mutable keeps that flag from one
  // frame to the next.
  rt.renderer->frameDrawn = [option, failed = false](std::int64_t frame) mutable {
    if (!FrameWanted(option, frame)) return;
    Renderer2D* drawing = DrawingRenderer();
    const std::string path = option.folder + "/" + FrameFileName(frame);
    if ((drawing == nullptr || !SaveDrawnFrame(*drawing, path)) && !failed) {
      failed = true;  // said once: a full disk would say it every frame
      Say("RAVELIN_FRAMES: cannot write " + path);
    }
  };
}

void EndIfReplayKeepsPaused() {
  const RuntimeState& rt = Runtime();
  // Ends the run only when replaying, paused, and no script entry is left for the current frame;
  // any remaining entry might give the focus back.
  if (!player || !rt.paused || player->EntriesLeftFor(FramesShown())) return;
  EndForBadReplay(replayPath + ", line " + std::to_string(player->LastLine()) +
                  ": the focus is not given back in the same frame, and the paused program "
                  "would wait for it forever");
}

void StopUnattendedRun() {
  // The hooks go before the objects they point to are destroyed.
  platform::SetInputStandIn(nullptr);
  platform::SetInputListener(nullptr);
  if (recorder) recorder->Finish();
  recorder.reset();
  player.reset();
}

}  // namespace ravelin::program
