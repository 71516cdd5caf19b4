/*
 * Reruns the current gtest test in a new process and lets the rerun know it is that copy.
 * RunCurrentTestAgain builds a command of the launcher words, then a shell that runs setup and
 * execs this same binary filtered down to the current test, with the marker variable set to "1";
 * the new process checks StartedWithMarker. The caller waits up to 120 seconds and expects exit
 * code 0.
 */
#include "support/fresh_process.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace ravelin::testing {

namespace {
constexpr const char* kMarker = "RAVELIN_FRESH_PROCESS";

std::string ThisProgram() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}
}  // namespace

bool StartedWithMarker(const char* marker) {
  const char* value = std::getenv(marker);
  // Only the exact value "1" counts as the marker.
  return value != nullptr && std::string(value) == "1";
}

void RunCurrentTestAgain(const std::vector<std::string>& launcher, const std::string& setup, const char* marker) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The filter names the suite and the test, so the rerun runs only this test.
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  ChildProcess::Options options = {};
  options.args = launcher;
  for (const char* word : {"/bin/sh", "-c"}) options.args.push_back(word);
  // The setup commands run in the shell first; "$0" and "$1" become the two arguments pushed next,
  // the program path and the filter.
  options.args.push_back(setup + " exec \"$0\" \"$1\"");
  options.args.push_back(ThisProgram());
  options.args.push_back(filter);
  options.env[marker] = "1";
  ChildProcess child(options);
  ASSERT_TRUE(child.started());
  int exitCode = -1;
  // A rerun still going after 120 seconds fails the test; the destructor then kills it.
  ASSERT_TRUE(child.Wait(std::chrono::seconds(120), exitCode)) << "the test did not end in its new process";
  EXPECT_EQ(exitCode, 0) << "the test failed in its new process (its output is above)";
}

bool InFreshProcess() { return StartedWithMarker(kMarker); }

void RunAgainInFreshProcess(const std::vector<std::string>& launcher, const std::string& setup) {
  RunCurrentTestAgain(launcher, setup, kMarker);
}

}  // namespace ravelin::testing
