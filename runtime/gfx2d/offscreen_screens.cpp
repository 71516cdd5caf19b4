/*
 * Keeps 32 screen records and builds, binds and deletes an EXT framebuffer object per record that
 * renders into a caller-supplied colour texture, with an optional 24-bit depth renderbuffer.
 * CreateFramebuffer deletes any earlier objects, makes new ones and proves them by one
 * BindForDrawing and Unbind round trip. Later draws repeat that pair: BindForDrawing saves
 * whatever framebuffer was bound and Unbind binds it again. A record whose framebuffer is 0 is
 * left to the fallback path, and ReleaseAll resets every record, making no GL delete calls when
 * contextAlive is false.
 */
#include "gfx2d/offscreen_screens.h"

#include <cstdio>

#include "frame/gl_extensions.h"
#include "platform/environment.h"

namespace ravelin {

namespace {
bool FallbackForced() {
  // Read only when an OffscreenScreens is constructed; forceFallback can still be set directly
  // afterwards.
  return platform::EnvironmentSwitchOn("RAVELIN_FORCE_SCREEN_FALLBACK");
}
}  // namespace

OffscreenScreens::OffscreenScreens() : forceFallback(FallbackForced()) {}

ScreenRecord* OffscreenScreens::Record(int screen) {
  // Any index outside 0 to 31, negative ones included, gives null rather than touching records_.
  return screen >= 0 && screen < kScreenCount ? &records_[static_cast<std::size_t>(screen)] : nullptr;
}

bool OffscreenScreens::FramebuffersUsable() const {
  const GlExtensionTable& t = GlExtensions();
  // All ten entry points are required because create, bind, check and delete each use some of
  // them, so a single missing one sends every screen to the fallback.
  return !forceFallback && t.glGenFramebuffersEXT != nullptr && t.glDeleteFramebuffersEXT != nullptr &&
         t.glBindFramebufferEXT != nullptr && t.glGenRenderbuffersEXT != nullptr &&
         t.glDeleteRenderbuffersEXT != nullptr && t.glBindRenderbufferEXT != nullptr &&
         t.glRenderbufferStorageEXT != nullptr && t.glCheckFramebufferStatusEXT != nullptr &&
         t.glFramebufferTexture2DEXT != nullptr && t.glFramebufferRenderbufferEXT != nullptr;
}

bool OffscreenScreens::CreateFramebuffer(ScreenRecord& record, GLuint texture, int width, int height,
                                         bool depth) {
  // Drops any earlier framebuffer first, so remaking a screen at a new size never keeps the old
  // objects and every failure below leaves the record at zero.
  DeleteFramebuffer(record, true);
  if (!FramebuffersUsable()) return false;
  const GlExtensionTable& t = GlExtensions();
  t.glGenFramebuffersEXT(1, &record.framebuffer);
  if (record.framebuffer == 0) {
    std::puts("glGenFramebuffersExt failed");
    return false;
  }
  if (depth) {
    t.glGenRenderbuffersEXT(1, &record.depthBuffer);
    if (record.depthBuffer == 0) {
      std::puts("glGenRenderbuffersExt failed");
      DeleteFramebuffer(record, true);
      return false;
    }
    t.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, record.depthBuffer);
    // Sized like the colour texture, e.g. 256 x 256, because EXT framebuffers with attachments of
    // different sizes are incomplete.
    t.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    t.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  }
  record.width = width;
  record.height = height;
  // Completeness is asked of the framebuffer as it will be drawn into: with
  // its picture and depth buffer attached.
  if (!BindForDrawing(record, texture)) {
    std::puts("glCheckFramebufferStatusExt failed");
    DeleteFramebuffer(record, true);
    return false;
  }
  // Binds again what BindForDrawing saved, so creation leaves drawing where it was.
  Unbind(record);
  return true;
}

void OffscreenScreens::DeleteFramebuffer(ScreenRecord& record, bool contextAlive) {
  const GlExtensionTable& t = GlExtensions();
  // With contextAlive false only the names are zeroed and no GL call is made; savedFramebuffer is
  // zeroed too, so a later Unbind binds the default framebuffer.
  if (contextAlive && record.framebuffer != 0 && t.glDeleteFramebuffersEXT != nullptr) {
    t.glDeleteFramebuffersEXT(1, &record.framebuffer);
  }
  if (contextAlive && record.depthBuffer != 0 && t.glDeleteRenderbuffersEXT != nullptr) {
    t.glDeleteRenderbuffersEXT(1, &record.depthBuffer);
  }
  record.framebuffer = 0;
  record.depthBuffer = 0;
  record.savedFramebuffer = 0;
  record.width = 0;
  record.height = 0;
}

bool OffscreenScreens::BindForDrawing(ScreenRecord& record, GLuint texture) {
  if (record.framebuffer == 0 || texture == 0 || !FramebuffersUsable()) return false;
  const GlExtensionTable& t = GlExtensions();
  GLint bound = 0;
  // The current binding is saved on every bind, so Unbind returns to it even when another
  // framebuffer was active when the screen was selected.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  record.savedFramebuffer = static_cast<GLuint>(bound);
  t.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, record.framebuffer);
  // The texture is attached anew on each bind rather than once at creation, because the sprite
  // slot's texture can change between draws.
  t.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
  if (record.depthBuffer != 0) {
    t.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                   record.depthBuffer);
  }
  // On failure the saved binding is restored before returning, so a false result leaves nothing of
  // this screen bound.
  if (t.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
    Unbind(record);
    return false;
  }
  return true;
}

void OffscreenScreens::Unbind(const ScreenRecord& record) {
  if (GlExtensions().glBindFramebufferEXT != nullptr) {
    GlExtensions().glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, record.savedFramebuffer);
  }
}

void OffscreenScreens::ReleaseAll(bool contextAlive) {
  for (ScreenRecord& record : records_) {
    DeleteFramebuffer(record, contextAlive);
    // -1 marks the record as never created, so a screen must be made again after a release.
    record.sprite = -1;
  }
  drawingIntoFramebuffer = false;
}

}  // namespace ravelin
