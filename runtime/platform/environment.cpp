/*
 * Reads environment variables through getenv, keeping an unset variable apart from an empty one.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace ravelin::platform {

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  // Copied out of the environment's own storage.
  return std::string(value);
}

bool EnvironmentSwitchOn(const std::string& name) {
  const std::optional<std::string> value = EnvironmentValue(name);
  // Example: "" and "0" are off, while "false" is on.
  return value.has_value() && !value->empty() && *value != "0";
}

}  // namespace ravelin::platform
