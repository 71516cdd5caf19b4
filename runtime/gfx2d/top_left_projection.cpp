/*
 * glOrtho with bottom and top swapped puts y = 0 at the top; with Push, each stack is pushed
 * before its identity load.
 */
#include "gfx2d/top_left_projection.h"

#include <GL/gl.h>

namespace ravelin {

void LoadTopLeftProjection(int width, int height, MatrixKeep keep) {
  const bool push = keep == MatrixKeep::Push;
  glMatrixMode(GL_PROJECTION);
  if (push) glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  if (push) glPushMatrix();
  glLoadIdentity();
}

}  // namespace ravelin
