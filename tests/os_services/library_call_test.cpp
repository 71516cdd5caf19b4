// DECLARE and library calls: libm's cos, libc's snprintf and a small library built
// with the tests, found by symbol or by C declaration.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "files/module_registry.h"
#include "program/subsystem_wiring.h"
#include "ravelin.h"
#include "support/child_process.h"

namespace {

// Fixture for DECLARE and the LIBRARY_CALL family. SetUp sets RAVELIN_DEBUG_OUTPUT, and tests read
// the debugger messages from captured stderr. TearDown unsets it and empties LoadedModules, so
// modules opened in one test stay out of the next test's counts.
class LibraryCallTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("RAVELIN_DEBUG_OUTPUT", "1", 1); }
  void TearDown() override {
    unsetenv("RAVELIN_DEBUG_OUTPUT");
    ravelin::files::LoadedModules().ReleaseAll();
  }
  // The name may be a bare symbol or a whole C declaration. Declarations add parameter checks and
  // conversions to the later calls.
  static RtLibraryFunction Find(const char* module, const char* name) {
    RtLibraryFunction function;
    DECLARE(module, name, function);
    return function;
  }
  static RtLibraryFunction Helper(const char* name) { return Find(RAVELIN_CALL_HELPER, name); }
};

TEST_F(LibraryCallTest, CosFromTheMathLibrary) {
  RtLibraryFunction cosine = Find("libm.so.6", "cos");
  ASSERT_TRUE(cosine.Found());
  // Exact equality holds because the value comes from the same libm cos that std::cos calls.
  for (double x : {0.0, 0.5, -2.0, M_PI}) EXPECT_EQ(LIBRARY_CALL_NUMBER(cosine, {x}), std::cos(x)) << x;
}

TEST_F(LibraryCallTest, ArgumentsOfEveryKindReachTheFunction) {
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_add"), {40, 2}), 42);
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_add"), {-40, 2}), -38);
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_negative")), -5);
  // 2^40 doubled is 2^41, which is past 32 bits, so the whole 64-bit value must reach the function
  // and come back.
  EXPECT_EQ(LIBRARY_CALL_POINTER(Helper("helper_twice64"), {std::int64_t{1} << 40}),
            reinterpret_cast<void*>(std::intptr_t{1} << 41));
  EXPECT_EQ(LIBRARY_CALL_POINTER(Helper("helper_twice64"), {-(1LL << 40)}), reinterpret_cast<void*>(-(std::intptr_t{1} << 41)));
  // 3 * 0.5 + strlen("four") * 0.25: integers and numbers in mixed order.
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_mix"), {3, 0.5, "four", 0.25}), 2.5);
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_mix"), {3, 0.5, RtString("four"), 0.25}), 2.5);
  // Six integers: MoreArgumentsThanRegistersCallNothing shows that seven are refused when calling
  // by symbol.
  EXPECT_EQ(LIBRARY_CALL_POINTER(Helper("helper_six"), {1, 2, 3, 4, 5, 6}), reinterpret_cast<void*>(654321));
  // Eight doubles, one more kind of argument at its limit. Ten doubles are refused when calling by
  // symbol.
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_eight"), {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.5}), 40.0);
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_sum_variadic"), {3, 1.5, 2.0, 0.25}), 3.75);
  EXPECT_STREQ(LIBRARY_CALL_TEXT(Helper("helper_greet"), {"world"}).Data(), "hello, world");
  EXPECT_STREQ(LIBRARY_CALL_TEXT(Helper("helper_null_text")).Data(), "");
  int anything = 0;
  EXPECT_EQ(LIBRARY_CALL_POINTER(Helper("helper_echo_pointer"), {&anything}), &anything);
  RtString buffer;
  // Reserves room for 31 characters. The size passed on is 32, which leaves space for
  // helper_fill's terminator.
  char* room = buffer.WritableBuffer(31);
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_fill"), {room, 32}), 6);
  // Remeasure re-reads the length after the library wrote into the buffer directly. Without it the
  // string's length would stay as it was.
  buffer.Remeasure();
  EXPECT_STREQ(buffer.Data(), "filled");
  // helper_store keeps its value inside the library, so helper_stored returns it on a later,
  // separate call.
  LIBRARY_CALL(Helper("helper_store"), {17});
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_stored")), 17);
}

