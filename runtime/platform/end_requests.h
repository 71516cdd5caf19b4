// The outside world asking the program to end: ending signals and a display
// that went away.
#pragma once

namespace ravelin::platform {

// SIGTERM, SIGHUP and SIGINT only raise a flag, which the frame loop reads,
// so the program ends through its normal shutdown. A SIGHUP ignored by the
// parent (nohup) stays ignored.
void CatchEndSignals();
// The ending signal that arrived (SIGTERM, SIGHUP or SIGINT), or 0.
int EndSignalReceived();

// Calls `onLost`, which must not return, when the connection to the display
// breaks. Without it, X would end the process from inside the failing call and
// teardown would then wait forever on the dead connection.
void WatchDisplayLoss(void (*onLost)());

// Ends the process at once: no static destructors, no atexit handlers (they
// may still talk to a display that is gone).
[[noreturn]] void ExitNow(int code);

}  // namespace ravelin::platform
