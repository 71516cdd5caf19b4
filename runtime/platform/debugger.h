// Debugger output and the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravelin::platform {

// ---- Debugger and console (debugger.cpp) ----
// True when a tracer is attached, or RAVELIN_DEBUG_OUTPUT=1 asks for the output anyway.
bool DebuggerAttached();
void DebuggerOutput(const std::string& text);  // to standard error
bool AttachConsole();  // the controlling terminal becomes standard input and output

}  // namespace ravelin::platform
