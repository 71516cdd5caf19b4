#include "gfx2d/equivalent_fill.h"

#include "frame/gl_extensions.h"

namespace ravelin {

namespace {

// Fragments take the texture environment's colour: no shader program is
// current and neither lighting nor a secondary colour changes the colour.
bool FixedFunctionColours() {
  if (GlExtensions().glUseProgramObjectARB != nullptr) {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program != 0) return false;
  }
  return !glIsEnabled(GL_LIGHTING) && !glIsEnabled(GL_COLOR_SUM);
}

// The colour every vertex of a batch takes (sprites send none of their own).
bool CurrentColourIsOpaqueWhite() {
  GLfloat colour[4] = {0, 0, 0, 0};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  return colour[0] == 1.0f && colour[1] == 1.0f && colour[2] == 1.0f && colour[3] == 1.0f;
}

GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Blending in force leaves a source of alpha 1 exactly as it is: "over"
// (source alpha, one minus source alpha, added) for colour and alpha alike.
bool BlendKeepsOpaqueSource() {
  if (!glIsEnabled(GL_BLEND)) return true;
  return Integer(GL_BLEND_SRC_RGB) == GL_SRC_ALPHA && Integer(GL_BLEND_DST_RGB) == GL_ONE_MINUS_SRC_ALPHA &&
         (Integer(GL_BLEND_SRC_ALPHA) == GL_SRC_ALPHA || Integer(GL_BLEND_SRC_ALPHA) == GL_ONE) &&
         Integer(GL_BLEND_DST_ALPHA) == GL_ONE_MINUS_SRC_ALPHA && Integer(GL_BLEND_EQUATION_RGB) == GL_FUNC_ADD &&
         Integer(GL_BLEND_EQUATION_ALPHA) == GL_FUNC_ADD;
}

// The alpha test in force passes every fragment of alpha 1.
bool AlphaTestPassesOpaque() {
  if (!glIsEnabled(GL_ALPHA_TEST)) return true;
  GLfloat reference = 0.0f;
  glGetFloatv(GL_ALPHA_TEST_REF, &reference);
  switch (Integer(GL_ALPHA_TEST_FUNC)) {
    case GL_ALWAYS: return true;
    case GL_GREATER: return reference < 1.0f;
    case GL_GEQUAL: return reference <= 1.0f;
    case GL_NOTEQUAL: return reference != 1.0f;
    default: return false;
  }
}

}  // namespace

EquivalentFill::EquivalentFill(bool onlyOpaqueTexels) {
  // Multiplying by 1.0 leaves every texel as it is.
  if (!FixedFunctionColours() || !CurrentColourIsOpaqueWhite()) return;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &textureMode_);
  if (textureMode_ == GL_MODULATE) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    replaced_ = true;
  }
  // With opaque texels every fragment has alpha 1: the alpha test passes it
  // and "over" blending writes it unchanged.
  if (!replaced_ || !onlyOpaqueTexels || !BlendKeepsOpaqueSource() || !AlphaTestPassesOpaque()) return;
  if (glIsEnabled(GL_BLEND)) {
    glDisable(GL_BLEND);
    blendOff_ = true;
  }
  if (glIsEnabled(GL_ALPHA_TEST)) {
    glDisable(GL_ALPHA_TEST);
    alphaTestOff_ = true;
  }
}

EquivalentFill::~EquivalentFill() {
  if (replaced_) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, textureMode_);
  if (blendOff_) glEnable(GL_BLEND);
  if (alphaTestOff_) glEnable(GL_ALPHA_TEST);
}

}  // namespace ravelin
