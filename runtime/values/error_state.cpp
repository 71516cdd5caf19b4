// The process-wide error state and the program's commands that read and set it.
#include <cstdio>

#include "ravelin.h"
#include "values/int_truncation.h"

namespace ravelin {

namespace {
// constinit sets this up before any dynamic initialization, so start-up code may already record
// errors.
constinit ErrorState processErrors;
}  // namespace

ErrorState& Errors() { return processErrors; }

// The error is stamped with the line that was running when it was recorded.
void RecordError(int code) {
  processErrors.errorCode = code;
  processErrors.errorLine = processErrors.currentLine;
}

void FatalError(int code) {
  RecordError(code);
  APP_END();
}

}  // namespace ravelin

namespace {

const char* ErrorWord(std::int32_t code) {
  switch (code) {
    case ravelin::kErrorNone:
      return "success";
    case ravelin::kErrorNoSuchFile:
      return "no such file";
    case ravelin::kErrorOutOfMemory:
      return "out of memory";
    case ravelin::kErrorOutOfBounds:
      return "out of bounds";
    case ravelin::kErrorOutOfData:
      return "out of data";
    default:
      return "unknown error";
  }
}

}  // namespace

RtString ERROR_TEXT() {
  const std::int32_t code = ravelin::Errors().errorCode;
  char text[64];
  // %.4d pads to four digits: code 5 prints as 0005 and -5 as -0005, followed by the word.
  std::snprintf(text, sizeof text, "%.4d %s", static_cast<int>(code), ErrorWord(code));
  return RtString(text);
}

RtNumber ERROR_SET(RtNumber code) {
  // 2.7 records 2 and NaN records 0, yet the argument comes back unchanged.
  ravelin::RecordError(ravelin::TruncateToInt32(code));
  return code;
}

RtNumber ERROR_CLEAR() {
  // Only the code resets; errorLine keeps the line of the last error.
  ravelin::Errors().errorCode = 0;
  return 0;
}
