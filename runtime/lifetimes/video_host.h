// Video playback's view of the running program: its window and 2D drawing,
// its keyboard and mouse, and the frame loop's service step.
#pragma once

#include <memory>

#include "sound/video_player.h"

namespace ravelin::lifetimes {

std::unique_ptr<sound::VideoHost> MakeRuntimeVideoHost();

}  // namespace ravelin::lifetimes
