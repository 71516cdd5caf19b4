// Off-screen screens: 32 records, each a sprite slot whose texture drawing can
// be redirected into, through a framebuffer object where the driver has them
// and by drawing on the window and grabbing the result where it does not.
#pragma once

#include <GL/gl.h>

#include <array>

namespace ravelin {

constexpr int kScreenCount = 32;
// The last sprite slot keeps the window area a fallback screen draws over.
constexpr int kWindowBackupSlot = 65503;

struct ScreenRecord {
  GLuint framebuffer = 0;       // 0 = none: the screen works through the fallback
  GLuint depthBuffer = 0;       // depth renderbuffer; 0 = none
  GLuint savedFramebuffer = 0;  // bound when this screen was selected
  int width = 0;                // framebuffer size (the sprite's texture size); 0 = no framebuffer
  int height = 0;
  int sprite = -1;  // slot whose texture is the screen's picture; -1 = never created
};

// The records and their framebuffer objects. Knows nothing of sprites or
// drawing: the screen commands combine it with the rest of the 2D layer.
class OffscreenScreens {
 public:
  OffscreenScreens();  // reads RAVELIN_FORCE_SCREEN_FALLBACK

  ScreenRecord* Record(int screen);  // null outside 0 … 31

  // Whether framebuffer objects can be made: every entry point a screen needs
  // was found, and the fallback is not forced.
  bool FramebuffersUsable() const;
  // (Re)makes the record's framebuffer around `texture` (width x height,
  // with a depth buffer when asked). False leaves the record in fallback
  // mode; the reason is printed, as the start-up report does.
  bool CreateFramebuffer(ScreenRecord& record, GLuint texture, int width, int height, bool depth);
  // Deletes the record's framebuffer and depth buffer (while the context
  // lives) and zeroes its framebuffer fields.
  void DeleteFramebuffer(ScreenRecord& record, bool contextAlive);
  // Binds the record's framebuffer with `texture` as its colour picture,
  // remembering the framebuffer bound before. False (and nothing bound) when
  // the pair cannot be drawn into, e.g. the slot was reloaded at another size.
  bool BindForDrawing(ScreenRecord& record, GLuint texture);
  // Binds again what was bound before BindForDrawing.
  void Unbind(const ScreenRecord& record);
  // Every framebuffer goes; records return to never created.
  void ReleaseAll(bool contextAlive);

  // Forces the fallback even where framebuffer objects exist, so both ways
  // are tried on one driver. RAVELIN_FORCE_SCREEN_FALLBACK=1 sets it at start-up.
  bool forceFallback = false;
  // Whether the selected screen draws through its framebuffer (else on the window).
  bool drawingIntoFramebuffer = false;
  // Picture size of the selected screen's sprite when it was selected.
  int selectedWidth = 0;
  int selectedHeight = 0;

 private:
  std::array<ScreenRecord, kScreenCount> records_{};
};

}  // namespace ravelin
