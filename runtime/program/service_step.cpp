#include "frame/service_step.h"

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "lifetimes/subsystem_lifetimes.h"
#include "platform/end_requests.h"

namespace ravelin {

void ServiceStep() {
  RuntimeState& rt = Runtime();
  lifetimes::ServiceSubsystems();
  if (rt.renderer) rt.renderer->PumpMessages(MessageCallback());
  // SIGTERM, SIGHUP or SIGINT: ended as closing the window ends the program.
  if (platform::EndSignalReceived() != 0) APP_END();
}

}  // namespace ravelin
