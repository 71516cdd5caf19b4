// Calling the program's functions by name.
#include <cstring>
#include <string>

#include "frame/runtime_state.h"

ProgramFunction FUNCTION_FIND(const char* name) {
  const FunctionNameEntry* entry = ravelin::Runtime().functionTable;
  if (entry == nullptr || name == nullptr) return nullptr;
  for (; entry->function != nullptr; ++entry) {
    if (entry->name != nullptr && std::strcmp(entry->name, name) == 0) return entry->function;
  }
  return nullptr;
}

RtNumber CALL_BY_NAME(const RtString& name) {
  if (ProgramFunction function = FUNCTION_FIND(name.Data())) {
    function();
    return 1;
  }
  // Both callbacks are optional: a program without them is not an error.
  if (std::strcmp(name.Data(), "RVL_ON_QUIT") == 0 || std::strcmp(name.Data(), "RVL_WIN32_MSG") == 0) {
    return 0;
  }
  DEBUG_PRINT(RtString("CALLBYNAME \"") + name + "\" *** failed ***\n");
  return 0;
}
