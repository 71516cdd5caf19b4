// Calling functions of shared libraries by module and function name.
#include "files/file_names.h"
#include "files/module_registry.h"
#include "platform/shared_library.h"
#include "ravelin.h"

namespace ravelin {

// The one place that reads and writes a RtLibraryFunction's address.
struct LibraryCalls {
  static void Set(RtLibraryFunction& function, void* address) {
    function.address_ = address;
    function.generation_ = address != nullptr ? files::LoadedModules().Generation() : 0;
  }

  // Puts the arguments into their registers and hands the address over; false
  // (error 3) when there is nothing to call: not found, its module closed at
  // the end of the run, or more arguments than the registers hold.
  static bool Prepare(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments,
                      platform::RegisterArguments& registers, void*& address) {
    address = nullptr;
    if (function.address_ == nullptr || function.generation_ != files::LoadedModules().Generation()) {
      RecordError(kErrorNoSuchFile);
      return false;
    }
    int integers = 0, numbers = 0;
    for (const RtCallArgument& argument : arguments) {
      if (argument.isNumber()) {
        if (numbers == platform::RegisterArguments::kNumberCount) break;
        registers.numbers[numbers++] = argument.number();
      } else {
        if (integers == platform::RegisterArguments::kIntegerCount) break;
        registers.integers[integers++] = argument.integer();
      }
    }
    if (integers + numbers != static_cast<int>(arguments.size())) {
      RecordError(kErrorNoSuchFile);
      return false;
    }
    address = function.address_;
    return true;
  }
};

}  // namespace ravelin

void DECLARE(const RtString& module, const RtString& name, RtLibraryFunction& function) {
  using namespace ravelin;
  LibraryCalls::Set(function, nullptr);
  void* library = files::LoadedModules().Open(files::TextOf(module));
  if (library == nullptr) {
    DEBUG_PRINT(RtString("DECLARE module not found: ") + module + "\n");
    return;
  }
  const std::string_view symbol = files::TextOf(name);
  if (!files::UsableFileName(symbol)) return;
  LibraryCalls::Set(function, platform::FindLibraryFunction(library, std::string(symbol)));
}

namespace {
// The integer register's value after the call; 0 when nothing was called.
std::int64_t CallForInteger(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  ravelin::platform::RegisterArguments registers;
  void* address = nullptr;
  if (!ravelin::LibraryCalls::Prepare(function, arguments, registers, address)) return 0;
  return ravelin::platform::CallForInteger(address, registers);
}
}  // namespace

void LIBRARY_CALL(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  CallForInteger(function, arguments);
}

RtInt LIBRARY_CALL_INT(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  // An int comes back in the low half of the register; the upper half is not defined.
  return static_cast<RtInt>(static_cast<std::uint32_t>(CallForInteger(function, arguments)));
}

RtNumber LIBRARY_CALL_NUMBER(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  ravelin::platform::RegisterArguments registers;
  void* address = nullptr;
  if (!ravelin::LibraryCalls::Prepare(function, arguments, registers, address)) return 0.0;
  return ravelin::platform::CallForNumber(address, registers);
}

RtString LIBRARY_CALL_TEXT(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  const std::int64_t text = CallForInteger(function, arguments);
  return RtString(reinterpret_cast<const char*>(static_cast<std::intptr_t>(text)));  // null reads as ""
}

void* LIBRARY_CALL_POINTER(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(CallForInteger(function, arguments)));
}
