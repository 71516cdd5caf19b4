// Playing a video file full-window, blocking: the picture scaled to fit and
// centred, its sound track mixed in step, until it ends or a key or mouse
// button is pressed. What it needs of the window, the input and the frame
// loop comes through VideoHost, which the video commands supply.
#pragma once

#include <string_view>

#include "platform/video_decoder.h"
#include "ravelin.h"

namespace ravelin::sound {

struct VideoRect {
  int x = 0, y = 0, width = 0, height = 0;  // client pixels from the top-left corner
  bool operator==(const VideoRect&) const = default;
};

// Where a picture of this size goes in the client area: scaled by the smaller
// of the two size ratios, each side rounded toward zero, centred with
// integer halving. Empty for an empty picture or client area.
VideoRect FitPicture(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight);

class VideoHost {
 public:
  virtual ~VideoHost() = default;
  virtual bool ClientSize(int& width, int& height) = 0;  // false: no window to play in
  virtual bool InputHeld() = 0;  // any key or mouse button down now
  // Window events (with the program's message callback), the music restart
  // check and end requests; may end the program.
  virtual void Service() = 0;
  virtual void ShowPicture(const platform::VideoPicture& picture) = 0;  // the picture from now on
  virtual void Present(const VideoRect& where) = 0;  // black, the picture in `where`; shown, paced
  virtual void Idle() = 0;  // a short wait in place of a frame that would show nothing new
  virtual void Finish() = 0;  // the program's drawing state back
};

inline constexpr RtInt kVideoPlayed = 0;
inline constexpr RtInt kVideoNotPlayable = 3;

// Plays the file found by the player resolver (disk, "mem://" or the pack).
// With `loop` it starts again at each end until a key or button ends it.
// withSound: the audio device is open and the sound track may be mixed.
// kVideoNotPlayable when the file is missing or no picture of it decodes.
RtInt PlayVideo(std::string_view name, bool loop, bool withSound, VideoHost& host);

}  // namespace ravelin::sound
