// Where each subsystem joins the start-up, frame and shutdown sequences: one
// start/stop pair per subsystem, called in order by the program's start-up and
// its one ordered stop, so every sequence stays visible in one place.
#pragma once

namespace ravelin::program {

// ---- Start-up, in sequence order ----
// Platform video, ending signals and (with a display) the display watch.
bool StartWindowSystem(bool headless);
void StartDrawing2D();  // the Renderer's 2D layer, which it keeps until it goes
void StartRandom(long long seed);
void StartNetwork();  // a fresh socket table: nothing open, no NET_INIT counted, no error
void StartSession();
void StartEngine3D();
void StartInput();    // the input object, before the window placement
void StartSound();
void AttachDevices();  // input and sound take the window
void StartFiles();     // resolvers over the executable; channels, settings and line files
void ClearBackground();
void LoadDefaultFont();
void ApplyMouseMode();

// ---- Each frame ----
void ServiceSubsystems();  // music restart check; network and video pumps
void LeaveShadowMode();
void PrepareNextFrame();   // per-frame drawing state: blending, colour, background, shaders

// ---- Shutdown, in sequence order (each only where the subsystem exists) ----
void StopMusic();
void StopSession();
void StopNetwork();  // closes every socket the program left open
void StopInput();
void StopSound();
void StopResolvers();
void StopWindowSystem();
void StopFiles();  // closes channels, writes settings and line files back; closes DECLARE's libraries

}  // namespace ravelin::program
