// A playing video's pictures over the whole window: the picture stretched
// into its rectangle, black everywhere else. 2D drawing gets its state back
// when the video ends.
#pragma once

#include <GL/gl.h>

#include <cstdint>

namespace ravelin {

class VideoScreen {
 public:
  VideoScreen() = default;
  ~VideoScreen();  // deletes the texture and restores the program's viewport and 2D state
  VideoScreen(const VideoScreen&) = delete;
  VideoScreen& operator=(const VideoScreen&) = delete;

  // The window's drawing area in pixels; false when nothing can be drawn.
  static bool ClientSize(int& width, int& height);
  // Takes a new picture: width × height RGBA pixels, top row first.
  void Upload(int width, int height, const std::uint8_t* rgba);
  // Clears the window to black and draws the last picture into the rectangle
  // (client pixels, from the top-left corner). The caller presents the frame.
  void Draw(int x, int y, int width, int height);

 private:
  GLuint texture_ = 0;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool drawn_ = false;  // GL state was changed and must be handed back
};

}  // namespace ravelin
