#include "gfx2d/renderer2d.h"

#include "gfx2d/equivalent_fill.h"
#include "gfx2d/poly_state.h"
#include "gfx2d/screen_selection.h"
#include "gfx2d/top_left_projection.h"

namespace ravelin {

Renderer2D::~Renderer2D() { ContextClosing(); }

void Renderer2D::SurfaceReady(int width, int height) {
  LeaveScreen(*this, true);  // the new surface is drawn on from the window
  screenWidth = width;
  screenHeight = height;
  contextAlive = true;
  sprites.SetContextReady(true);
  ResetViewport();
  frameStateStands_ = false;  // the next frame start sets up the rest
}

void Renderer2D::ContextClosing() {
  batch_.Clear();  // nothing left to draw into
  gl_.Forget();
  frameStateStands_ = false;
  if (!contextAlive) return;
  LeaveScreen(*this, false);
  screens.ReleaseAll(contextAlive);
  grabs = GrabState{};  // a new context may have another colour buffer
  sprites.FreeAll();
  FreeBackground(draw.textEntryBackground);
  ClearBackground();
  contextAlive = false;
  sprites.SetContextReady(false);
}

bool Renderer2D::PrepareFrame() {
  if (!contextAlive) return true;
  // In a frame where no command reached this layer or the 3D engine, nothing
  // changed the state set up at its start. Setting it up again touches much
  // of the driver's state, which after the frame's wait is out of the caches:
  // on a software rasteriser that costs more than the rest of an empty frame.
  if (frameStateStands_ && !glHandedOver_ && !draw.background.Loaded()) return false;
  FlushSprites();
  glDisable(GL_BLEND);
  draw.globalAlpha = 1.0f;
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  DrawBackground();
  ResetViewport();
  frameStateStands_ = true;
  return true;
}

void Renderer2D::SetViewport(int x, int y, int w, int h) {
  if (!contextAlive) return;
  if (w <= 0 || h <= 0) {
    w = DrawingAreaWidth();
    h = DrawingAreaHeight();
  }
  FlushSprites();
  draw.viewportX = x;
  draw.viewportY = y;
  draw.viewportWidth = w;
  draw.viewportHeight = h;
  glViewport(x, DrawingAreaHeight() - h - y, w, h);  // y counts from the top
  LoadTopLeftProjection(w, h);
  Restore2DState();
}

void Renderer2D::Restore2DState() {
  FlushSprites();
  gl_.Forget();  // whatever came before may have changed anything
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.05f);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  for (GLenum off : {GL_FOG, GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_STENCIL_TEST, GL_NORMALIZE,
                     GL_LIGHTING, GL_COLOR_MATERIAL, GL_DITHER, GL_POLYGON_SMOOTH,
                     GL_POLYGON_OFFSET_POINT, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T}) {
    glDisable(off);
  }
  glShadeModel(GL_FLAT);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);

  sprites.smoothing = true;
  BindSprite(-1);
  glDisable(GL_BLEND);
  draw.globalAlpha = 1.0f;
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Renderer2D::BindSprite(int slot) {
  CurrentPoly().sprite = slot;
  gl_.UnitOneOff();
  const SpriteRecord* record = sprites.Record(slot);
  if (record == nullptr) {
    gl_.Bind(0, false);
    return;
  }
  gl_.Bind(record->texture, true);
  gl_.SetWrap(GL_REPEAT);
}

void Renderer2D::ApplySmoothing() { gl_.SetFilter(sprites.smoothing ? GL_LINEAR : GL_NEAREST); }

void Renderer2D::QueueSprite(int slot, GLuint texture, GLint wrap, bool clockwise, const BatchVertex (&quad)[4],
                             QuadSplit split, bool projected, bool onlyOpaqueTexels) {
  CurrentPoly().sprite = slot;  // as binding it does
  const BatchState state{texture, wrap, sprites.smoothing ? GL_LINEAR : GL_NEAREST, clockwise,
                          projected, onlyOpaqueTexels};
  if (!batch_.Accepts(state)) DrawBatch();
  batch_.Add(state, quad, split);
  if (!batching) DrawBatch();
}

void Renderer2D::DrawBatch() {
  const BatchState& state = batch_.State();
  gl_.UnitOneOff();
  gl_.Bind(state.texture, true);
  gl_.SetFilter(state.filter);
  gl_.SetWrap(state.wrap);
  if (state.clockwise) glFrontFace(GL_CW);
  if (state.projected) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
  }
  {
    const EquivalentFill fill(state.onlyOpaqueTexels);
    batch_.Draw();
  }
  if (state.projected) {
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  if (state.clockwise) glFrontFace(GL_CCW);
}

void Renderer2D::HandOverGl() {
  FlushSprites();
  gl_.Forget();
  glHandedOver_ = true;
}

void Renderer2D::ClearBackground() {
  FreeBackground(draw.background);
  if (contextAlive) glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer2D::FreeBackground(BackgroundSet& set) {
  if (contextAlive) {
    FlushSprites();
    gl_.Forget();  // deleted names come back for new textures
    for (GLuint& tile : set.tiles) {
      if (tile != 0) glDeleteTextures(1, &tile);
    }
  }
  set = BackgroundSet{};
}

void Renderer2D::ReturnToWindow() { LeaveScreen(*this, true); }

int Renderer2D::DrawingAreaWidth() const {
  return screens.drawingIntoFramebuffer ? screens.selectedWidth : screenWidth;
}

int Renderer2D::DrawingAreaHeight() const {
  return screens.drawingIntoFramebuffer ? screens.selectedHeight : screenHeight;
}

void Renderer2D::DrawBackground(const BackgroundSet& set) {
  if (!contextAlive || !set.Loaded()) return;
  FlushSprites();
  glDisable(GL_ALPHA_TEST);
  BindSprite(-1);
  glEnable(GL_TEXTURE_2D);
  glColor4f(1.0f, 1.0f, 1.0f, draw.globalAlpha);
  const float size = static_cast<float>(set.tileSize);
  for (int column = 0; column < set.columns; ++column) {
    for (int row = 0; row < set.rows; ++row) {
      GLuint tile = set.tiles[static_cast<std::size_t>(column * BackgroundSet::kMaxTiles + row)];
      if (tile == 0) continue;
      glBindTexture(GL_TEXTURE_2D, tile);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      float x = column * size, y = row * size;
      // Tiles are stored flipped: v = 1 is the tile's top row.
      glBegin(GL_QUADS);
      glTexCoord2f(1.0f, 1.0f); glVertex2f(x + size, y);
      glTexCoord2f(0.0f, 1.0f); glVertex2f(x, y);
      glTexCoord2f(0.0f, 0.0f); glVertex2f(x, y + size);
      glTexCoord2f(1.0f, 0.0f); glVertex2f(x + size, y + size);
      glEnd();
      GLint filter = sprites.smoothing ? GL_LINEAR : GL_NEAREST;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
  }
  glColor4f(1.0f, 1.0f, 1.0f, draw.globalAlpha);
  gl_.Forget();  // the tiles were bound and set up directly
  BindSprite(-1);
  glEnable(GL_ALPHA_TEST);
}

}  // namespace ravelin
