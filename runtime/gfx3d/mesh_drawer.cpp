#include "gfx3d/mesh_drawer.h"

#include <climits>
#include <cstdint>

#include "frame/gl_extensions.h"

namespace ravelin::gfx3d {

namespace {
bool HaveBufferObjects(const GlExtensionTable& gl) {
  return gl.glGenBuffersARB != nullptr && gl.glBindBufferARB != nullptr && gl.glBufferDataARB != nullptr &&
         gl.glDeleteBuffersARB != nullptr;
}

// Offsets into the bound buffer, or addresses in memory without one.
const void* At(const void* base, std::size_t offset) {
  return static_cast<const std::uint8_t*>(base) + offset;
}

GLsizei TriangleVertices(std::size_t count) {
  std::size_t whole = count - count % 3;
  return static_cast<GLsizei>(whole > static_cast<std::size_t>(INT_MAX - 2) ? INT_MAX - 2 : whole);
}
}  // namespace

bool MeshDrawer::Upload(const void* data, std::size_t bytes) {
  const GlExtensionTable& gl = GlExtensions();
  if (!HaveBufferObjects(gl)) return false;
  if (stream_ == 0) gl.glGenBuffersARB(1, &stream_);
  if (stream_ == 0) return false;
  gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, stream_);
  // The whole frame in one call: the buffer is respecified, so the driver
  // need not wait for the previous draw from it.
  gl.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(bytes), data, GL_STREAM_DRAW_ARB);
  return true;
}

void MeshDrawer::Unbind() {
  // 2D drawing points its arrays into memory, which a bound buffer would redirect.
  const GlExtensionTable& gl = GlExtensions();
  if (gl.glBindBufferARB != nullptr) gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void MeshDrawer::DrawRecords(const void* base, std::size_t count) {
  constexpr GLsizei kStride = sizeof(MeshVertex);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, kStride, At(base, offsetof(MeshVertex, x)));
  glNormalPointer(GL_FLOAT, kStride, At(base, offsetof(MeshVertex, nx)));
  glTexCoordPointer(2, GL_FLOAT, kStride, At(base, offsetof(MeshVertex, u)));
  glColorPointer(3, GL_FLOAT, kStride, At(base, offsetof(MeshVertex, red)));
  glDrawArrays(GL_TRIANGLES, 0, TriangleVertices(count));
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void MeshDrawer::Draw(const MeshVertex* vertices, std::size_t count) {
  const GLsizei drawn = TriangleVertices(count);
  if (drawn < 3 || vertices == nullptr) return;
  const bool uploaded = Upload(vertices, static_cast<std::size_t>(drawn) * sizeof(MeshVertex));
  DrawRecords(uploaded ? nullptr : vertices, static_cast<std::size_t>(drawn));
  Unbind();
}

// A stored frame changes only when its slot is released and filled again,
// which changes the key: a buffer made once serves every later draw, and the
// records are not copied again each time.
void MeshDrawer::DrawStored(const StoredFrame& which, const MeshFrame& frame) {
  const std::size_t count = frame.vertices.size();
  const GLsizei drawn = TriangleVertices(count);
  const GlExtensionTable& gl = GlExtensions();
  if (drawn < 3) return;
  if (!HaveBufferObjects(gl)) {
    DrawRecords(frame.vertices.data(), count);
    return;
  }
  Cached* entry = nullptr;
  Cached* outdated = nullptr;  // the same frame of the slot before it was released
  for (Cached& c : cached_) {
    if (c.frame == which) entry = &c;
    if (c.frame.slot == which.slot && c.frame.part == which.part && c.frame.frame == which.frame) outdated = &c;
  }
  if (entry == nullptr) {
    if (outdated != nullptr) {
      entry = outdated;
    } else if (cached_.size() < kCachedFrames) {
      entry = &cached_.emplace_back();
    } else {
      entry = &cached_[0];
      for (Cached& c : cached_) {
        if (c.lastUse < entry->lastUse) entry = &c;
      }
    }
    if (entry->buffer == 0) gl.glGenBuffersARB(1, &entry->buffer);
    entry->frame = which;
    gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, entry->buffer);
    gl.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(static_cast<std::size_t>(drawn) * sizeof(MeshVertex)),
                       frame.vertices.data(), GL_STATIC_DRAW_ARB);
  } else {
    gl.glBindBufferARB(GL_ARRAY_BUFFER_ARB, entry->buffer);
  }
  entry->lastUse = ++uses_;
  if (entry->buffer == 0) {  // no buffer could be made: from memory
    Unbind();
    DrawRecords(frame.vertices.data(), count);
    return;
  }
  DrawRecords(nullptr, static_cast<std::size_t>(drawn));
  Unbind();
}

void MeshDrawer::DrawPositions(const std::vector<float>& positions) {
  const GLsizei drawn = TriangleVertices(positions.size() / 4);
  if (drawn < 3) return;
  const void* base =
      Upload(positions.data(), static_cast<std::size_t>(drawn) * 4 * sizeof(float)) ? nullptr : positions.data();
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(4, GL_FLOAT, 0, base);
  glDrawArrays(GL_TRIANGLES, 0, drawn);
  glDisableClientState(GL_VERTEX_ARRAY);
  Unbind();
}

void MeshDrawer::Release() {
  const GlExtensionTable& gl = GlExtensions();
  if (gl.glDeleteBuffersARB != nullptr) {
    if (stream_ != 0) gl.glDeleteBuffersARB(1, &stream_);
    for (Cached& c : cached_) {
      if (c.buffer != 0) gl.glDeleteBuffersARB(1, &c.buffer);
    }
  }
  stream_ = 0;
  cached_.clear();
}

}  // namespace ravelin::gfx3d
