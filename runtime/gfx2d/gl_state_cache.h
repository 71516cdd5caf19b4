// The texture state the 2D layer last gave OpenGL, so a draw sends only what
// changed: Mesa revalidates its texture and sampler state after every change,
// even one that sets a value already in place.
#pragma once

#include <GL/gl.h>

#include <unordered_map>

namespace ravelin {

class GlStateCache {
 public:
  // Texture unit 1 off and unit 0 selected (only where multitexturing exists).
  void UnitOneOff();
  // Binds a texture on unit 0 (0: none) and turns 2D texturing on or off.
  void Bind(GLuint texture, bool texturing);
  void SetTexturing(bool texturing);
  // Both wrap modes, and both filters, of the bound texture. Sampler state
  // belongs to the texture object, so it is remembered per texture.
  void SetWrap(GLint wrap);
  void SetFilter(GLint filter);
  // Something outside the cache changed the state (an upload, a read-back, a
  // program's own GL calls, a new context): nothing is assumed any more.
  void Forget();
  // A texture was bound outside the cache.
  void ForgetBinding() { bindingKnown_ = false; }

 private:
  struct Sampler {
    GLint wrap = 0;    // 0: not known
    GLint filter = 0;
  };
  Sampler* BoundSampler();

  bool unitOneOff_ = false;
  bool bindingKnown_ = false;
  GLuint bound_ = 0;
  int texturing_ = -1;  // -1 not known, else 0 or 1
  std::unordered_map<GLuint, Sampler> samplers_;
};

}  // namespace ravelin
