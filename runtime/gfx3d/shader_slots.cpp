/*
 * Manages 255 slots of GL shader objects. Load checks the slot and driver support, then Build
 * frees the slot, CompileStage reads and compiles each named source, and the stages are linked
 * into one program. A failure at any step sends the driver's log line by line and the failing step
 * to the sink, and leaves the slot empty. Use records a slot as current and binds its program. The
 * uniform and attribute setters resolve names through Locate against that current slot only.
 */
#include "gfx3d/shader_slots.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/resolved_file.h"
#include "frame/gl_extensions.h"

namespace ravelin::gfx3d {
namespace {

// Source texts are small; a larger "source" is not one.
constexpr std::size_t kMaxSourceBytes = 16u * 1024 * 1024;

// Entry points every compile-and-link needs.
bool CanBuildPrograms(const GlExtensionTable& gl) {
  // Deleting, binding and info-log entry points are not required here; their own callers check
  // them.
  return gl.glCreateShaderObjectARB != nullptr && gl.glShaderSourceARB != nullptr &&
         gl.glCompileShaderARB != nullptr && gl.glGetObjectParameterivARB != nullptr &&
         gl.glCreateProgramObjectARB != nullptr && gl.glAttachObjectARB != nullptr &&
         gl.glLinkProgramARB != nullptr;
}

// Copies the view into a std::string, for nul-terminated names and for joining messages.
std::string Text(std::string_view view) { return std::string(view); }

}  // namespace

bool ShaderTable::Load(int slot, std::string_view vertexFile, std::string_view fragmentFile) {
  if (slot < 0 || slot >= kSlots) return false;
  const GlExtensionTable& gl = GlExtensions();
  if (!CanBuildPrograms(gl)) {
    // After the first warning, every later load without support fails silently.
    if (supportWarning_) sink_("No OpenGL 2.0 Shader Support");
    supportWarning_ = false;
    return false;
  }
  const bool built = Build(slots_[slot], vertexFile, fragmentFile);
  // A slot reloaded while current runs what it holds now (program 0 after a failure).
  if (slot == current_) Use(slot);
  return built;
}

bool ShaderTable::Build(Slot& target, std::string_view vertexFile, std::string_view fragmentFile) {
  const GlExtensionTable& gl = GlExtensions();
  // Frees whatever the slot held first, so a reload never keeps the old objects.
  DeleteSlotObjects(target);
  if (!CompileStage(GL_VERTEX_SHADER_ARB, vertexFile, target.vertexShader, "vertex shader failed") ||
      !CompileStage(GL_FRAGMENT_SHADER_ARB, fragmentFile, target.fragmentShader, "fragment shader failed")) {
    DeleteSlotObjects(target);
    return false;
  }
  // Both names empty: the slot stays empty and the load counts as a success.
  if (target.vertexShader == 0 && target.fragmentShader == 0) return true;
  target.program = gl.glCreateProgramObjectARB();
  // Only stages that exist are attached, so a vertex-only or fragment-only program also links.
  if (target.vertexShader != 0) gl.glAttachObjectARB(target.program, target.vertexShader);
  if (target.fragmentShader != 0) gl.glAttachObjectARB(target.program, target.fragmentShader);
  gl.glLinkProgramARB(target.program);
  GLint linked = 0;
  gl.glGetObjectParameterivARB(target.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
  if (linked == 0) {
    SendInfoLog(target.program);
    sink_("link shader failed");
    DeleteSlotObjects(target);
    return false;
  }
  return true;
}

bool ShaderTable::CompileStage(GLenum type, std::string_view file, GLhandleARB& shader, const char* failure) {
  // An empty name means the stage is absent; the handle stays 0 from the earlier delete.
  if (file.empty()) return true;
  std::vector<std::uint8_t> source;
  if (!files::ReadResolvedFile(file, source, kMaxSourceBytes)) {
    // A named source that is not there is a failed load, not a missing stage.
    sink_("cannot read shader source " + Text(file));
    sink_(failure);
    return false;
  }
  const GlExtensionTable& gl = GlExtensions();
  shader = gl.glCreateShaderObjectARB(type);
  // The source is passed with an explicit length, so the byte buffer needs no terminating zero.
  const auto* text = reinterpret_cast<const GLcharARB*>(source.data());
  const GLint length = static_cast<GLint>(source.size());
  gl.glShaderSourceARB(shader, 1, &text, &length);
  gl.glCompileShaderARB(shader);
  GLint compiled = 0;
  gl.glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
  if (compiled != 0) return true;
  // The failed shader's handle stays in `shader`, and Build's DeleteSlotObjects then removes it.
  SendInfoLog(shader);
  sink_(failure);
  return false;
}

void ShaderTable::SendInfoLog(GLhandleARB object) {
  const GlExtensionTable& gl = GlExtensions();
  if (gl.glGetInfoLogARB == nullptr) return;
  GLint length = 0;
  gl.glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
  if (length <= 0) return;
  // The buffer is zero-filled and one longer than the reported length. `written` is then clamped
  // to 0 … length, so the view never reaches past the buffer.
  std::vector<GLcharARB> log(static_cast<std::size_t>(length) + 1, '\0');
  GLsizei written = 0;
  gl.glGetInfoLogARB(object, length, &written, log.data());
  std::string_view text(log.data(), static_cast<std::size_t>(std::clamp<GLsizei>(written, 0, length)));
  // The driver's log comes one message a line; each goes on as its own text.
  while (!text.empty()) {
    // find returns npos when no newline is left, so min makes the line the whole remainder. For
    // example, "a\r\nb" yields "a" and then "b".
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Skips the newline too, but never more than what remains.
    text.remove_prefix(std::min(end + 1, text.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.remove_suffix(1);
    if (!line.empty()) sink_(line);
  }
}

void ShaderTable::DeleteSlotObjects(Slot& slot) {
  // Without the delete entry point the objects stay with the context; the
  // slot forgets them all the same.
  const GlExtensionTable& gl = GlExtensions();
  // Each of the three handles is deleted if non-zero and zeroed in every case.
  for (GLhandleARB* object : {&slot.program, &slot.vertexShader, &slot.fragmentShader}) {
    if (*object != 0 && gl.glDeleteObjectARB != nullptr) gl.glDeleteObjectARB(*object);
    *object = 0;
  }
}

void ShaderTable::Use(int slot) {
  const GlExtensionTable& gl = GlExtensions();
  // Without the bind entry point, even the current slot is left unchanged.
  if (gl.glUseProgramObjectARB == nullptr) return;
  if (slot < 0 || slot >= kSlots) {
    gl.glUseProgramObjectARB(0);
    current_ = -1;
    return;
  }
  // A valid slot with no program still becomes current while program 0 is bound. Locate then
  // returns -1 for it silently.
  current_ = slot;
  gl.glUseProgramObjectARB(slots_[slot].program);
}

GLint ShaderTable::Locate(std::string_view name, bool canSet, LocationLookup lookup, const char* undefined) {
  if (current_ < 0 || slots_[current_].program == 0 || lookup == nullptr || !canSet) return -1;
  const GLint location = lookup(slots_[current_].program, Text(name).c_str());
  if (location == -1) {
    sink_(undefined);
    sink_(name);
  }
  return location;
}

void ShaderTable::SetUniform(std::string_view name, float value) {
  const GlExtensionTable& gl = GlExtensions();
  const GLint location = Locate(name, gl.glUniform1fARB != nullptr, gl.glGetUniformLocationARB, "undefined uniform:");
  if (location != -1) gl.glUniform1fARB(location, value);
}

void ShaderTable::SetIntUniform(std::string_view name, int value) {
  const GlExtensionTable& gl = GlExtensions();
  const GLint location = Locate(name, gl.glUniform1iARB != nullptr, gl.glGetUniformLocationARB, "undefined uniform:");
  if (location != -1) gl.glUniform1iARB(location, value);
}

void ShaderTable::SetAttribute(std::string_view name, float value) {
  const GlExtensionTable& gl = GlExtensions();
  const GLint location = Locate(name, gl.glVertexAttrib1fARB != nullptr, gl.glGetAttribLocationARB, "undefined attrib:");
  // The cast to GLuint happens only after -1 has been excluded.
  if (location != -1) gl.glVertexAttrib1fARB(static_cast<GLuint>(location), value);
}

void ShaderTable::ReleaseAll() {
  const GlExtensionTable& gl = GlExtensions();
  // Unbinds only when a slot is current, then deletes every slot's objects.
  if (current_ >= 0 && gl.glUseProgramObjectARB != nullptr) gl.glUseProgramObjectARB(0);
  current_ = -1;
  for (Slot& slot : slots_) DeleteSlotObjects(slot);
}

}  // namespace ravelin::gfx3d
