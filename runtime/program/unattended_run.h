// Running without a person at the machine, as tests in CI do: headless,
// frames on file, input recorded or replayed, and the frames' own clock.
// Each is asked for by an environment variable:
//   RAVELIN_HEADLESS=1      no display: the window is an off-screen surface
//   RAVELIN_FRAMES=<folder>[,every=N][,from=F][,count=C]   shown frames as PNG files
//   RAVELIN_RECORD=<file>   every input event, with its frame, written down
//   RAVELIN_REPLAY=<file>   input read from the file instead of the devices
//   RAVELIN_FIXED_STEP=1    the clock moves one frame interval a frame, no waiting
#pragma once

namespace ravelin::program {

// RAVELIN_HEADLESS or the settings' headless field.
bool HeadlessWanted();

// Before the window: the fixed step, and the input script (a replay that
// cannot be read ends the run here, naming the line at fault).
void StartUnattendedRun();
// Once the Renderer exists: frames on file.
void AttachFrameFiles();
// While paused for a lost focus: frames stand still, so a replay that does
// not give the focus back within the frame would wait forever; it ends the
// run instead, naming the line that took the focus.
void EndIfReplayKeepsPaused();
// At shutdown: the recording gets its end and is closed; the script hooks go.
void StopUnattendedRun();

}  // namespace ravelin::program
