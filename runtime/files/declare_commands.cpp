// Calling functions of shared libraries found by module and symbol or C declaration.
#include <cfloat>
#include <cmath>
#include <vector>

#include "files/c_declaration.h"
#include "files/file_names.h"
#include "files/module_registry.h"
#include "platform/foreign_call.h"
#include "platform/shared_library.h"
#include "ravelin.h"

namespace ravelin {

namespace {
using platform::CType;
using platform::CValue;

// A call by symbol alone passes what the registers hold, as it always has: six
// integers and pointers, eight doubles.
constexpr int kRegisterIntegers = 6;
constexpr int kRegisterNumbers = 8;

bool IsInteger(CType type) {
  return type != CType::kVoid && type != CType::kFloat && type != CType::kDouble && type != CType::kPointer;
}

// The values a number may convert to in an integer type (beyond them C leaves the result undefined).
void IntegerRange(CType type, double& lowest, double& highest) {
  switch (type) {
    case CType::kInt8: lowest = -128.0, highest = 127.0; return;
    case CType::kUInt8: lowest = 0.0, highest = 255.0; return;
    case CType::kInt16: lowest = -32768.0, highest = 32767.0; return;
    case CType::kUInt16: lowest = 0.0, highest = 65535.0; return;
    case CType::kInt32: lowest = -2147483648.0, highest = 2147483647.0; return;
    case CType::kUInt32: lowest = 0.0, highest = 4294967295.0; return;
    case CType::kUInt64: lowest = 0.0, highest = 18446744073709549568.0; return;  // the last double below 2^64
    default: lowest = -9223372036854775808.0, highest = 9223372036854774784.0; return;  // the last double below 2^63
  }
}

// A number as C converts it to an integer type, toward zero; false when it has
// no value there (NaN, infinite, out of range).
bool NumberToInteger(double number, CType type, std::int64_t& integer) {
  if (!std::isfinite(number)) return false;
  double lowest = 0.0, highest = 0.0;
  IntegerRange(type, lowest, highest);
  const double whole = std::trunc(number);
  if (whole < lowest || whole > highest) return false;
  integer = whole >= 9223372036854775808.0 ? static_cast<std::int64_t>(static_cast<std::uint64_t>(whole))
                                            : static_cast<std::int64_t>(whole);
  return true;
}

// Beyond float's range a double becomes an infinity, as the hardware rounds it.
float NumberToFloat(double number) {
  if (number > FLT_MAX) return HUGE_VALF;
  if (number < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(number);
}

// An argument converted to a declared parameter's type, as a C prototype would;
// false for what C would not convert (a number to a pointer, a pointer to a number).
bool ToParameter(const RtCallArgument& argument, CType type, CValue& value) {
  const bool isNumber = argument.IsNumber();
  const bool isPointer = argument.ArgumentKind() == RtCallArgument::Kind::kPointer;
  switch (type) {
    case CType::kFloat:
      if (isPointer) return false;
      value.single = isNumber ? NumberToFloat(argument.Number()) : static_cast<float>(argument.Integer());
      return true;
    case CType::kDouble:
      if (isPointer) return false;
      value.number = isNumber ? argument.Number() : static_cast<double>(argument.Integer());
      return true;
    case CType::kPointer:
      if (isNumber) return false;
      value.pointer = reinterpret_cast<void*>(static_cast<std::intptr_t>(argument.Integer()));
      return true;
    case CType::kVoid:
      return false;
    default:
      if (isNumber) return NumberToInteger(argument.Number(), type, value.integer);
      value.integer = argument.Integer();  // narrowed to its width when passed
      return true;
  }
}

// An argument as it goes without a declared type: through "..." (ints as int)
// or to a function found by symbol (ints widened to 64 bits, as registers hold them).
CType PassedAs(const RtCallArgument& argument, bool intsAsInt, CValue& value) {
  switch (argument.ArgumentKind()) {
    case RtCallArgument::Kind::kNumber: value.number = argument.Number(); return CType::kDouble;
    case RtCallArgument::Kind::kPointer:
      value.pointer = reinterpret_cast<void*>(static_cast<std::intptr_t>(argument.Integer()));
      return CType::kPointer;
    case RtCallArgument::Kind::kInt: value.integer = argument.Integer(); return intsAsInt ? CType::kInt32 : CType::kInt64;
    case RtCallArgument::Kind::kInt64: break;
  }
  value.integer = argument.Integer();
  return CType::kInt64;
}

// A call's result, as the type it came back as.
struct Returned {
  CType type = CType::kVoid;
  CValue value{};
};

std::int64_t AsInteger(const Returned& r) {
  std::int64_t integer = 0;
  switch (r.type) {
    case CType::kVoid: return 0;
    case CType::kFloat: return NumberToInteger(r.value.single, CType::kInt64, integer) ? integer : 0;
    case CType::kDouble: return NumberToInteger(r.value.number, CType::kInt64, integer) ? integer : 0;
    case CType::kPointer: return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(r.value.pointer));
    default: return r.value.integer;
  }
}

double AsNumber(const Returned& r) {
  switch (r.type) {
    case CType::kFloat: return r.value.single;
    case CType::kDouble: return r.value.number;
    case CType::kVoid:
    case CType::kPointer: return 0.0;
    case CType::kUInt64: return static_cast<double>(static_cast<std::uint64_t>(r.value.integer));
    default: return static_cast<double>(r.value.integer);
  }
}

void* AsPointer(const Returned& r) {
  if (r.type == CType::kPointer) return r.value.pointer;
  if (!IsInteger(r.type)) return nullptr;
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(r.value.integer));
}
}  // namespace

