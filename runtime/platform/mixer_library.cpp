#include "platform/mixer_library.h"

#include "platform/shared_library.h"

namespace ravelin::platform {

namespace {
MixerFunctions functions;
bool loaded = false;
std::string loadError;

// Fills `table` from the opened library; the name of the first function it
// lacks, or empty when it has them all.
std::string ResolveAll(void* library, MixerFunctions& table) {
#define RAVELIN_MIXER_RESOLVE(name)                                                     \
  table.name = reinterpret_cast<decltype(table.name)>(FindLibraryFunction(library, #name)); \
  if (table.name == nullptr) return #name;
  RAVELIN_MIXER_FUNCTIONS(RAVELIN_MIXER_RESOLVE)
#undef RAVELIN_MIXER_RESOLVE
  return {};
}
}  // namespace

const MixerFunctions* MixerLibrary() {
  if (loaded) return &functions;
  void* library = OpenSharedLibrary(kMixerLibraryName);
  if (library == nullptr) {
    loadError = std::string("SDL2_mixer could not be loaded (") + kMixerLibraryName + "): " + SharedLibraryError();
    return nullptr;
  }
  MixerFunctions table;
  const std::string missing = ResolveAll(library, table);
  if (!missing.empty()) {
    CloseSharedLibrary(library);
    loadError = std::string("SDL2_mixer (") + kMixerLibraryName + ") has no " + missing +
                ": version 2.6 or later is needed";
    return nullptr;
  }
  // Never closed: the mixer's decoders and its device thread may still hold
  // code of it after Mix_Quit, and reopening it each run would cost the load again.
  functions = table;
  loaded = true;
  return &functions;
}

std::string MixerLibraryError() { return loadError; }

}  // namespace ravelin::platform
