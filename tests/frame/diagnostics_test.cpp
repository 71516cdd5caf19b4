/*
 * Tests the runtime's diagnostic calls: calling functions by name through a table, debugger text
 * gated by the RAVELIN_DEBUG_OUTPUT environment variable, error codes with their source line,
 * assertion exits, log appends and breakpoints that hide the window. Before each test the fixture
 * installs a one-entry function table and switches death tests to the fast style. Afterwards it
 * clears the variable so no test leaks debugger output into the next.
 */
#include <unistd.h>

#include <fstream>

#include "support/runtime_fixture.h"

namespace {

// Counts real invocations so the test can tell a call through the table from a reported miss.
int calls = 0;
void Counted() { ++calls; }
// The closing null pair marks the end of the table.
const FunctionNameEntry kTable[] = {{Counted, "Counted"}, {nullptr, nullptr}};

class Diagnostics : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Forked without re-running the test, so the child writes the log this test reads.
    GTEST_FLAG_SET(death_test_style, "fast");
    ravelin::Runtime().functionTable = kTable;
  }
  void TearDown() override {
    unsetenv("RAVELIN_DEBUG_OUTPUT");
    RuntimeTest::TearDown();
  }
};

TEST_F(Diagnostics, CallByNameCallsOrReportsTheMissingFunction) {
  setenv("RAVELIN_DEBUG_OUTPUT", "1", 1);
  calls = 0;
  ::testing::internal::CaptureStderr();
  // A found name returns 1.0 after calling the function; a miss returns 0.0.
  EXPECT_EQ(CALL_BY_NAME("Counted"), 1.0);
  EXPECT_EQ(CALL_BY_NAME("counted"), 0.0);  // names match case-sensitively
  EXPECT_EQ(CALL_BY_NAME("RVL_ON_QUIT"), 0.0);
  EXPECT_EQ(CALL_BY_NAME("RVL_WIN32_MSG"), 0.0);
  std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(calls, 1);
  // Only the unknown name is reported; the optional callbacks are silent.
  EXPECT_EQ(output, "TXCALLBYNAME \"counted\" *** failed ***\n");
  EXPECT_EQ(FUNCTION_FIND("Counted"), &Counted);
  EXPECT_EQ(FUNCTION_FIND("Missing"), nullptr);
}

// Text reaches stderr, prefixed "TX" and with no newline added, only while the variable is set.
TEST_F(Diagnostics, DebuggerOutputOnlyWhenAttached) {
  ::testing::internal::CaptureStderr();
  DEBUG_PRINT("quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  setenv("RAVELIN_DEBUG_OUTPUT", "1", 1);
  ::testing::internal::CaptureStderr();
  DEBUG_PRINT("hello");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "TXhello");
}

TEST_F(Diagnostics, ErrorRaiseRecordsCodeAndLine) {
  SOURCE_LINE_SET(120, 42);
  // The return value is the argument unchanged, while errorCode keeps it cut to 9. errorLine takes
  // SOURCE_LINE_SET's second argument, 42.
  EXPECT_EQ(ERROR_RAISE(9.7), 9.7);
  EXPECT_EQ(ravelin::Errors().errorCode, 9);
  EXPECT_EQ(ravelin::Errors().errorLine, 42);
}

// A zero value returns at once. A nonzero one in debug mode prints the value and exits with code
// 0. The log's end record then reads 21, 11, and the two SOURCE_LINE_SET values in reverse order,
// 12 then 77.
TEST_F(Diagnostics, FailedAssertionEndsWithErrorTwentyOneAndTheEndRecord) {
  ASSERTION_CHECK(0);  // returns
  setenv("RAVELIN_DEBUG_OUTPUT", "1", 1);
  ravelin::Runtime().settings.debugMode = 1;
  SOURCE_LINE_SET(77, 12);
  EXPECT_EXIT(ASSERTION_CHECK(5), ::testing::ExitedWithCode(0), "TXAssertion: Value = 5\n");
  auto lines = ravelin::testing::ReadLines(LogPath());
  std::vector<std::string> expected = {"-End On Line", "21", "11", "12", "77", "Shut down RVL"};
  EXPECT_EQ(lines, expected);
}

// Each entry ends in CRLF, so the empty one leaves a blank line. Once the log is replaced by a
// link to another file, an append leaves that file untouched.
TEST_F(Diagnostics, LogEntriesAppendAndNeverFollowALink) {
  LOG_APPEND("one");
  LOG_APPEND("");
  LOG_APPEND("two");
  EXPECT_EQ(ravelin::testing::ReadFile(LogPath()), "one\r\n\r\ntwo\r\n");

  std::string target = tempDir_ + "/victim.txt";
  std::ofstream(target) << "keep";
  unlink(LogPath().c_str());
  ASSERT_EQ(symlink(target.c_str(), LogPath().c_str()), 0);
  LOG_APPEND("redirected?");
  EXPECT_EQ(ravelin::testing::ReadFile(target), "keep");
}

TEST_F(Diagnostics, BreakpointWithoutDebuggerChangesNothing) {
  Start();
  ravelin::RuntimeState& rt = ravelin::Runtime();
  DEBUG_BREAK(31);
  EXPECT_TRUE(rt.renderer->Window()->IsVisible());
  EXPECT_FALSE(rt.windowHiddenByDebugger);
}

// In debug mode with the output on, the break writes "BP1f" and hides the window; the next
// FRAME_SHOW shows it again.
TEST_F(Diagnostics, BreakpointHidesTheWindowUntilTheNextFrameInDebugMode) {
  Start();
  setenv("RAVELIN_DEBUG_OUTPUT", "1", 1);
  ravelin::RuntimeState& rt = ravelin::Runtime();
  rt.settings.debugMode = 1;
  ::testing::internal::CaptureStderr();
  DEBUG_BREAK(31);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "BP1f");
  EXPECT_FALSE(rt.renderer->Window()->IsVisible());
  FRAME_SHOW();
  EXPECT_TRUE(rt.renderer->Window()->IsVisible());
}

}  // namespace
