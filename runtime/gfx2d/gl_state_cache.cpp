/*
 * Keeps a record of the texture unit, binding, texturing and per-texture sampler state, and skips
 * GL calls that would set what the record already shows. Bind and the setters compare first and
 * update the record after the call. SetWrap and SetFilter remember values only while the binding
 * is known. Forget clears everything, so the next call of each kind reaches GL.
 */
#include "gfx2d/gl_state_cache.h"

#include "frame/gl_extensions.h"

namespace ravelin {

void GlStateCache::UnitOneOff() {
  if (unitOneOff_) return;
  if (GlExtensions().glActiveTextureARB != nullptr) {
    GlExtensions().glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    GlExtensions().glActiveTextureARB(GL_TEXTURE0_ARB);
  }
  unitOneOff_ = true;
}

void GlStateCache::Bind(GLuint texture, bool texturing) {
  // The bound_ value counts only while bindingKnown_ holds, since ForgetBinding marks it stale
  // without changing it.
  if (!bindingKnown_ || bound_ != texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_ = texture;
    bindingKnown_ = true;
  }
  SetTexturing(texturing);
}

void GlStateCache::SetTexturing(bool texturing) {
  const int wanted = texturing ? 1 : 0;
  if (texturing_ != wanted) {
    if (texturing) {
      glEnable(GL_TEXTURE_2D);
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    texturing_ = wanted;
  }
}

GlStateCache::Sampler* GlStateCache::BoundSampler() {
  // operator[] creates a zeroed entry for a texture seen for the first time, and 0 matches no wrap
  // or filter, so its first set reaches GL.
  return bindingKnown_ ? &samplers_[bound_] : nullptr;
}

void GlStateCache::SetWrap(GLint wrap) {
  Sampler* sampler = BoundSampler();
  // With the binding unknown, the call is always made and nothing is remembered, since the values
  // would belong to an unknown texture.
  if (sampler != nullptr && sampler->wrap == wrap) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (sampler != nullptr) sampler->wrap = wrap;
}

void GlStateCache::SetFilter(GLint filter) {
  Sampler* sampler = BoundSampler();
  if (sampler != nullptr && sampler->filter == filter) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  if (sampler != nullptr) sampler->filter = filter;
}

void GlStateCache::Forget() {
  unitOneOff_ = false;
  bindingKnown_ = false;
  texturing_ = -1;
  samplers_.clear();
}

}  // namespace ravelin
