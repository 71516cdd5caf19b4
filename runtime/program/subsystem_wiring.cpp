#include "program/subsystem_wiring.h"

#include "files/files_lifetime.h"
#include "files/module_registry.h"
#include "files/resolver.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "gfx2d/gfx2d_access.h"
#include "gfx3d/engine3d.h"
#include "input/input_state.h"
#include "net/session_control.h"
#include "net/socket_table.h"
#include "platform/audio.h"
#include "platform/end_requests.h"
#include "platform/paths.h"
#include "sound/sound_system.h"

namespace ravelin::program {

namespace {
// A lost display ends the program from inside the failing X call: through the
// normal shutdown, which then leaves everything that talks to the display alone.
[[noreturn]] void EndAfterDisplayLoss() {
  RuntimeState& rt = Runtime();
  if (rt.displayLost) platform::ExitNow(1);  // lost again while shutting down
  rt.displayLost = true;
  LOG_APPEND("Display lost");
  APP_SHUTDOWN();
  platform::ExitNow(1);
}
}  // namespace

bool StartWindowSystem(bool headless) {
  if (!platform::StartVideo(headless)) return false;
  platform::CatchEndSignals();
  // Headless, no display connection exists that could be lost.
  if (!headless) platform::WatchDisplayLoss(EndAfterDisplayLoss);
  return true;
}

void StartDrawing2D() {
  if (Runtime().renderer) Runtime().renderer->AttachDrawing2D(std::make_unique<Renderer2D>());
}

void StartRandom(long long seed) { RANDOM_SEED(static_cast<RtInt>(seed)); }
void StartNetwork() {
  net::CloseEverySlot();
  net::SetLastError(0);
}
void StartSession() { net::Session(); }
void StartEngine3D() {
  if (Runtime().renderer) Runtime().renderer->AttachEngine3D(std::make_unique<gfx3d::Dirirari3D>());
}
void StartInput() {
  Runtime().input = std::make_unique<InputState>();
  SetActiveInput(Runtime().input.get());
}
void StartSound() {
  Runtime().sound = std::make_unique<sound::SoundSystem>();
  sound::SetActiveSound(Runtime().sound.get());
}

void AttachDevices() {
  RuntimeState& rt = Runtime();
  if (!rt.input || !rt.renderer) return;
  rt.input->Init(rt.renderer->Window());
  rt.input->SetDrawingArea(rt.renderer->screenWidth, rt.renderer->screenHeight);
  rt.input->SetPaused(rt.paused);
}

void StartFiles() {
  files::StartFiles();
  files::CreateResolvers(platform::ExecutablePath());
}

void ClearBackground() {
  if (Renderer2D* drawing = DrawingRenderer()) drawing->ClearBackground();
}

void LoadDefaultFont() {
  FONT_LOAD("", 0);  // the built-in font, whatever the files below hold
  for (const char* name : {"smalfont.png", "smalfont.bmp"}) {
    if (PictureFileExists(name)) {
      FONT_LOAD(name, 0);
      break;
    }
  }
  FONT_SET(0);
}

void ApplyMouseMode() {
  RuntimeState& rt = Runtime();
  if (rt.input) rt.input->ApplyMouseMode(rt.settings.captureMouse != 0);
}

void ServiceSubsystems() {
  if (sound::SoundSystem* sound = Runtime().sound.get()) sound->Music().CheckRepeat(TIMER_RAW_MS());
}
void LeaveShadowMode() {
  gfx3d::Dirirari3D* engine = gfx3d::FrameEngine3D();
  Renderer2D* layer = engine != nullptr ? FrameLayer() : nullptr;
  if (layer == nullptr) return;
  layer->FlushSprites();  // queued quads go before a shadow pass's last drawing
  engine->scene.EndFrame(*layer);
}

void PrepareNextFrame() {
  Renderer2D* drawing = FrameLayer();
  // Unchanged since the last frame start: the fixed-function pipeline with it.
  if (drawing != nullptr && !drawing->PrepareFrame()) return;
  // Every frame starts on the fixed-function pipeline.
  if (gfx3d::Dirirari3D* engine = gfx3d::FrameEngine3D()) engine->shaders.Use(-1);
}

void StopMusic() {
  if (sound::SoundSystem* sound = Runtime().sound.get()) sound->Music().Stop();
}
// The first player made here says goodbye, then the session thread is
// stopped and joined, so no worker outlives the sockets it uses.
void StopSession() { net::EndSessionAtProgramEnd(net::Session()); }
void StopNetwork() { net::CloseEverySlot(); }

void StopInput() {
  RuntimeState& rt = Runtime();
  SetActiveInput(nullptr);
  // With the display gone, releasing the devices would talk to it.
  if (rt.displayLost) {
    static_cast<void>(rt.input.release());
  } else {
    rt.input.reset();
  }
}

void StopSound() {
  sound::SetActiveSound(nullptr);
  Runtime().sound.reset();  // releases every sample before the device closes
  platform::StopAudio();
}
void StopResolvers() { files::ReleaseResolvers(); }

void StopWindowSystem() {
  if (!Runtime().displayLost) platform::StopVideo();
}

void StopFiles() {
  files::StopFiles();
  files::LoadedModules().ReleaseAll();  // after the files: nothing of the run calls into them any more
}

}  // namespace ravelin::program
