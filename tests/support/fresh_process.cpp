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

bool InFreshProcess() {
  const char* marker = std::getenv(kMarker);
  return marker != nullptr && std::string(marker) == "1";
}

void RunAgainInFreshProcess(const std::vector<std::string>& launcher, const std::string& setup) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  ChildProcess::Options options = {};
  options.args = launcher;
  for (const char* word : {"/bin/sh", "-c"}) options.args.push_back(word);
  options.args.push_back(setup + " exec \"$0\" \"$1\"");
  options.args.push_back(ThisProgram());
  options.args.push_back(filter);
  options.env[kMarker] = "1";
  ChildProcess child(options);
  ASSERT_TRUE(child.started());
  int exitCode = -1;
  ASSERT_TRUE(child.Wait(std::chrono::seconds(120), exitCode)) << "the test did not end in its fresh process";
  EXPECT_EQ(exitCode, 0) << "the test failed in its fresh process (its output is above)";
}

}  // namespace ravelin::testing
