#include "program/service_step.h"

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "platform/end_requests.h"
#include "program/subsystem_wiring.h"

namespace ravelin::program {

void ServiceStep() {
  RuntimeState& rt = Runtime();
  ServiceSubsystems();
  if (rt.renderer) rt.renderer->PumpMessages(MessageCallback());
  // SIGTERM, SIGHUP or SIGINT: ended as closing the window ends the program.
  if (platform::EndSignalReceived() != 0) APP_END();
}

}  // namespace ravelin::program
