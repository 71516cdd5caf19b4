/*
 * Keeps the shared libraries opened by name, and the C declarations used to call into them, in one
 * process-wide registry. Open returns a handle already registered under the same name before it
 * asks the platform loader. ReleaseAll closes every handle, clears the declarations and advances
 * the generation, so numbers and addresses found earlier can be told stale.
 */
#include "files/module_registry.h"

#include "files/file_names.h"
#include "platform/shared_library.h"
#include "values/ascii_case.h"

namespace ravelin::files {

namespace {
// Only the last four characters are lowered, so "X.DLL" and "x.Dll" are both caught.
bool IsWindowsLibraryName(std::string_view name) { return name.size() >= 4 && AsciiLowered(name.substr(name.size() - 4)) == ".dll"; }
}  // namespace

void* ModuleRegistry::Open(std::string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return handles_[i];
  }
  // Unusable or Windows library names never reach the loader. A failed open registers nothing, so
  // a later Open of the same name tries again.
  if (!UsableFileName(name) || IsWindowsLibraryName(name)) return nullptr;
  void* handle = platform::OpenSharedLibrary(std::string(name));
  if (handle == nullptr) return nullptr;
  handles_.push_back(handle);
  names_.emplace_back(name);
  return handle;
}

void ModuleRegistry::ReleaseAll() {
  for (void* handle : handles_) platform::CloseSharedLibrary(handle);
  handles_.clear();
  names_.clear();
  declarations_.clear();
  ++generation_;
}

std::uint32_t ModuleRegistry::AddDeclaration(CDeclaration declaration) {
  declaration.name.clear();  // only the types matter to a call
  for (std::size_t i = 0; i < declarations_.size(); ++i) {
    const CDeclaration& known = declarations_[i];
    // Declarations are compared on result, parameters and variadic with their names cleared, so
    // two functions of one signature share a number. The third distinct signature added gets 3.
    if (known.result == declaration.result && known.parameters == declaration.parameters &&
        known.variadic == declaration.variadic) {
      return static_cast<std::uint32_t>(i + 1);
    }
  }
  declarations_.push_back(std::move(declaration));
  return static_cast<std::uint32_t>(declarations_.size());
}

const CDeclaration* ModuleRegistry::Declaration(std::uint32_t number) const {
  return number >= 1 && number <= declarations_.size() ? &declarations_[number - 1] : nullptr;
}

ModuleRegistry& LoadedModules() {
  static ModuleRegistry& registry = *new ModuleRegistry;  // never destroyed: the files' stop releases it
  return registry;
}

}  // namespace ravelin::files
