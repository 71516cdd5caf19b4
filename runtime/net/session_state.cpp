#include "net/session_state.h"

namespace ravelin::net {

SessionState& Session() {
  // Made once and never destroyed: the session thread may still be using it
  // while the process exits. The program's ordered stop ends the session.
  static SessionState* const session = new SessionState;
  return *session;
}

}  // namespace ravelin::net
