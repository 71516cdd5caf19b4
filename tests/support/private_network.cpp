/*
 * Reruns the current test alone inside `unshare -n`, bringing loopback up first, and recognises
 * that rerun by its own environment marker.
 */
#include "support/private_network.h"

#include "support/fresh_process.h"

namespace ravelin::testing {

namespace {
constexpr const char* kMarker = "RAVELIN_PRIVATE_NETWORK";
}  // namespace

bool InPrivateNetwork() { return StartedWithMarker(kMarker); }

void RunAgainInPrivateNetwork() { RunCurrentTestAgain({"/usr/bin/unshare", "-n"}, "ip link set lo up &&", kMarker); }

}  // namespace ravelin::testing
