// A small shared library for the library-call tests: functions that take
// integers of every width, floats, doubles, texts and pointers in mixed orders.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef CALL_HELPER_NAME
#define CALL_HELPER_NAME "call_helper"
#endif

// Notes the library's unloading in the file RAVELIN_CALL_HELPER_LOG names, so
// the tests see when, and in which order, libraries are closed.
__attribute__((destructor)) static void NoteUnloading() {
  const char* log = std::getenv("RAVELIN_CALL_HELPER_LOG");
  if (log == nullptr) return;
  if (std::FILE* file = std::fopen(log, "a")) {
    std::fputs(CALL_HELPER_NAME "\n", file);
    std::fclose(file);
  }
}

extern "C" {

int helper_add(int a, int b) { return a + b; }
int helper_negative() { return -5; }
long long helper_twice64(long long a) { return a * 2; }

// Integers and numbers interleaved: each kind fills its own registers in order.
double helper_mix(int a, double b, const char* text, double d) {
  return a * b + static_cast<double>(std::strlen(text)) * d;
}

// Weighted, so a swapped pair of arguments gives another sum.
long long helper_six(int a, int b, int c, int d, int e, int f) {
  return a + 10LL * b + 100LL * c + 1000LL * d + 10000LL * e + 100000LL * f;
}
double helper_eight(double a, double b, double c, double d, double e, double f, double g, double h) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}

const char* helper_greet(const char* name) {
  static char buffer[128];
  std::snprintf(buffer, sizeof buffer, "hello, %s", name);
  return buffer;
}
const char* helper_null_text() { return nullptr; }
void* helper_echo_pointer(void* p) { return p; }

// Writes a text into a buffer the caller owns; returns its length.
int helper_fill(char* buffer, int size) { return std::snprintf(buffer, static_cast<std::size_t>(size), "filled"); }

// Variadic: the caller must tell it how many vector registers hold numbers.
double helper_sum_variadic(int count, ...) {
  va_list list;
  va_start(list, count);
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += va_arg(list, double);
  va_end(list);
  return sum;
}

// Ten integers and ten doubles: past the registers, so the last ones go on
// the stack. Each argument has its own weight, so any swap changes the sum.
double helper_twenty(int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, double d0,
                     double d1, double d2, double d3, double d4, double d5, double d6, double d7, double d8,
                     double d9) {
  const int a[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
  const double d[] = {d0, d1, d2, d3, d4, d5, d6, d7, d8, d9};
  double sum = 0;
  for (int i = 0; i < 10; ++i) sum += (i + 1) * a[i] + (i + 11) * d[i];
  return sum;
}

float helper_scale(float value, float factor) { return value * factor; }
// The bits of the float received, so a test sees it arrived as a float and not a double.
std::uint32_t helper_float_bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
// Narrow parameters, each in its own decimal place range.
long long helper_narrow(signed char c, unsigned char u, short s, unsigned short w) {
  return c + 1000LL * u + 1000000LL * s + 100000000000LL * w;
}

// A struct the caller owns: read, moved and its weighted position returned.
struct helper_point {
  int x;
  int y;
  double weight;
};
double helper_move_point(helper_point* point, int dx, int dy) {
  point->x += dx;
  point->y += dy;
  return point->weight * (point->x + point->y);
}

static int stored = 0;
void helper_store(int value) { stored = value; }
int helper_stored() { return stored; }
}