TEST_F(LibraryCallTest, AModuleIsOpenedOnceAndClosedAtTheEnd) {
  const std::size_t before = ravelin::files::LoadedModules().Size();
  RtLibraryFunction add = Helper("helper_add");
  Helper("helper_store");
  Find("libm.so.6", "sin");
  Find("libm.so.6", "cos");
  // Only 2 modules were added although four symbols were taken: the test library and libm are each
  // opened once.
  EXPECT_EQ(ravelin::files::LoadedModules().Size(), before + 2);
  // Names are kept as given: one with capitals is opened once like any other.
  const std::string dir = ravelin::testing::MakeTempDirectory("modules");
  const std::string upper = dir + "/CallHelper.so";
  // The link has capitals in its name. The second Find reuses the module opened by the first, so
  // only 3 are added in all.
  ASSERT_EQ(symlink(RAVELIN_CALL_HELPER, upper.c_str()), 0);
  EXPECT_TRUE(Find(upper.c_str(), "helper_add").Found());
  EXPECT_TRUE(Find(upper.c_str(), "helper_add").Found());
  EXPECT_EQ(ravelin::files::LoadedModules().Size(), before + 3);

  // Releases every module while `add` still holds its earlier result.
  ravelin::files::LoadedModules().ReleaseAll();
  EXPECT_EQ(ravelin::files::LoadedModules().Size(), 0u);
  ravelin::Errors().errorCode = 0;
  // The call is refused rather than made: it returns 0 and sets kErrorNoSuchFile.
  EXPECT_EQ(LIBRARY_CALL_INT(add, {1, 2}), 0);  // its library is gone: refused, not called
  EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile);
}

// File names differ by case here: two copies of one library under such names
// are two modules, each with its own stored value.
TEST_F(LibraryCallTest, NamesDifferingOnlyInCaseAreTwoModules) {
  // No capitals in the folder's name, so the names differ only where they are meant to.
  const std::string dir = "/tmp/ravelin-case-" + std::to_string(getpid());
  // The pid in the name keeps test runs apart. mkdir fails if the folder already exists.
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string upper = dir + "/LIBX.so", lower = dir + "/libx.so";
  const std::size_t before = ravelin::files::LoadedModules().Size();
  for (const std::string& copy : {upper, lower}) {
    ASSERT_TRUE(std::filesystem::copy_file(RAVELIN_CALL_HELPER, copy)) << copy;
  }
  LIBRARY_CALL(Find(upper.c_str(), "helper_store"), {1});
  LIBRARY_CALL(Find(lower.c_str(), "helper_store"), {2});
  // Reading back 1 and 2 shows that the two copies hold separate stored values, and so were loaded
  // as two modules.
  EXPECT_EQ(LIBRARY_CALL_INT(Find(upper.c_str(), "helper_stored")), 1);
  EXPECT_EQ(LIBRARY_CALL_INT(Find(lower.c_str(), "helper_stored")), 2);
  EXPECT_EQ(ravelin::files::LoadedModules().Size(), before + 2);
  std::filesystem::remove_all(dir);
}

// The loader is only given a path to a regular file: a FIFO would hold it
// forever, a device or a folder has nothing to load. Each fails at once, as a
// missing module does.
TEST_F(LibraryCallTest, APathToAnythingButARegularFileIsNotAModule) {
  const std::string dir = ravelin::testing::MakeTempDirectory("modules");
  const std::string fifo = dir + "/module.so", linkToFifo = dir + "/link.so";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink(fifo.c_str(), linkToFifo.c_str()), 0);
  const std::size_t before = ravelin::files::LoadedModules().Size();
  // The paths are a FIFO, a link to it, a device, and the folder written with and without a
  // trailing slash.
  for (const std::string& module : {fifo, linkToFifo, std::string("/dev/zero"), dir, dir + "/"}) {
    ::testing::internal::CaptureStderr();
    RtLibraryFunction function = Find(module.c_str(), "f");
    // The message repeats the path exactly as it was given.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "TXDECLARE module not found: " + module + "\n");
    EXPECT_FALSE(function.Found()) << module;
  }
  // Nothing that failed to load was added to LoadedModules.
  EXPECT_EQ(ravelin::files::LoadedModules().Size(), before);
  std::filesystem::remove_all(dir);
}

TEST_F(LibraryCallTest, ShutdownClosesTheModulesInTheOrderTheyWereOpened) {
  const std::string log = ravelin::testing::MakeTempDirectory("unloading") + "/closed";
  // As the expected text shows, the helper libraries write their names to this file when they are
  // closed.
  setenv("RAVELIN_CALL_HELPER_LOG", log.c_str(), 1);
  ASSERT_TRUE(Find(RAVELIN_CALL_HELPER_SECOND, "helper_add").Found());
  ASSERT_TRUE(Helper("helper_add").Found());
  // The second library is already open, so no new module is added. Each of the two modules opens
  // only once.
  ASSERT_TRUE(Find(RAVELIN_CALL_HELPER_SECOND, "helper_store").Found());  // no second opening
  EXPECT_EQ(ravelin::testing::ReadFile(log), "");
  ravelin::program::StopFiles();  // the files' step of the shutdown order
  // Modules close in the order they were opened: the second library was opened first, so its name
  // is written first.
  EXPECT_EQ(ravelin::testing::ReadFile(log), "call_helper_second\ncall_helper\n");
  unsetenv("RAVELIN_CALL_HELPER_LOG");
}

