// Cheaper GL state that lights the same pixels in the same colours, for the
// span of one batch draw. On a software rasteriser every fragment pays for
// each fixed-function stage: multiplying by a white colour, an alpha test
// that cannot fail and blending a source that covers its destination whole
// cost a third of a large sprite's fill, for no change in the result.
#pragma once

#include <GL/gl.h>

namespace ravelin {

class EquivalentFill {
 public:
  // Reads the GL state in force. `onlyOpaqueTexels`: every texel the batch
  // can sample has alpha 255.
  explicit EquivalentFill(bool onlyOpaqueTexels);
  // Puts back what the constructor changed.
  ~EquivalentFill();
  EquivalentFill(const EquivalentFill&) = delete;
  EquivalentFill& operator=(const EquivalentFill&) = delete;

 private:
  GLint textureMode_ = GL_MODULATE;
  bool replaced_ = false;         // texture environment set to GL_REPLACE
  bool blendOff_ = false;         // blending turned off
  bool alphaTestOff_ = false;     // alpha test turned off
};

}  // namespace ravelin
