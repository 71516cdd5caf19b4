#include "support/private_network.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace ravelin::testing {

namespace {
constexpr const char* kMarker = "RAVELIN_PRIVATE_NETWORK";

std::string ThisProgram() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}
}  // namespace

bool InPrivateNetwork() {
  const char* marker = std::getenv(kMarker);
  return marker != nullptr && std::string(marker) == "1";
}

void RunAgainInPrivateNetwork() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  ChildProcess::Options options;
  options.args = {"/usr/bin/unshare", "-n", "/bin/sh", "-c", "ip link set lo up && exec \"$0\" \"$1\"",
                  ThisProgram(), filter};
  options.env[kMarker] = "1";
  ChildProcess child(options);
  ASSERT_TRUE(child.started());
  int exitCode = -1;
  ASSERT_TRUE(child.Wait(std::chrono::seconds(120), exitCode)) << "the test did not end in its private network";
  EXPECT_EQ(exitCode, 0) << "the test failed in its private network (its output is above)";
}

}  // namespace ravelin::testing
