/*
 * Shows video pictures in the window through one texture of its own: Upload replaces the picture,
 * and Draw clears the client area to black and draws the picture as a quad. Both change GL state
 * behind the 2D renderer, so they make it forget its cached state and set drawn_, after which the
 * destructor restores the renderer's stored viewport.
 */
#include "gfx2d/video_screen.h"

#include "gfx2d/gfx2d_access.h"
#include "gfx2d/top_left_projection.h"

namespace ravelin {

bool VideoScreen::ClientSize(int& width, int& height) {
  const Renderer2D* drawing = QueueingRenderer();
  if (drawing == nullptr) return false;
  width = drawing->screenWidth;
  height = drawing->screenHeight;
  // False when either size is 0 or below; the sizes are written whenever a renderer exists.
  return width > 0 && height > 0;
}

VideoScreen::~VideoScreen() {
  Renderer2D* drawing = DrawingRenderer();
  if (drawing == nullptr) return;  // the context went, and the texture with it
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  if (drawn_) {
    const DrawState2D& draw = drawing->draw;
    drawing->SetViewport(draw.viewportX, draw.viewportY, draw.viewportWidth, draw.viewportHeight);
  }
}

void VideoScreen::Upload(int width, int height, const std::uint8_t* rgba) {
  Renderer2D* drawing = DrawingRenderer();
  if (drawing == nullptr || width <= 0 || height <= 0) return;
  drawing->ForgetGlState();  // a texture of our own is bound below
  drawn_ = true;
  if (texture_ == 0) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // A new size reallocates the storage, while the same size is overwritten in place. Edge clamping
  // keeps linear filtering from blending in the opposite border.
  if (width != textureWidth_ || height != textureHeight_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    textureWidth_ = width;
    textureHeight_ = height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
}

void VideoScreen::Draw(int x, int y, int width, int height) {
  Renderer2D* drawing = DrawingRenderer();
  if (drawing == nullptr) return;
  drawing->ForgetGlState();
  drawn_ = true;
  const int clientWidth = drawing->screenWidth, clientHeight = drawing->screenHeight;
  // The whole window, whatever viewport the program had set.
  glViewport(0, 0, clientWidth, clientHeight);
  LoadTopLeftProjection(clientWidth, clientHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // With no picture yet or an empty rectangle, the window is left black.
  if (texture_ == 0 || width <= 0 || height <= 0) return;
  drawing->BindSprite(-1);  // the second texture unit off
  drawing->ForgetGlState();
  for (GLenum off : {GL_BLEND, GL_ALPHA_TEST, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST,
                     GL_LIGHTING, GL_FOG}) {
    glDisable(off);
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // A picture converted to the rectangle's size maps texel to pixel: the
  // cheapest filter is exact there. Others (until a converted one arrives) are stretched.
  const GLint filter = width == textureWidth_ && height == textureHeight_ ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // REPLACE takes the texel colour as is, ignoring the current colour; after the quad, the mode is
  // set back to GL's default MODULATE.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const auto left = static_cast<GLfloat>(x), top = static_cast<GLfloat>(y);
  const auto right = static_cast<GLfloat>(x + width), bottom = static_cast<GLfloat>(y + height);
  glBegin(GL_QUADS);
  // Texture row 0 is the picture's top row, so t = 0 goes with the top edge under the y-down
  // projection.
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(left, top);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(left, bottom);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(right, bottom);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(right, top);
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace ravelin
