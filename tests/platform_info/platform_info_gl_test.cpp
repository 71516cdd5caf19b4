// GLEXT: asks the driver of the runtime's own OpenGL context.
#include <gtest/gtest.h>

#include "ravelin.h"
#include "support/runtime_fixture.h"

namespace {

class PlatformInfoGl : public RuntimeTest {};

TEST_F(PlatformInfoGl, EntryPointsAreLookedUpAsTheCallerWroteThem) {
  Start();
  if (IsSkipped() || HasFatalFailure()) return;
  struct Case {
    const char* key;
    const char* answer;
  };
  const Case cases[] = {
      {"GLEXT:glGenFramebuffersEXT", "1"},
      {"glext:glGenFramebuffersEXT", "1"},  // prefix in any case, name as written
      {"GLEXT:glBindBuffer", "1"},
      {"GLEXT:glgenframebuffersext", "0"},  // entry-point names are case-sensitive
      {"GLEXT:glNoSuchEntryPointXYZ", "0"},  // the dispatcher's stub is not the driver's
      {"GLEXT:NoSuchThing", "0"},
      {"GLEXT:", "0"},
      {"GLEXT: glBindBuffer", "0"},
  };
  for (const Case& c : cases) {
    RtString key(c.key);
    EXPECT_STREQ(PLATFORM_INFO(key).Data(), c.answer) << c.key;
  }
  RtString key("glext:glGenFramebuffersEXT");
  PLATFORM_INFO(key);
  EXPECT_STREQ(key.Data(), "GLEXT:GLGENFRAMEBUFFERSEXT");
}

}  // namespace
