// Running other programs.
#include "files/file_names.h"
#include "platform/process.h"
#include "ravelin.h"

// `show` asks for the started program's window to be shown or hidden; a Linux
// program opens its windows as it likes, so it has no effect here.
RtNumber PROCESS_RUN(const RtString& commandLine, RtInt wait, RtInt /*show*/, RtNumber& exitCode) {
  using ravelin::platform::RunOutcome;
  exitCode = 0;
  const std::string_view line = ravelin::files::TextOf(commandLine);
  if (!ravelin::files::UsableFileName(line)) return 0;  // empty, or cut short by a NUL
  int code = 0;
  switch (ravelin::platform::RunProcess(std::string(line), wait != 0, code)) {
    case RunOutcome::kNotStarted: return 0;
    case RunOutcome::kEndRequested: APP_END();  // asked to end while waiting: the started program runs on
    case RunOutcome::kStarted: break;
  }
  exitCode = code;
  return 1;
}