TEST_F(LibraryCallTest, MissingModulesAreToldToTheDebuggerAndMissingFunctionsAreEmpty) {
  struct Case {
    const char* module;
    const char* function;
    const char* debuggerOutput;
  };
  // The cases are missing names, Windows names, an empty name, a file that is not a shared object,
  // and libm with a missing or empty symbol. A missing symbol prints nothing.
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
    EXPECT_FALSE(function.Found()) << c.module << " " << c.function;
    ravelin::Errors().errorCode = 0;
    // Calling a function that was not found returns 0 and sets kErrorNoSuchFile.
    EXPECT_EQ(LIBRARY_CALL_NUMBER(function, {1.0}), 0.0);  // nothing to call: no crash
    EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile);
  }
}

TEST_F(LibraryCallTest, MoreArgumentsThanRegistersCallNothing) {
  RtLibraryFunction store = Helper("helper_store");
  LIBRARY_CALL(store, {5});
  ravelin::Errors().errorCode = 0;
  // Seven integer arguments are refused.
  LIBRARY_CALL(store, {1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile);
  // One integer and nine doubles are also refused. helper_stored still returns 5, so neither call
  // reached helper_store.
  LIBRARY_CALL(store, {1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0});
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_stored")), 5);
}

// The weighted sum helper_twenty computes, for arguments 1 … 10 and 0.5 … 5.0.
double TwentySum() {
  double sum = 0;
  // Term i is (i+1)² + (i+11) × 0.5(i+1). For i = 0 that is 1 + 11 × 0.5 = 6.5.
  for (int i = 0; i < 10; ++i) sum += (i + 1) * (i + 1) + (i + 11) * (0.5 * (i + 1));
  return sum;
}

TEST_F(LibraryCallTest, DeclaredFunctionsTakeEveryArgumentAsTheirDeclarationSays) {
  struct Case {
    const char* module;  // null: the test library
    const char* declaration;
    std::initializer_list<RtCallArgument> arguments;
    double expected;
  };
  const Case cases[] = {
      // Ten integers and ten doubles: past the six and eight registers, onto the stack.
      {nullptr,
       "double helper_twenty(int, int, int, int, int, int, int, int, int, int,"
       " double, double, double, double, double, double, double, double, double, double)",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0},
       TwentySum()},
      {nullptr, "float helper_scale(float value, float factor)", {1.5, 2.0}, 3.0},
      {nullptr, "float helper_scale(float value, float factor)", {0.1, 3.0}, static_cast<double>(0.1f * 3.0f)},
      {nullptr, "float helper_scale(float, float);", {3, 2}, 6.0},  // ints converted to float
      // Narrow integers narrowed as C does: 300 as unsigned char is 44, 65537 as unsigned short is 1.
      {nullptr, "long long helper_narrow(signed char c, unsigned char u, short s, unsigned short w)",
       {-5, 300, -2, 65537}, -5 + 44000 - 2000000 + 100000000000.0},
      {nullptr, "long long helper_narrow(signed char, unsigned char, short, unsigned short)",
       {-5.9, 255.0, 7.0, 1.0}, -5 + 255000 + 7000000 + 100000000000.0},  // numbers toward zero
      {nullptr, "int helper_add(int a, int b)", {40, 2.75}, 42.0},
      {nullptr, "const char *helper_greet(const char *name)", {"world"}, 0.0},  // a pointer is no number
      {"libm.so.6", "float cosf(float x)", {0.0}, 1.0},
      {"libm.so.6", "double ldexp(double x, int exp)", {1.5, 4}, 24.0},
      {"libm.so.6", "double ldexp(double, int)", {3, 2.0}, 12.0},  // each converted to its parameter
  };
  for (const Case& c : cases) {
    // A null module means the test library.
    RtLibraryFunction function = Find(c.module != nullptr ? c.module : RAVELIN_CALL_HELPER, c.declaration);
    ASSERT_TRUE(function.Found()) << c.declaration;
    ravelin::Errors().errorCode = 0;
    // Exact equality: each expected value is computed in the same float or double precision as the
    // call.
    EXPECT_EQ(LIBRARY_CALL_NUMBER(function, c.arguments), c.expected) << c.declaration;
    EXPECT_EQ(ravelin::Errors().errorCode, 0) << c.declaration;
  }
}

