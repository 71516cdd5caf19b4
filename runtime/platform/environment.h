// The process environment: the one place that reads its variables.
#pragma once

#include <optional>
#include <string>

namespace ravelin::platform {

// The variable's value (maybe empty), or nothing when it is not set.
std::optional<std::string> EnvironmentValue(const std::string& name);
// A switch variable is on when it is set, not empty and not "0".
bool EnvironmentSwitchOn(const std::string& name);

}  // namespace ravelin::platform
