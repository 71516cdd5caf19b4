// The shader commands: thin checks over the engine's shader slots.
#include <string_view>

#include "gfx3d/engine3d.h"
#include "ravelin.h"

using ravelin::gfx3d::Engine3D;

namespace {
// Wraps the runtime string's bytes together with its length, so no terminating zero is needed.
std::string_view View(const RtString& text) { return {text.Data(), text.Length()}; }
}  // namespace

RtInt SHADER_LOAD(RtInt slot, const RtString& vertexFile, const RtString& fragmentFile) {
  ravelin::gfx3d::Dirirari3D* engine = Engine3D();
  // Returns 1 only with an engine and a successful Load. Without an engine, every command here
  // does nothing.
  return engine != nullptr && engine->shaders.Load(slot, View(vertexFile), View(fragmentFile)) ? 1 : 0;
}

void SHADER_USE(RtInt slot) {
  if (ravelin::gfx3d::Dirirari3D* engine = Engine3D()) engine->shaders.Use(slot);
}

void SHADER_UNIFORM(const RtString& name, RtNumber value) {
  // The runtime number is narrowed to float for the single-float uniform.
  if (ravelin::gfx3d::Dirirari3D* engine = Engine3D()) engine->shaders.SetUniform(View(name), static_cast<float>(value));
}

void SHADER_UNIFORM_INT(const RtString& name, RtInt value) {
  if (ravelin::gfx3d::Dirirari3D* engine = Engine3D()) engine->shaders.SetIntUniform(View(name), value);
}

void SHADER_ATTRIBUTE(const RtString& name, RtNumber value) {
  if (ravelin::gfx3d::Dirirari3D* engine = Engine3D()) engine->shaders.SetAttribute(View(name), static_cast<float>(value));
}

void SHADER_TEXTURES(RtInt spriteA, RtInt spriteB) {
  if (ravelin::gfx3d::Dirirari3D* engine = Engine3D()) engine->SetTextures(spriteA, spriteB);
}
