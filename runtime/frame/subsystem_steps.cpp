#include "frame/subsystem_steps.h"

#include <GL/gl.h>

#include "frame/renderer.h"
#include "frame/runtime_state.h"

namespace ravelin::steps {

void SeedRandomGenerator(long long) {}
void CreateSessionState() {}
void CreateEngine3D() {}
void CreateSound() {}
void InitialiseSound() {}
void CreateResolvers() {}

void ClearBackground() {
  if (Runtime().renderer && Runtime().renderer->contextAlive) glClear(GL_COLOR_BUFFER_BIT);
}

void LoadDefaultFont() {}
void ApplyMouseMode() {}

void MusicRestartCheck() {}
void LeaveShadowMode() {}

void PrepareNextFrame() {
  RuntimeState& rt = Runtime();
  if (!rt.renderer || !rt.renderer->contextAlive) return;
  glDisable(GL_BLEND);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  rt.renderer->ResetViewport();
}

void StopMusic() {}
void CloseWorkerThreads() {}
void ShutdownSession() {}
void ReleaseSound() {}
void ReleaseResolvers() {}

}  // namespace ravelin::steps
