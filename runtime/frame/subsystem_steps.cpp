/*
 * These are the bodies of the start-up, frame and shutdown steps, each reaching the subsystems
 * through the runtime state block. Steps that touch the renderer or input first check that the
 * object exists, so running a step before its subsystem is created does nothing.
 */
#include "frame/subsystem_steps.h"

#include <GL/gl.h>

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "files/files_lifetime.h"
#include "files/resolver.h"
#include "platform/platform.h"
#include "gfx2d/gfx2d_access.h"
#include "input/input_state.h"

namespace ravelin::steps {

void SeedRandomGenerator(long long seed) { RANDOM_SEED(static_cast<RtInt>(seed)); }
void CreateSessionState() {}
void CreateEngine3D() {}
void CreateSound() {}
void InitialiseSound() {}
void CreateResolvers() { files::CreateResolvers(platform::ExecutablePath()); }

void ClearBackground() {
  if (Runtime().renderer) Runtime().renderer->ClearBackground();
}

// The built-in font is always loaded first; the first picture file found, PNG before BMP, is then
// loaded the same way, and font 0 is selected whichever was loaded.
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

void MusicRestartCheck() {}
void LeaveShadowMode() {}

// Skipped when there is no renderer or no live context, so no GL call is made without a context.
void PrepareNextFrame() {
  RuntimeState& rt = Runtime();
  if (!rt.renderer || !rt.renderer->contextAlive) return;
  // Blending off and opaque white come before the background is drawn, so the background is drawn
  // unblended and untinted.
  glDisable(GL_BLEND);
  rt.renderer->draw.globalAlpha = 1.0f;
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  rt.renderer->DrawBackground();
  rt.renderer->ResetViewport();
}

void StopMusic() {}
void CloseWorkerThreads() {}
void ShutdownSession() {}
void ReleaseSound() {}
// Files are stopped before the resolvers they use are released.
void ReleaseResolvers() { files::StopFiles(); files::ReleaseResolvers(); }

}  // namespace ravelin::steps
