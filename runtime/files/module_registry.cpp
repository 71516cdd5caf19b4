#include "files/module_registry.h"

#include "files/file_names.h"
#include "platform/shared_library.h"
#include "values/ascii_case.h"

namespace ravelin::files {

namespace {
bool IsWindowsLibraryName(std::string_view name) { return name.size() >= 4 && AsciiLowered(name.substr(name.size() - 4)) == ".dll"; }
}  // namespace

void* ModuleRegistry::Open(std::string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return handles_[i];
  }
  if (!UsableFileName(name) || IsWindowsLibraryName(name)) return nullptr;
  void* handle = platform::OpenSharedLibrary(std::string(name));
  if (handle == nullptr) return nullptr;
  handles_.push_back(handle);
  names_.push_back(AsciiLowered(name));
  return handle;
}

void ModuleRegistry::ReleaseAll() {
  for (void* handle : handles_) platform::CloseSharedLibrary(handle);
  handles_.clear();
  names_.clear();
  ++generation_;
}

ModuleRegistry& LoadedModules() {
  static ModuleRegistry registry;
  return registry;
}

}  // namespace ravelin::files