TEST_F(LibraryCallTest, FloatsArriveAndReturnAsFloats) {
  // Returns the float's bits as an integer. Comparing with bit_cast tells -0.0 from 0.0 and checks
  // each infinity exactly.
  RtLibraryFunction bits = Helper("uint32_t helper_float_bits(float value)");
  struct Case {
    RtNumber value;
    float asFloat;
  };
  const Case cases[] = {
      {0.1, 0.1f},
      {-0.0, -0.0f},
      {16777217.0, 16777216.0f},  // rounded to the nearest float
      {1e300, std::numeric_limits<float>::infinity()},
      {-1e300, -std::numeric_limits<float>::infinity()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(LIBRARY_CALL_INT(bits, {c.value})), std::bit_cast<std::uint32_t>(c.asFloat))
        << c.value;
  }
  RtLibraryFunction scale = Helper("float helper_scale(float, float)");
  // 2.5 × 3.0 = 7.5, and reading it as an int drops the fraction, giving 7.
  EXPECT_EQ(LIBRARY_CALL_INT(scale, {2.5, 3.0}), 7);  // a float result read as an int: toward zero
  EXPECT_EQ(LIBRARY_CALL_NUMBER(scale, {1.0 / 3.0, 1.0}), static_cast<double>(1.0f / 3.0f));
  EXPECT_EQ(LIBRARY_CALL_POINTER(scale, {1.0, 1.0}), nullptr);  // a float is no pointer
  EXPECT_STREQ(LIBRARY_CALL_TEXT(scale, {1.0, 1.0}).Data(), "");
}

TEST_F(LibraryCallTest, VariadicSnprintfFromTheCLibrary) {
  RtLibraryFunction format = Find("libc.so.6", "int snprintf(char *buffer, size_t size, const char *format, ...)");
  ASSERT_TRUE(format.Found());
  char buffer[128];
  struct Case {
    std::initializer_list<RtCallArgument> arguments;
    const char* expected;
    RtInt length;  // what snprintf returns: the whole text's length
  };
  const Case cases[] = {
      {{buffer, 128, "%d|%s|%.2f|%lld", 42, "abc", 2.5, 1LL << 40}, "42|abc|2.50|1099511627776", 25},
      {{buffer, 128, "%d", -7}, "-7", 2},
      {{buffer, 128, "plain"}, "plain", 5},  // no extra arguments at all
      // More extras than registers: the last integers and doubles go on the stack.
      {{buffer, 128, "%d %d %d %d %d %d %d %d", 1, 2, 3, 4, 5, 6, 7, 8}, "1 2 3 4 5 6 7 8", 15},
      {{buffer, 128, "%g %g %g %g %g %g %g %g %g %g", 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5},
       "0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5", 39},
      {{buffer, 6, "%s", "truncated"}, "trunc", 9},
  };
  for (const Case& c : cases) {
    // Filling with 'x' means a buffer snprintf left unwritten or unterminated cannot equal the
    // expected text.
    std::memset(buffer, 'x', sizeof buffer);
    ravelin::Errors().errorCode = 0;
    EXPECT_EQ(LIBRARY_CALL_INT(format, c.arguments), c.length) << c.expected;
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(ravelin::Errors().errorCode, 0) << c.expected;
  }
}

TEST_F(LibraryCallTest, AStructIsReadAndWrittenThroughItsPointer) {
  // Must match helper_point field for field, because the library reads and writes this memory
  // directly.
  struct Point {  // helper_point's layout
    int x;
    int y;
    double weight;
  };
  Point point{3, 4, 0.5};
  RtLibraryFunction move = Helper("double helper_move_point(struct helper_point *point, int dx, int dy)");
  EXPECT_EQ(LIBRARY_CALL_NUMBER(move, {&point, 10, -1}), 8.0);  // 0.5 * (13 + 3)
  EXPECT_EQ(point.x, 13);
  EXPECT_EQ(point.y, 3);
  point.weight = 2.0;
  // 2.0 × (0 + 3) = 6.0, with x moved from 13 to 0 and y left at 3.
  EXPECT_EQ(LIBRARY_CALL_NUMBER(move, {&point, -13, 0}), 6.0);
  EXPECT_EQ(point.x, 0);
}

