// DECLARE and library calls: libm's cos and a small library built with the tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "files/module_registry.h"
#include "lifetimes/subsystem_lifetimes.h"
#include "ravelin.h"
#include "support/child_process.h"

namespace {

class LibraryCallTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("RAVELIN_DEBUG_OUTPUT", "1", 1); }
  void TearDown() override {
    unsetenv("RAVELIN_DEBUG_OUTPUT");
    ravelin::files::LoadedModules().ReleaseAll();
  }
  static RtLibraryFunction Find(const char* module, const char* name) {
    RtLibraryFunction function;
    DECLARE(module, name, function);
    return function;
  }
  static RtLibraryFunction Helper(const char* name) { return Find(RAVELIN_CALL_HELPER, name); }
};

TEST_F(LibraryCallTest, CosFromTheMathLibrary) {
  RtLibraryFunction cosine = Find("libm.so.6", "cos");
  ASSERT_TRUE(cosine.found());
  for (double x : {0.0, 0.5, -2.0, M_PI}) EXPECT_EQ(LIBRARY_CALL_NUMBER(cosine, {x}), std::cos(x)) << x;
}

TEST_F(LibraryCallTest, ArgumentsOfEveryKindReachTheFunction) {
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_add"), {40, 2}), 42);
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_add"), {-40, 2}), -38);
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_negative")), -5);
  EXPECT_EQ(LIBRARY_CALL_POINTER(Helper("helper_twice64"), {std::int64_t{1} << 40}),
            reinterpret_cast<void*>(std::intptr_t{1} << 41));
  EXPECT_EQ(LIBRARY_CALL_POINTER(Helper("helper_twice64"), {-(1LL << 40)}), reinterpret_cast<void*>(-(std::intptr_t{1} << 41)));
  // 3 * 0.5 + strlen("four") * 0.25: integers and numbers in mixed order.
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_mix"), {3, 0.5, "four", 0.25}), 2.5);
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_mix"), {3, 0.5, RtString("four"), 0.25}), 2.5);
  EXPECT_EQ(LIBRARY_CALL_POINTER(Helper("helper_six"), {1, 2, 3, 4, 5, 6}), reinterpret_cast<void*>(654321));
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_eight"), {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.5}), 40.0);
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_sum_variadic"), {3, 1.5, 2.0, 0.25}), 3.75);
  EXPECT_STREQ(LIBRARY_CALL_TEXT(Helper("helper_greet"), {"world"}).Data(), "hello, world");
  EXPECT_STREQ(LIBRARY_CALL_TEXT(Helper("helper_null_text")).Data(), "");
  int anything = 0;
  EXPECT_EQ(LIBRARY_CALL_POINTER(Helper("helper_echo_pointer"), {&anything}), &anything);
  RtString buffer;
  char* room = buffer.WritableBuffer(31);
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_fill"), {room, 32}), 6);
  buffer.Remeasure();
  EXPECT_STREQ(buffer.Data(), "filled");
  LIBRARY_CALL(Helper("helper_store"), {17});
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_stored")), 17);
}

TEST_F(LibraryCallTest, AModuleIsOpenedOnceAndClosedAtTheEnd) {
  const std::size_t before = ravelin::files::LoadedModules().size();
  RtLibraryFunction add = Helper("helper_add");
  Helper("helper_store");
  Find("libm.so.6", "sin");
  Find("libm.so.6", "cos");
  EXPECT_EQ(ravelin::files::LoadedModules().size(), before + 2);
  // Names are kept in lower case: one given with capitals is opened again.
  const std::string dir = ravelin::testing::MakeTempDirectory("modules");
  const std::string upper = dir + "/CallHelper.so";
  ASSERT_EQ(symlink(RAVELIN_CALL_HELPER, upper.c_str()), 0);
  EXPECT_TRUE(Find(upper.c_str(), "helper_add").found());
  EXPECT_TRUE(Find(upper.c_str(), "helper_add").found());
  EXPECT_EQ(ravelin::files::LoadedModules().size(), before + 4);

  ravelin::files::LoadedModules().ReleaseAll();
  EXPECT_EQ(ravelin::files::LoadedModules().size(), 0u);
  ravelin::Errors().errorCode = 0;
  EXPECT_EQ(LIBRARY_CALL_INT(add, {1, 2}), 0);  // its library is gone: refused, not called
  EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile);
}

TEST_F(LibraryCallTest, ShutdownClosesTheModulesInTheOrderTheyWereOpened) {
  const std::string log = ravelin::testing::MakeTempDirectory("unloading") + "/closed";
  setenv("RAVELIN_CALL_HELPER_LOG", log.c_str(), 1);
  ASSERT_TRUE(Find(RAVELIN_CALL_HELPER_SECOND, "helper_add").found());
  ASSERT_TRUE(Helper("helper_add").found());
  ASSERT_TRUE(Find(RAVELIN_CALL_HELPER_SECOND, "helper_store").found());  // no second opening
  EXPECT_EQ(ravelin::testing::ReadFile(log), "");
  ravelin::lifetimes::StopFiles();  // the files' step of the shutdown order
  EXPECT_EQ(ravelin::testing::ReadFile(log), "call_helper_second\ncall_helper\n");
  unsetenv("RAVELIN_CALL_HELPER_LOG");
}

TEST_F(LibraryCallTest, MissingModulesAreToldToTheDebuggerAndMissingFunctionsAreEmpty) {
  struct Case {
    const char* module;
    const char* function;
    const char* debuggerOutput;
  };
  const Case cases[] = {
      {"libravelin_does_not_exist.so.9", "f", "TXDECLARE module not found: libravelin_does_not_exist.so.9\n"},
      {"user32.dll", "MessageBoxA", "TXDECLARE module not found: user32.dll\n"},
      {"KERNEL32.DLL", "Sleep", "TXDECLARE module not found: KERNEL32.DLL\n"},
      {"", "cos", "TXDECLARE module not found: \n"},
      {"/etc/hostname", "f", "TXDECLARE module not found: /etc/hostname\n"},  // not a shared object
      {"libm.so.6", "ravelin_no_such_function", ""},
      {"libm.so.6", "", ""},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    RtLibraryFunction function = Find(c.module, c.function);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.debuggerOutput) << c.module;
    EXPECT_FALSE(function.found()) << c.module << " " << c.function;
    ravelin::Errors().errorCode = 0;
    EXPECT_EQ(LIBRARY_CALL_NUMBER(function, {1.0}), 0.0);  // nothing to call: no crash
    EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile);
  }
}

TEST_F(LibraryCallTest, MoreArgumentsThanRegistersCallNothing) {
  RtLibraryFunction store = Helper("helper_store");
  LIBRARY_CALL(store, {5});
  ravelin::Errors().errorCode = 0;
  LIBRARY_CALL(store, {1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile);
  LIBRARY_CALL(store, {1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0});
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_stored")), 5);
}

}  // namespace