// The one place that reads and writes a RtLibraryFunction's address and declaration.
struct LibraryCalls {
  static void Set(RtLibraryFunction& function, void* address, std::uint32_t declaration) {
    function.address_ = address;
    function.generation_ = address != nullptr ? files::LoadedModules().Generation() : 0;
    function.declaration_ = address != nullptr ? declaration : 0;
  }

  // Converts the arguments and makes the call; a function found by symbol
  // returns `undeclared`. False (error 3) when nothing was called: not found,
  // its module closed at the end of the run, or arguments it does not take.
  static bool Call(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments,
                   CType undeclared, Returned& returned) {
    returned = Returned{};
    if (function.address_ == nullptr || function.generation_ != files::LoadedModules().Generation() ||
        arguments.size() > static_cast<std::size_t>(platform::kMaxCallArguments)) {
      RecordError(kErrorNoSuchFile);
      return false;
    }
    std::vector<CType> types(arguments.size());
    std::vector<CValue> values(arguments.size());
    platform::CallShape shape;
    if (!(function.declaration_ != 0 ? Declared(function.declaration_, arguments, shape, types, values)
                                     : Undeclared(arguments, types, values))) {
      RecordError(kErrorNoSuchFile);
      return false;
    }
    if (function.declaration_ == 0) shape.result = undeclared;
    if (!platform::CallCFunction(function.address_, shape, types, values, returned.value)) {
      RecordError(kErrorNoSuchFile);
      return false;
    }
    returned.type = shape.result;
    return true;
  }

 private:
  static bool Declared(std::uint32_t number, std::initializer_list<RtCallArgument> arguments, platform::CallShape& shape,
                       std::vector<CType>& types, std::vector<CValue>& values) {
    const files::CDeclaration* declaration = files::LoadedModules().Declaration(number);
    if (declaration == nullptr) return false;
    const std::size_t fixed = declaration->parameters.size();
    if (arguments.size() < fixed || (arguments.size() > fixed && !declaration->variadic)) return false;
    shape.result = declaration->result;
    shape.variadic = declaration->variadic;
    shape.fixedCount = static_cast<int>(fixed);
    std::size_t i = 0;
    for (const RtCallArgument& argument : arguments) {
      if (i < fixed) {
        types[i] = declaration->parameters[i];
        if (!ToParameter(argument, types[i], values[i])) return false;
      } else {
        types[i] = PassedAs(argument, true, values[i]);
      }
      ++i;
    }
    return true;
  }

  static bool Undeclared(std::initializer_list<RtCallArgument> arguments, std::vector<CType>& types,
                         std::vector<CValue>& values) {
    int integers = 0, numbers = 0;
    std::size_t i = 0;
    for (const RtCallArgument& argument : arguments) {
      types[i] = PassedAs(argument, false, values[i]);
      const bool isNumber = types[i] == CType::kDouble;
      int& used = isNumber ? numbers : integers;
      if (++used > (isNumber ? kRegisterNumbers : kRegisterIntegers)) return false;
      ++i;
    }
    return true;
  }
};

}  // namespace ravelin

void DECLARE(const RtString& module, const RtString& name, RtLibraryFunction& function) {
  using namespace ravelin;
  LibraryCalls::Set(function, nullptr, 0);
  void* library = files::LoadedModules().Open(files::TextOf(module));
  if (library == nullptr) {
    DEBUG_PRINT(RtString("DECLARE module not found: ") + module + "\n");
    return;
  }
  const std::string_view text = files::TextOf(name);
  if (!files::UsableFileName(text)) return;
  if (!files::IsCDeclaration(text)) {
    LibraryCalls::Set(function, platform::FindLibraryFunction(library, std::string(text)), 0);
    return;
  }
  std::optional<files::CDeclaration> declaration = files::ParseCDeclaration(text);
  if (!declaration) {
    DEBUG_PRINT(RtString("DECLARE declaration not understood: ") + name + "\n");
    return;
  }
  void* address = platform::FindLibraryFunction(library, declaration->name);
  if (address == nullptr) return;
  LibraryCalls::Set(function, address, files::LoadedModules().AddDeclaration(std::move(*declaration)));
}

void LIBRARY_CALL(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  ravelin::Returned returned;
  ravelin::LibraryCalls::Call(function, arguments, ravelin::platform::CType::kVoid, returned);
}

RtInt LIBRARY_CALL_INT(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  ravelin::Returned returned;
  if (!ravelin::LibraryCalls::Call(function, arguments, ravelin::platform::CType::kInt32, returned)) return 0;
  return static_cast<RtInt>(static_cast<std::uint32_t>(ravelin::AsInteger(returned)));  // the low 32 bits, as C narrows
}

RtNumber LIBRARY_CALL_NUMBER(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  ravelin::Returned returned;
  if (!ravelin::LibraryCalls::Call(function, arguments, ravelin::platform::CType::kDouble, returned)) return 0.0;
  return ravelin::AsNumber(returned);
}

RtString LIBRARY_CALL_TEXT(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  ravelin::Returned returned;
  if (!ravelin::LibraryCalls::Call(function, arguments, ravelin::platform::CType::kPointer, returned)) return RtString();
  if (returned.type != ravelin::platform::CType::kPointer) return RtString();  // only a pointer result is a text
  return RtString(static_cast<const char*>(returned.value.pointer));  // null reads as ""
}

void* LIBRARY_CALL_POINTER(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments) {
  ravelin::Returned returned;
  if (!ravelin::LibraryCalls::Call(function, arguments, ravelin::platform::CType::kPointer, returned)) return nullptr;
  return ravelin::AsPointer(returned);
}
