// Tests that use "this machine" (an empty host name) must not reach the
// machine's outward address: they run again inside a private network
// namespace (`unshare -n`, loopback up), where this machine is 127.0.0.1 only.
//
//   TEST(Suite, Name) {
//     if (!InPrivateNetwork()) return RunAgainInPrivateNetwork();
//     ...the test itself...
//   }
#pragma once

namespace ravelin::testing {

// True inside the namespace that RunAgainInPrivateNetwork made.
bool InPrivateNetwork();
// Runs the current test by itself in this test program, inside a new network
// namespace with only loopback up; a failure there fails the current test.
void RunAgainInPrivateNetwork();

}  // namespace ravelin::testing
