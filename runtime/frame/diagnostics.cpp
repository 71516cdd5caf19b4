// Debugger output, breakpoints, the console, assertions and the error state
// commands of the diagnostics layer.
#include <cstdio>
#include <string>

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "input/input_state.h"
#include "platform/debugger.h"
#include "values/int_truncation.h"

using ravelin::Runtime;

// Without an attached debugger the text goes nowhere; with one it is sent after the prefix TX,
// copied by length so bytes after an embedded NUL are kept.
void DEBUG_PRINT(const RtString& text) {
  if (!ravelin::platform::DebuggerAttached()) return;
  ravelin::platform::DebuggerOutput("TX" + std::string(text.Data(), text.Length()));
}

void DEBUG_BREAK(RtInt line) {
  using namespace ravelin;
  if (!platform::DebuggerAttached()) return;
  RuntimeState& rt = Runtime();
  char text[16];
  std::snprintf(text, sizeof text, "BP%x", static_cast<unsigned>(line));
  if (rt.renderer && rt.renderer->Window()) rt.renderer->Window()->Hide();
  platform::DebuggerOutput(text);
  SetPaused(false);
  if (rt.input) {
    rt.input->PollKeyboard(false);
    rt.input->RaiseNewFrame();
  }
  rt.windowHiddenByDebugger = true;
}

void DEBUG_CONSOLE() { ravelin::platform::AttachConsole(); }

void SOURCE_LINE_SET(RtInt sourceLine, RtInt errorLine) {
  ravelin::ErrorState& e = ravelin::Errors();
  e.sourceLine = sourceLine;
  e.currentLine = errorLine;
}

// NaN and values beyond 32 bits give a defined code, as with ERROR_SET.
RtNumber ERROR_RAISE(RtNumber code) {
  // Only the recorded code is truncated; the caller gets the number back unchanged.
  ravelin::RecordError(ravelin::TruncateToInt32(code));
  return code;
}

void ASSERTION_CHECK(RtInt value) {
  // Zero passes; any other value is printed, e.g. "Assertion: Value = 3", and ends in a fatal
  // assertion error.
  if (value == 0) return;
  DEBUG_PRINT(RtString("Assertion: Value = ") + value + "\n");
  ravelin::FatalError(ravelin::kErrorAssertion);
}
