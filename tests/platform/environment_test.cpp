/*
 * Checks that a variable's value reads back exactly as set, or as nothing when unset, and that the
 * switch is off when unset, empty or "0" but on for the other values tried, even "00".
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace {

using ravelin::platform::EnvironmentSwitchOn;
using ravelin::platform::EnvironmentValue;

constexpr char kName[] = "RAVELIN_ENVIRONMENT_TEST_VARIABLE";

TEST(Environment, ValuesAndSwitchesReadAsSet) {
  struct Case {
    std::optional<std::string> set;  // nothing: the variable is unset
    bool switchOn;
  };
  const Case cases[] = {
      {std::nullopt, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}, {"00", true},
  };
  for (const Case& c : cases) {
    if (c.set.has_value()) {
      // The final 1 overwrites the previous case's value.
      setenv(kName, c.set->c_str(), 1);
    } else {
      unsetenv(kName);
    }
    const std::string shown = c.set.value_or("(unset)");
    EXPECT_EQ(EnvironmentValue(kName), c.set) << shown;
    EXPECT_EQ(EnvironmentSwitchOn(kName), c.switchOn) << shown;
  }
  // Leaves the variable unset for later tests in this process.
  unsetenv(kName);
}

}  // namespace
