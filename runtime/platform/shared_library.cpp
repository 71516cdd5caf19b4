#include <dlfcn.h>  // Required for: dlopen(), dlsym(), dlclose()

#include "platform/shared_library.h"

#if !defined(__x86_64__)
#error "the register calls below follow the x86-64 System V calling convention"
#endif

namespace ravelin::platform {

void* OpenSharedLibrary(const std::string& name) { return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FindLibraryFunction(void* library, const std::string& name) {
  return library != nullptr ? dlsym(library, name.c_str()) : nullptr;
}

void CloseSharedLibrary(void* library) {
  if (library != nullptr) dlclose(library);
}

namespace {
// Declared variadic after the six integers, so the doubles travel in the
// vector registers and the caller also tells a variadic function (printf)
// how many of them there are (%al), which a fixed declaration would not.
using IntegerCall = std::int64_t (*)(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                     std::int64_t, ...);
using NumberCall = double (*)(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                              std::int64_t, ...);
}  // namespace

std::int64_t CallForInteger(void* function, const RegisterArguments& a) {
  const std::int64_t* i = a.integers;
  const double* n = a.numbers;
  return reinterpret_cast<IntegerCall>(function)(i[0], i[1], i[2], i[3], i[4], i[5], n[0], n[1], n[2], n[3], n[4],
                                                 n[5], n[6], n[7]);
}

double CallForNumber(void* function, const RegisterArguments& a) {
  const std::int64_t* i = a.integers;
  const double* n = a.numbers;
  return reinterpret_cast<NumberCall>(function)(i[0], i[1], i[2], i[3], i[4], i[5], n[0], n[1], n[2], n[3], n[4],
                                                n[5], n[6], n[7]);
}

}  // namespace ravelin::platform
