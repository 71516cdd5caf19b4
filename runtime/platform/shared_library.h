// Shared libraries opened by name, and the addresses of their functions
// (calls into them: foreign_call.h).
#pragma once

#include <string>

namespace ravelin::platform {

// ---- Shared libraries (shared_library.cpp) ----
// Opens a shared object by file name, path, or a name the dynamic loader finds
// ("libm.so.6"); every symbol is resolved now, so a library with missing
// dependencies fails here instead of at a later call. A path (a name with a
// slash) is refused unless it names a regular file, links followed: a FIFO, a
// device or a folder is never handed to the loader. Null on failure.
void* OpenSharedLibrary(const std::string& name);
std::string SharedLibraryError();  // why the last OpenSharedLibrary failed, in the loader's words
void* FindLibraryFunction(void* library, const std::string& name);  // null when absent
void CloseSharedLibrary(void* library);

}  // namespace ravelin::platform
