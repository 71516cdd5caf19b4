// Tests about what a process has loaded or set up once (shared libraries,
// process-wide state) run again by themselves in a new process of the test
// program, where no earlier test has touched that state.
//
//   TEST(Suite, Name) {
//     if (!InFreshProcess()) return RunAgainInFreshProcess();
//     ...the test itself...
//   }
#pragma once

#include <string>
#include <vector>

namespace ravelin::testing {

// Runs the current test by itself in a new process of this test program,
// with `marker`=1 in its environment; a failure there fails the current test.
// `launcher` (e.g. {"/usr/bin/unshare", "-m"}) runs the shell that starts it,
// and `setup` is shell commands it runs first, each ending in "&&".
void RunCurrentTestAgain(const std::vector<std::string>& launcher, const std::string& setup, const char* marker);
// True in a process that RunCurrentTestAgain started with `marker`.
bool StartedWithMarker(const char* marker);

// RunCurrentTestAgain with this file's own marker, and whether this process
// is the one it started.
bool InFreshProcess();
void RunAgainInFreshProcess(const std::vector<std::string>& launcher = {}, const std::string& setup = "");

}  // namespace ravelin::testing
