// The shader slots: GLSL vertex/fragment pairs compiled and linked through the
// ARB shader-object entry points the Renderer fetched, one slot current at a
// time, uniforms and attributes set by name on it.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string_view>

namespace ravelin::gfx3d {

// Where compiler and linker logs and the shader messages go.
using ShaderMessageSink = void (*)(std::string_view text);

class ShaderTable {
 public:
  static constexpr int kSlots = 255;
  struct Slot {
    GLhandleARB program = 0;
    GLhandleARB vertexShader = 0;
    GLhandleARB fragmentShader = 0;
  };

  explicit ShaderTable(ShaderMessageSink sink) : sink_(sink) {}

  // Compiles the named sources (an empty name: no such stage) and links them
  // into the slot, replacing what it held. False on a slot outside 0 … 254,
  // without shader support, on a source that cannot be read, or on a failed
  // compile or link, which leave the slot empty (a half-made program would
  // only hold GL objects until the next load). Both names empty: success with
  // no program (the fixed-function pipeline).
  bool Load(int slot, std::string_view vertexFile, std::string_view fragmentFile);
  // Makes a slot current and binds its program; outside 0 … 254: none (program 0).
  void Use(int slot);
  void SetUniform(std::string_view name, float value);       // on the current program
  void SetIntUniform(std::string_view name, int value);      // for sampler units
  void SetAttribute(std::string_view name, float value);     // a float vertex attribute
  // Every object deleted while the context still lives; no slot current.
  void ReleaseAll();

  int Current() const { return current_; }  // -1: none
  const Slot* Find(int slot) const { return slot >= 0 && slot < kSlots ? &slots_[slot] : nullptr; }

 private:
  bool Build(Slot& target, std::string_view vertexFile, std::string_view fragmentFile);
  bool CompileStage(GLenum type, std::string_view file, GLhandleARB& shader, const char* failure);
  void SendInfoLog(GLhandleARB object);
  void DeleteSlotObjects(Slot& slot);
  using LocationLookup = GLint (*)(GLhandleARB program, const GLcharARB* name);
  // Where a name lies in the current program, or -1: when no program is
  // current or an entry point is missing (canSet false), silently; when the
  // program has no such name, after `undefined` and the name to the sink.
  GLint Locate(std::string_view name, bool canSet, LocationLookup lookup, const char* undefined);

  ShaderMessageSink sink_;
  Slot slots_[kSlots];
  int current_ = -1;
  bool supportWarning_ = true;  // the missing-support message goes out once per table
};

}  // namespace ravelin::gfx3d
