#include "net/session_state.h"

#include <cstdlib>

#include "net/session_control.h"

namespace ravelin::net {

namespace {
void EndAtExit() { EndSessionAtProgramEnd(Session()); }
}  // namespace

SessionState& Session() {
  // Made once and never destroyed: the session thread may still be using it
  // while statics go away. Ending it at exit runs before the statics made
  // earlier (the socket table among them) are torn down.
  static SessionState* const session = [] {
    auto* made = new SessionState;
    std::atexit(EndAtExit);
    return made;
  }();
  return *session;
}

}  // namespace ravelin::net
