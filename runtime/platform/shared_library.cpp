#include <dlfcn.h>     // Required for: dlopen(), dlsym(), dlclose()
#include <sys/stat.h>  // Required for: stat()

#include "platform/shared_library.h"

namespace ravelin::platform {

namespace {
std::string lastError;
}  // namespace

void* OpenSharedLibrary(const std::string& name) {
  // The loader reads whatever a path names: a FIFO would hold it forever, and
  // a device or a folder has nothing to load. A name without a slash is the
  // loader's own search among the system's libraries.
  struct stat info {};
  if (name.find('/') != std::string::npos && (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
    lastError = name + ": no regular file by this name";
    return nullptr;
  }
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    lastError = why != nullptr ? why : name + ": not loaded";
  }
  return library;
}

std::string SharedLibraryError() { return lastError; }

void* FindLibraryFunction(void* library, const std::string& name) {
  return library != nullptr ? dlsym(library, name.c_str()) : nullptr;
}

void CloseSharedLibrary(void* library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace ravelin::platform
