#include <dlfcn.h>  // Required for: dlopen(), dlsym(), dlclose()

#include "platform/shared_library.h"

namespace ravelin::platform {

void* OpenSharedLibrary(const std::string& name) { return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FindLibraryFunction(void* library, const std::string& name) {
  return library != nullptr ? dlsym(library, name.c_str()) : nullptr;
}

void CloseSharedLibrary(void* library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace ravelin::platform
