// Calls into C functions of shared libraries with raw machine values.
#pragma once

#include <cstdint>
#include <span>

namespace ravelin::platform {

// The C types a call can pass and return; long and size_t are already folded
// into the integer of their width by the caller.
enum class CType : std::uint8_t { kVoid, kInt8, kUInt8, kInt16, kUInt16, kInt32, kUInt32, kInt64, kUInt64, kFloat, kDouble, kPointer };

// One value of a CType: integers of every width in `integer` (narrowed to
// their type when passed, sign- or zero-extended when returned), float in
// `single`, double in `number`.
union CValue {
  std::int64_t integer;
  float single;
  double number;
  void* pointer;
};

// More arguments than any C function in use has; longer calls are refused.
constexpr int kMaxCallArguments = 32;

// What a call returns, and whether it is to a variadic function: then the
// first fixedCount arguments are its declared parameters and the rest must
// already be promoted (int, 64-bit integers, pointers, double).
struct CallShape {
  CType result = CType::kVoid;
  bool variadic = false;
  int fixedCount = 0;  // only for a variadic call
};

// Calls function with the arguments types[i] = values[i]. False, and nothing
// called, when the call cannot be made: too many arguments, a void argument,
// or a shape the calling convention refuses.
bool CallCFunction(void* function, const CallShape& shape, std::span<const CType> types,
                   std::span<const CValue> values, CValue& result);

}  // namespace ravelin::platform