TEST_F(LibraryCallTest, DeclarationsAreReadOrToldToTheDebugger) {
  struct Case {
    std::string declaration;
    bool understood;
  };
  std::string tooMany = "int helper_add(";
  // Builds 33 int parameters, one more than the 32 arguments a call takes in all.
  for (int i = 0; i < 33; ++i) tooMany += i == 0 ? "int" : ", int";
  tooMany += ")";
  const Case cases[] = {
      {"int helper_add(int a, int b);", true},
      {"  signed int helper_add ( const int , volatile signed ) ", true},
      {"long helper_add(long long a, unsigned b)", true},
      {"int helper_add(char text[], int *values[4])", true},  // arrays are pointers
      {"struct helper_point *helper_add(void)", true},
      {"FILE *helper_add(const FILE *)", true},  // an unknown name behind a pointer
      {"int ravelin_missing_function(int)", true},  // understood, just not there
      {"struct helper_point helper_add(int, int)", false},  // a struct by value
      {"FILE helper_add(int, int)", false},
      {"long double helper_add(void)", false},
      {"unsigned float helper_add(int, int)", false},
      {"short long helper_add(int, int)", false},
      {"int int helper_add(int, int)", false},
      {"int helper_add(void (*callback)(int))", false},
      {"int helper_add(...)", false},  // "..." needs a declared parameter before it
      {"int helper_add(int, ..., int)", false},
      {"int helper_add(void, int)", false},
      {"int (int, int)", false},
      {"int helper_add(int, int", false},
      {"int helper_add(int, int) int", false},
      {"int helper_add(int,)", false},
      {"int helper_add(int @)", false},
      {"int 3add(int)", false},
      {tooMany, false},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    RtLibraryFunction function = Helper(c.declaration.c_str());
    const std::string told = ::testing::internal::GetCapturedStderr();
    if (c.understood) {
      EXPECT_EQ(told, "") << c.declaration;
      // A declaration that is understood is still not Found when its symbol is missing. Only the
      // "missing" name is absent.
      EXPECT_EQ(function.Found(), c.declaration.find("missing") == std::string::npos) << c.declaration;
    } else {
      // The message repeats the declaration exactly as it was given.
      EXPECT_EQ(told, "TXDECLARE declaration not understood: " + c.declaration + "\n");
      EXPECT_FALSE(function.Found()) << c.declaration;
    }
  }
}

TEST_F(LibraryCallTest, DeclaredCallsRefuseArgumentsTheDeclarationDoesNotTake) {
  // Stores 5 first, so the later check can show that no refused call reached helper_store.
  LIBRARY_CALL(Helper("helper_store"), {5});
  RtLibraryFunction store = Helper("void helper_store(int value)");
  RtLibraryFunction storeNarrow = Helper("void helper_store(unsigned char value)");
  RtLibraryFunction echo = Helper("void *helper_echo_pointer(void *)");
  RtLibraryFunction format = Find("libc.so.6", "int snprintf(char *, size_t, const char *, ...)");
  char buffer[8] = "";
  struct Case {
    const char* what;
    RtLibraryFunction function;
    std::initializer_list<RtCallArgument> arguments;
  };
  const Case cases[] = {
      {"too few", store, {}},
      {"too many", store, {1, 2}},
      {"out of int's range", store, {3e9}},
      {"out of unsigned char's range", storeNarrow, {256.0}},
      {"below unsigned char's range", storeNarrow, {-1.0}},
      {"not a number", store, {std::nan("")}},
      {"infinite", store, {HUGE_VAL}},
      {"a number for a pointer", echo, {1.0}},
      {"a pointer for a number", Helper("float helper_scale(float, float)"), {"text", 1.0}},
      {"too few before the ...", format, {buffer, 8}},
      {"more than 32 in all", format,
       {buffer, 8, "", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
        27, 28, 29, 30}},
  };
  for (const Case& c : cases) {
    ravelin::Errors().errorCode = 0;
    EXPECT_EQ(LIBRARY_CALL_NUMBER(c.function, c.arguments), 0.0) << c.what;
    EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile) << c.what;
  }
  EXPECT_EQ(LIBRARY_CALL_INT(Helper("helper_stored")), 5);  // none of them called it
  EXPECT_STREQ(buffer, "");
  // Called by symbol, the same twenty arguments are more than the registers hold.
  ravelin::Errors().errorCode = 0;
  // Without a declaration, ten integers and ten doubles exceed the six-integer and eight-double
  // limits, so the call is refused.
  EXPECT_EQ(LIBRARY_CALL_NUMBER(Helper("helper_twenty"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0,
                                                          3.5, 4.0, 4.5, 5.0}),
            0.0);
  EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile);
}

}  // namespace
