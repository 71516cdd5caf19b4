// Shared libraries opened by name, and calls into their functions.
#pragma once

#include <cstdint>
#include <string>

namespace ravelin::platform {

// ---- Shared libraries (shared_library.cpp) ----
// Opens a shared object by file name, path, or a name the dynamic loader finds
// ("libm.so.6"); every symbol is resolved now, so a library with missing
// dependencies fails here instead of at a later call. Null on failure.
void* OpenSharedLibrary(const std::string& name);
void* FindLibraryFunction(void* library, const std::string& name);  // null when absent
void CloseSharedLibrary(void* library);

// The registers a call of a C function passes its arguments in on x86-64
// (System V): integers and pointers in six integer registers in order,
// doubles in eight vector registers in order, each kind counted on its own.
// So a call passes all fourteen, and the called function reads those its own
// declaration names, whatever their order among each other.
struct RegisterArguments {
  static constexpr int kIntegerCount = 6;
  static constexpr int kNumberCount = 8;
  std::int64_t integers[kIntegerCount] = {};
  double numbers[kNumberCount] = {};
};
// Calls a C function with the registers above; the result comes from the
// integer register (integers, pointers) or the first vector register (double).
std::int64_t CallForInteger(void* function, const RegisterArguments& arguments);
double CallForNumber(void* function, const RegisterArguments& arguments);

}  // namespace ravelin::platform
