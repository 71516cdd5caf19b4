/*
 * Calls a C function pointer through libffi. Each argument's CType picks a libffi type descriptor,
 * and its CValue is narrowed into a Slot of exactly that type. Pointers to those slots go to
 * ffi_call, and the returned slot is widened back into a CValue. CallCFunction checks the argument
 * counts and the variadic shape, then prepares the call interface; any refusal returns false
 * before the function runs. All argument storage is fixed stack arrays of kMaxCallArguments
 * entries.
 */
#include <ffi.h>  // Required for: ffi_prep_cif(), ffi_prep_cif_var(), ffi_call()

#include <cstring>

#include "platform/foreign_call.h"

namespace ravelin::platform {

namespace {
ffi_type* FfiTypeOf(CType type) {
  switch (type) {
    case CType::kVoid: return &ffi_type_void;
    case CType::kInt8: return &ffi_type_sint8;
    case CType::kUInt8: return &ffi_type_uint8;
    case CType::kInt16: return &ffi_type_sint16;
    case CType::kUInt16: return &ffi_type_uint16;
    case CType::kInt32: return &ffi_type_sint32;
    case CType::kUInt32: return &ffi_type_uint32;
    case CType::kInt64: return &ffi_type_sint64;
    case CType::kUInt64: return &ffi_type_uint64;
    case CType::kFloat: return &ffi_type_float;
    case CType::kDouble: return &ffi_type_double;
    case CType::kPointer: return &ffi_type_pointer;
  }
  // Reached only for a value outside the enum.
  return nullptr;
}

// libffi reads each argument from memory of exactly its type's size.
union Slot {
  std::int8_t i8;
  std::uint8_t u8;
  std::int16_t i16;
  std::uint16_t u16;
  std::int32_t i32;
  std::uint32_t u32;
  std::int64_t i64;
  std::uint64_t u64;
  float f;
  double d;
  void* p;
};

Slot SlotOf(CType type, const CValue& value) {
  Slot slot;
  // Zeroed so the bytes beyond the member written below are defined.
  std::memset(&slot, 0, sizeof slot);
  // Example: integer 300 passed as kInt8 keeps its low byte, 44; -1 passed as kUInt8 becomes 255.
  const std::uint64_t bits = static_cast<std::uint64_t>(value.integer);
  switch (type) {
    case CType::kVoid: break;
    case CType::kInt8: slot.i8 = static_cast<std::int8_t>(bits); break;
    case CType::kUInt8: slot.u8 = static_cast<std::uint8_t>(bits); break;
    case CType::kInt16: slot.i16 = static_cast<std::int16_t>(bits); break;
    case CType::kUInt16: slot.u16 = static_cast<std::uint16_t>(bits); break;
    case CType::kInt32: slot.i32 = static_cast<std::int32_t>(bits); break;
    case CType::kUInt32: slot.u32 = static_cast<std::uint32_t>(bits); break;
    case CType::kInt64: slot.i64 = value.integer; break;
    case CType::kUInt64: slot.u64 = bits; break;
    // Floating types read their own union member; the integer is not converted.
    case CType::kFloat: slot.f = value.single; break;
    case CType::kDouble: slot.d = value.number; break;
    case CType::kPointer: slot.p = value.pointer; break;
  }
  return slot;
}

// Integers narrower than a register come back widened to ffi_arg.
CValue ValueOf(CType type, const Slot& returned) {
  CValue value;
  value.integer = 0;
  // Narrowing the widened register value to the declared width and then extending it restores the
  // value; for example, low byte 0xFF comes back as -1 for kInt8 and 255 for kUInt8.
  const ffi_arg wide = static_cast<ffi_arg>(returned.u64);
  switch (type) {
    case CType::kVoid: break;
    case CType::kInt8: value.integer = static_cast<std::int8_t>(wide); break;
    case CType::kUInt8: value.integer = static_cast<std::uint8_t>(wide); break;
    case CType::kInt16: value.integer = static_cast<std::int16_t>(wide); break;
    case CType::kUInt16: value.integer = static_cast<std::uint16_t>(wide); break;
    case CType::kInt32: value.integer = static_cast<std::int32_t>(wide); break;
    case CType::kUInt32: value.integer = static_cast<std::uint32_t>(wide); break;
    // 64-bit results are read from the full slot, not through ffi_arg.
    case CType::kInt64: value.integer = returned.i64; break;
    case CType::kUInt64: value.integer = static_cast<std::int64_t>(returned.u64); break;
    case CType::kFloat: value.single = returned.f; break;
    case CType::kDouble: value.number = returned.d; break;
    case CType::kPointer: value.pointer = returned.p; break;
  }
  return value;
}
}  // namespace

bool CallCFunction(void* function, const CallShape& shape, std::span<const CType> types,
                   std::span<const CValue> values, CValue& result) {
  // Set first, so a refused call still leaves a defined result.
  result.integer = 0;
  const std::size_t count = types.size();
  if (function == nullptr || count != values.size() || count > static_cast<std::size_t>(kMaxCallArguments)) return false;
  // A variadic call needs at least one fixed argument, and no more fixed ones than were given.
  // Example: fixedCount 1 with 3 arguments means 1 declared parameter and 2 promoted extras.
  if (shape.variadic && (shape.fixedCount < 1 || static_cast<std::size_t>(shape.fixedCount) > count)) return false;

  ffi_type* argumentTypes[kMaxCallArguments];
  Slot slots[kMaxCallArguments];
  void* argumentValues[kMaxCallArguments];
  for (std::size_t i = 0; i < count; ++i) {
    // Void is valid only as the result type.
    if (types[i] == CType::kVoid) return false;
    argumentTypes[i] = FfiTypeOf(types[i]);
    slots[i] = SlotOf(types[i], values[i]);
    // The pointers lead into slots, which stay alive in this frame through ffi_call.
    argumentValues[i] = &slots[i];
  }

  ffi_cif cif;
  const ffi_status prepared =
      shape.variadic ? ffi_prep_cif_var(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(shape.fixedCount),
                                        static_cast<unsigned>(count), FfiTypeOf(shape.result), argumentTypes)
                     : ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(count), FfiTypeOf(shape.result),
                                    argumentTypes);
  // libffi refuses shapes its calling convention cannot express.
  if (prepared != FFI_OK) return false;

  Slot returned;  // at least an ffi_arg, as libffi writes small integers widened
  static_assert(sizeof(Slot) >= sizeof(ffi_arg));
  std::memset(&returned, 0, sizeof returned);
  // The result is written into returned, which is zeroed above; a void result therefore comes back
  // as 0.
  ffi_call(&cif, reinterpret_cast<void (*)()>(function), &returned, argumentValues);
  // The returned slot is read according to shape.result, not according to any argument type.
  result = ValueOf(shape.result, returned);
  return true;
}

}  // namespace ravelin::platform
