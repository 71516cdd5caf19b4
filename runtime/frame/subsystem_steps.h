// Where each subsystem joins the start-up, frame and shutdown sequences.
// A subsystem that has not landed yet keeps an empty step here, so the order
// of every sequence stays visible in one place and filling it in is a change
// of one function.
#pragma once

namespace ravelin::steps {

// Start-up, in sequence order.
void SeedRandomGenerator(long long seed);
void CreateSessionState();
void CreateEngine3D();
void CreateSound();
void InitialiseSound();
void CreateResolvers();  // the general and the player resolver over the executable
void ClearBackground();
void LoadDefaultFont();
void ApplyMouseMode();

// Each frame.
void MusicRestartCheck();
void LeaveShadowMode();
void PrepareNextFrame();  // per-frame drawing state: blending, colour, background, shaders

// Shutdown, in sequence order.
void StopMusic();
void CloseWorkerThreads();
void ShutdownSession();
void ReleaseSound();
void ReleaseResolvers();

}  // namespace ravelin::steps
