// Ravelin: the one public header of the runtime.
//
// A program written against Ravelin includes this header, defines
// SETTINGS_APPLY, APP_MAIN and APP_FUNCTION_TABLE, and links the libraries
// `ravelin_main` (the process entry) and `ravelin`.
//
// Commands are plain functions with upper-case names. They do not throw:
// failures come back as a result (0, -1, "" or a sentinel text) and in the
// error state; errors a program cannot continue from end it through APP_END.
#pragma once

#include <cstddef>
#include <cstdint>

using RtNumber = double;   // the program's general number
using RtInt = std::int32_t;

// ===========================================================================
// Values: strings, arrays, error state
// ===========================================================================
#include <compare>
#include <initializer_list>

// Growable NUL-terminated byte string that owns its buffer. Every empty string
// points at one shared static text, so creating and clearing never allocate.
class RtString {
 public:
  static constexpr char sharedEmptyText[1] = {};  // the text every empty string points at

  RtString() noexcept = default;                   // empty string, no allocation
  RtString(const char* text);                      // copy of a NUL-terminated text; null is ""
  RtString(const RtString& other);                 // copy by length, embedded NULs included
  RtString(RtString&& other) noexcept;             // takes the buffer; other becomes empty
  ~RtString();                                     // frees an owned buffer

  RtString& operator=(const char* text);           // exact-size copy of a text (null reads as "")
  RtString& operator=(const RtString& other);      // exact-size copy by length
  RtString& operator=(RtString&& other) noexcept;  // takes the buffer; other becomes empty
  void swap(RtString& other) noexcept;             // exchanges buffers, capacities and lengths

  const char* data() const { return data_; }             // NUL-terminated bytes, never null
  std::uint32_t capacity() const { return capacity_; }   // bytes owned; 0 on the shared empty text
  std::uint32_t length() const { return length_; }       // bytes before the terminator
  bool empty() const { return length_ == 0; }            // whether the length is 0

  void reserve(std::uint32_t n, bool keep);  // room for n characters; keep=false drops the contents
  char* writableBuffer(std::uint32_t n);     // room for n characters, contents kept, to write into
  void remeasure();                          // length = bytes before the first NUL (after writing)
  void truncate(std::int64_t n);             // length = n, NUL written there, if 0 <= n < capacity
  void clear();                              // frees the buffer, back to the shared empty text

  RtString& operator+=(const RtString& tail);  // appends the bytes of tail (by length)
  RtString& operator+=(const char* tail);      // appends a NUL-terminated text
  RtString& operator+=(RtNumber value);        // appends NumberToText(value)
  RtString& operator+=(float value);           // appends NumberToText(value)
  RtString& operator+=(RtInt value);           // appends IntToText(value)
  RtString& operator+=(char) = delete;         // a char would append its code as a number

 private:
  bool ownsBuffer() const { return data_ != sharedEmptyText; }
  void assignExact(const char* bytes, std::uint32_t count);
  void append(const char* bytes, std::uint32_t count);

  char* data_ = const_cast<char*>(sharedEmptyText);  // never written while shared
  std::uint32_t capacity_ = 0;
  std::uint32_t length_ = 0;
};

// Concatenation: a new string made of the left operand followed by the right one.
RtString operator+(RtString left, const RtString& right);  // string + string
RtString operator+(RtString left, const char* right);      // string + text
RtString operator+(const char* left, const RtString& right);  // text + string
RtString operator+(RtString left, RtNumber right);         // string + formatted number
RtString operator+(RtNumber left, const RtString& right);  // formatted number + string
RtString operator+(RtString left, float right);            // string + formatted float
RtString operator+(float left, const RtString& right);     // formatted float + string
RtString operator+(RtString left, RtInt right);            // string + formatted integer
RtString operator+(RtInt left, const RtString& right);     // formatted integer + string
RtString operator+(const RtString&, char) = delete;        // a char would append its code
RtString operator+(char, const RtString&) = delete;        // a char would prepend its code

// Raw three-way comparisons.
int StringCompare(const RtString& a, const RtString& b);  // strcmp of the two texts
int StringCompare(const RtString& a, const char* b);      // strcmp of the texts; null reads as ""
int StringCompare(const RtString& a, RtInt b);            // sign of TextToInt(a) - b: -1, 0 or 1

// Comparison operators; the reversed operand orders and != come from these.
bool operator==(const RtString& a, const RtString& b);  // equal lengths and equal strcmp texts
bool operator==(const RtString& a, const char* b);      // strcmp equality (null reads as "")
bool operator==(const RtString& a, RtNumber b);         // TextToNumber(a) == b
bool operator==(const RtString& a, float b);            // TextToNumber(a) == b as doubles
bool operator==(const RtString& a, RtInt b);            // TextToInt(a) == b
std::strong_ordering operator<=>(const RtString& a, const RtString& b);  // strcmp byte order
std::strong_ordering operator<=>(const RtString& a, const char* b);      // strcmp byte order
std::partial_ordering operator<=>(const RtString& a, RtNumber b);  // numeric, unordered with NaN
std::partial_ordering operator<=>(const RtString& a, float b);     // numeric as doubles
std::strong_ordering operator<=>(const RtString& a, RtInt b);      // numeric as 32-bit integers
bool operator==(const RtString&, char) = delete;                   // would compare the char code
std::strong_ordering operator<=>(const RtString&, char) = delete;  // would compare the char code

// Conversions between text and numbers.
RtString NumberToText(RtNumber value);       // 10 significant digits, e.g. "2.5", "1e+020"
RtString NumberToText(float value);          // formats the float's exact value as a double
RtString IntToText(RtInt value);             // decimal, '-' for negatives
RtNumber TextToNumber(const RtString& text);  // leading decimal number of the text, else 0 (no words, no hex)
RtInt TextToInt(const RtString& text);        // leading integer (atoi rules, clamped), else 0

// Case conversion of the ASCII letters; other bytes are kept.
RtString STR_UPPER(const RtString& text);  // copy with 'a'..'z' turned to 'A'..'Z'
RtString STR_LOWER(const RtString& text);  // copy with 'A'..'Z' turned to 'a'..'z'
void STR_UPPER_IN_PLACE(RtString& text);   // turns 'a'..'z' into 'A'..'Z'
void STR_LOWER_IN_PLACE(RtString& text);   // turns 'A'..'Z' into 'a'..'z'
void STR_TRIM_CONTROL(RtString& text);     // drops trailing control bytes and bytes >= 128

// Error state as seen by the program.
RtString ERROR_TEXT();               // code and word, "%.4d %s", e.g. "0003 no such file"
RtNumber ERROR_SET(RtNumber code);   // records code (truncated) at the current line; returns code
RtNumber ERROR_CLEAR();              // resets the error code to 0; returns 0

namespace ravelin {
// The runtime's error codes, as errorCode and ERROR_TEXT report them.
enum ErrorCode : std::int32_t {
  kErrorNone = 0,           // "success"
  kErrorNoSuchFile = 3,     // "no such file": a file, slot or resource could not be had
  kErrorOutOfMemory = 7,    // "out of memory"
  kErrorArrayShape = 8,     // an operation for one-dimensional arrays on a deeper one
  kErrorOutOfBounds = 9,    // "out of bounds"
  kErrorOutOfData = 20,     // "out of data": the program's constant data ran out
  kErrorAssertion = 21,     // a failed ASSERTION_CHECK
};

// The process-wide runtime error state.
struct ErrorState {
  std::int32_t errorCode = 0;    // last error code
  std::int32_t errorLine = 0;    // line recorded with it
  std::int32_t currentLine = 0;  // line the program is executing
  std::int32_t sourceLine = 0;   // source line for the debugger's end record
};
ErrorState& Errors();                    // the one process-wide error state
void RecordError(int code);              // errorCode = code, errorLine = currentLine
[[noreturn]] void FatalError(int code);  // RecordError, then APP_END

// Extents, strides and rank shared by every array kind (up to four dimensions).
class ArrayShape {
 public:
  std::int32_t dim1() const { return dim1_; }          // first extent as requested
  std::int32_t dim2() const { return dim2_; }          // second extent, 0 when unused
  std::int32_t dim3() const { return dim3_; }          // third extent, 0 when unused
  std::int32_t dim4() const { return dim4_; }          // fourth extent, 0 when unused
  std::int32_t rank() const { return rank_; }          // last non-zero extent (1..4), 0 when none
  std::int32_t count1() const { return count1_; }      // stride of the second index
  std::int32_t count12() const { return count12_; }    // stride of the third index
  std::int32_t count123() const { return count123_; }  // stride of the fourth index

  // Elements that extents describe; beyond INT32_MAX when they do not fit a 32-bit count.
  static std::int64_t ElementCount(std::int32_t d1, std::int32_t d2, std::int32_t d3,
                                   std::int32_t d4);

  // Element offset, or -1 when the indices lie outside the shape (a negative first
  // index counts from the end).
  std::int64_t offsetOf(std::int32_t i1, std::int32_t i2, std::int32_t i3, std::int32_t i4) const {
    if (i1 < 0) i1 += dim1_;
    if (i1 < 0 || i1 >= dim1_ || !IndexFits(i2, dim2_) || !IndexFits(i3, dim3_) ||
        !IndexFits(i4, dim4_)) {
      return -1;
    }
    return std::int64_t{i1} + std::int64_t{i2} * count1_ + std::int64_t{i3} * count12_ +
           std::int64_t{i4} * count123_;
  }

 protected:
  // Stores extents, strides and rank; the element count must fit in 32 bits.
  void setShape(std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4);
  void clearShape() { *this = ArrayShape(); }  // no extents, rank 0

 private:
  static bool IndexFits(std::int32_t index, std::int32_t dim) {
    return dim != 0 ? index >= 0 && index < dim : index == 0;
  }

  std::int32_t count1_ = 0;
  std::int32_t count12_ = 0;
  std::int32_t count123_ = 0;
  std::int32_t dim1_ = 0;
  std::int32_t dim2_ = 0;
  std::int32_t dim3_ = 0;
  std::int32_t dim4_ = 0;
  std::int32_t rank_ = 0;
};

// Number array of up to four dimensions with a few elements stored inline.
// InlineLimit is the largest capacity that still uses the inline block.
template <typename T, int InlineSlots, int InlineLimit>
class NumberArray : public ArrayShape {
  static_assert(InlineLimit <= InlineSlots);

 public:
  NumberArray() noexcept = default;                  // no storage; any access is out of bounds
  NumberArray(const NumberArray& other);             // same extents and elements
  NumberArray(NumberArray&& other) noexcept;         // takes the storage; other has none after
  ~NumberArray();                                    // frees a heap block
  NumberArray& operator=(const NumberArray& other);  // redim to other's extents, copy elements
  NumberArray& operator=(NumberArray&& other) noexcept;  // takes the storage; other has none after

  // New extents with every element 0; d1 < 1 gives an empty array.
  void redim(std::int32_t d1, std::int32_t d2 = 0, std::int32_t d3 = 0, std::int32_t d4 = 0);
  // New extents keeping each element whose index exists in both shapes.
  void redimKeep(std::int32_t d1, std::int32_t d2 = 0, std::int32_t d3 = 0, std::int32_t d4 = 0);
  void assign(std::initializer_list<T> values);      // redim(values.size()) and store them
  void assign(const T* values, std::int64_t count);  // redim(count) and store values[0..count)

  // Element at (i1, i2, i3, i4); out of bounds ends the program with error 9.
  T& operator()(std::int32_t i1, std::int32_t i2 = 0, std::int32_t i3 = 0, std::int32_t i4 = 0) {
    return data_[checkedOffset(i1, i2, i3, i4)];
  }
  // Element at (i1, i2, i3, i4); out of bounds ends the program with error 9.
  const T& operator()(std::int32_t i1, std::int32_t i2 = 0, std::int32_t i3 = 0,
                      std::int32_t i4 = 0) const {
    return data_[checkedOffset(i1, i2, i3, i4)];
  }

  std::int32_t capacity() const { return capacity_; }          // elements the storage holds
  const T* elements() const { return data_; }                  // the storage, null when none
  bool usesInlineStorage() const { return data_ == inline_; }  // whether no heap block is used

 private:
  std::int64_t checkedOffset(std::int32_t i1, std::int32_t i2, std::int32_t i3,
                             std::int32_t i4) const {
    const std::int64_t offset = offsetOf(i1, i2, i3, i4);
    if (offset < 0 || data_ == nullptr) FatalError(kErrorOutOfBounds);
    return offset;
  }
  void releaseStorage() noexcept;
  void takeStorage(NumberArray& other) noexcept;

  T* data_ = nullptr;
  alignas(8) T inline_[InlineSlots] = {};
  std::int32_t capacity_ = 0;
};

// Both element types are compiled once, in the runtime library.
extern template class NumberArray<RtNumber, 16, 16>;
extern template class NumberArray<RtInt, 16, 8>;
}  // namespace ravelin

// Array of RtNumber elements; up to 16 elements live inside the record.
class RtArray final : public ravelin::NumberArray<RtNumber, 16, 16> {
 public:
  using NumberArray::NumberArray;
};

// Array of RtInt elements; the record holds 16 of them, used while the capacity is at most 8.
class RtIntArray final : public ravelin::NumberArray<RtInt, 16, 8> {
 public:
  using NumberArray::NumberArray;
};

// Array of RtString elements, always on the heap.
class RtStringArray final : public ravelin::ArrayShape {
 public:
  RtStringArray() noexcept = default;                    // no storage; any access is out of bounds
  RtStringArray(const RtStringArray& other);             // same extents and elements
  RtStringArray(RtStringArray&& other) noexcept;         // takes the storage; other has none after
  ~RtStringArray();                                      // destroys every element
  RtStringArray& operator=(const RtStringArray& other);  // redim to other's extents, copy elements
  RtStringArray& operator=(RtStringArray&& other) noexcept;  // takes the storage from other

  // New extents with every element empty; d1 < 1 gives an empty array.
  void redim(std::int32_t d1, std::int32_t d2 = 0, std::int32_t d3 = 0, std::int32_t d4 = 0);
  // New extents keeping each element whose index exists in both shapes.
  void redimKeep(std::int32_t d1, std::int32_t d2 = 0, std::int32_t d3 = 0, std::int32_t d4 = 0);
  void assign(std::initializer_list<RtString> values);  // redim(values.size()) and store them
  // Adds a copy of text after the last element; only for one-dimensional arrays (else error 8).
  void append(const RtString& text);

  // Element at (i1, i2, i3, i4); out of bounds ends the program with error 9.
  RtString& operator()(std::int32_t i1, std::int32_t i2 = 0, std::int32_t i3 = 0,
                       std::int32_t i4 = 0) {
    return data_[checkedOffset(i1, i2, i3, i4)];
  }
  // Element at (i1, i2, i3, i4); out of bounds ends the program with error 9.
  const RtString& operator()(std::int32_t i1, std::int32_t i2 = 0, std::int32_t i3 = 0,
                             std::int32_t i4 = 0) const {
    return data_[checkedOffset(i1, i2, i3, i4)];
  }

  std::int32_t capacity() const { return capacity_; }  // elements the storage holds
  const RtString* elements() const { return data_; }   // the storage, null when none

 private:
  std::int64_t checkedOffset(std::int32_t i1, std::int32_t i2, std::int32_t i3,
                             std::int32_t i4) const {
    const std::int64_t offset = offsetOf(i1, i2, i3, i4);
    if (offset < 0 || data_ == nullptr) ravelin::FatalError(ravelin::kErrorOutOfBounds);
    return offset;
  }
  void replaceStorage(std::int64_t capacity);

  RtString* data_ = nullptr;
  std::int32_t capacity_ = 0;
};

// Extent of an array: which = 0, 1, 2 or 3 gives dim1..dim4, anything else 0.
RtNumber ARRAY_BOUNDS(const RtArray& array, RtNumber which);
RtNumber ARRAY_BOUNDS(const RtIntArray& array, RtNumber which);     // as for RtArray
RtNumber ARRAY_BOUNDS(const RtStringArray& array, RtNumber which);  // as for RtArray
// String functions; positions are 0-based, searches compare bytes exactly.
RtString STR_MID(const RtString& text, RtInt start, RtInt count);  // count bytes from start (count < 0: to the end); "" when start is outside
RtInt STR_FIND(const RtString& text, const RtString& search, RtInt start);  // first position >= start, or -1 (empty search: start)
RtInt STR_FIND(const RtString& text, const char* search, RtInt start);      // as above; null reads as ""
RtInt STR_FIND(const char* text, const RtString& search, RtInt start);      // as above; null reads as ""
RtInt STR_FIND(const char* text, const char* search, RtInt start);          // as above; null reads as ""
RtString STR_REPLACE(const RtString& text, const RtString& search, const RtString& replacement);  // every occurrence, left to right, inserted text never searched again
RtInt STR_SPLIT(const RtString& text, RtStringArray& tokens, const RtString& delimiters);  // tokens between delimiter bytes, no empty ones; returns their count
RtNumber STR_COMPARE_NOCASE(const RtString& a, const RtString& b);  // negative, 0 or positive, ASCII letters compared as lower case
RtInt STR_FIND_FIRST_OF(const RtString& text, const RtString& set);      // position of the first byte that is in set, or -1
RtInt STR_FIND_FIRST_NOT_OF(const RtString& text, const RtString& set);  // position of the first byte that is not in set, or -1
RtInt STR_ASC(const RtString& text);  // first byte as 0..255; 0 for ""
RtString STR_CHR(RtInt code);         // one byte, the low byte of code (also for 0)
RtString NUM_FORMAT(RtNumber width, RtNumber decimals, RtNumber value);  // printf "%<width>.<decimals>f"; |width| up to 4096, decimals 0..4096; negative width aligns left
RtInt NUM_TEXT_LENGTH(RtNumber value);  // NumberToText(value).length()
RtInt NUM_TEXT_LENGTH(RtInt value);     // IntToText(value).length()

// Math; angles are in degrees.
RtNumber MATH_SIN(RtNumber degrees);           // sine
RtNumber MATH_COS(RtNumber degrees);           // cosine
RtNumber MATH_TAN(RtNumber degrees);           // tangent
RtNumber MATH_ATAN2(RtNumber y, RtNumber x);   // angle of (x, y) in degrees, -180..180
RtNumber MATH_ACOS(RtNumber x);                // arc cosine in degrees; x >= 1 gives 0, x <= -1 gives 180
RtNumber MATH_SQRT(RtNumber x);                // square root
RtNumber MATH_POW(RtNumber x, RtNumber y);     // x to the power y
RtNumber MATH_FMOD(RtNumber x, RtNumber y);    // remainder of x / y with the sign of x; 0 when y is 0
RtInt MATH_MOD(RtInt a, RtInt b);              // remainder of a / b with the sign of a; 0 when b is 0 (and for INT32_MIN, -1)
RtNumber MATH_ABS(RtNumber x);                 // absolute value; 0 and NaN come back unchanged
RtInt MATH_ABS(RtInt x);                       // absolute value; INT32_MIN stays INT32_MIN

// Random numbers from one process-wide ISAAC generator, seeded from the timer at start-up.
RtInt RANDOM_INT(RtInt n);     // 0..n inclusive (0 when n < 1); one generator round per call
void RANDOM_SEED(RtInt seed);  // restarts the generator; a seed always gives the same sequence

// Constant data: the program keeps each list as a static DataItem array in a DataBlock and makes it current with DATA_RESTORE.
struct DataItem {
  RtNumber number;   // the value of a number item
  const char* text;  // the text of a text item; null for a number item
};
struct DataBlock {
  const DataItem* items;  // the list, in reading order
  RtInt count;            // items in the list
  RtInt readIndex;        // next item to read
};
void DATA_RESTORE(DataBlock& block);  // makes block current and rewinds it to its first item
RtString DATA_READ_STRING();  // next item: a text as it is, a number through NumberToText (error 20 when none is left)
RtNumber DATA_READ_NUMBER();  // next item: a number as it is, a text through TextToNumber (error 20 when none is left)
RtInt DATA_READ_INT();        // DATA_READ_NUMBER truncated toward zero, clamped to 32 bits (error 20 when none is left)

// ===========================================================================
// Program contract
// ===========================================================================

// Compiled-in settings; the program's SETTINGS_APPLY fills them once.
struct AppSettings {
  RtString appName;              // becomes the window title
  std::int32_t screenWidth = 640;   // client width in pixels
  std::int32_t screenHeight = 480;  // client height in pixels
  std::int32_t frameRate = 60;      // frames per second limit (0 or below: one frame per 2 ms)
  std::int32_t fullScreen = 0;      // start in full-screen mode
  std::int32_t multisample = 0;     // ask for a multisampled framebuffer
  std::int32_t debugMode = 0;       // line tracking, end record in the log, no pause marker
  std::int32_t captureMouse = 0;    // exclusive mouse with the system cursor hidden
};

// One entry of the program's function-name table; the table ends with {nullptr, nullptr}.
using ProgramFunction = void (*)();
struct FunctionNameEntry {
  ProgramFunction function;
  const char* name;
};

// Supplied by the program (the entry in `ravelin_main` calls them):
void SETTINGS_APPLY(AppSettings& settings);           // fill the compiled-in settings
void APP_MAIN();                                       // the program's main routine
extern const FunctionNameEntry APP_FUNCTION_TABLE[];  // functions callable by name

namespace ravelin {
// Runs a whole program: stores the command line, applies the settings, starts
// up, clears the error state and calls the main routine; never returns.
[[noreturn]] void RunProgram(int argc, char** argv, void (*settingsApply)(AppSettings&),
                             void (*mainRoutine)(), const FunctionNameEntry* functionTable);
}  // namespace ravelin

// ===========================================================================
// Lifecycle
// ===========================================================================

// Creates the window and every subsystem; showState 0 starts with the window hidden.
void APP_STARTUP(int showState, const RtString& appName);
// Ends the program: "RVL_ON_QUIT" once, shutdown, exit code 0.
[[noreturn]] void APP_END();
// Ends the program like APP_END and starts the command line `command` as a new process.
[[noreturn]] void APP_END_AND_RUN(const RtString& command);
// Releases every subsystem in the fixed shutdown order (used by both end commands).
void APP_SHUTDOWN();

// ===========================================================================
// Frame loop and timing
// ===========================================================================

void TIMER_INIT();                    // choose the timer source
double TIMER_RAW_MS();                // milliseconds on the monotonic source
RtNumber TIMER_MS();                  // milliseconds since the end of start-up
void WAIT_MS(RtNumber milliseconds);  // sleep; negative values wait 0
void FRAME_RATE_SET(RtNumber framesPerSecond);  // 0 or below: one frame per 2 ms
void ESCAPE_QUIT_SET(RtNumber enabled);         // whether Escape ends the program
void FRAME_SHOW();  // present, pump events, sample input, pace; may end the program

// ===========================================================================
// Diagnostics
// ===========================================================================

void LOG_APPEND(const RtString& text);   // one "\r\n"-ended line in <temp>/ErrorLog.txt
void DEBUG_PRINT(const RtString& text);  // "TX" + text to an attached debugger
void DEBUG_BREAK(RtInt line);            // breakpoint for an attached debugger
void DEBUG_CONSOLE();                    // attach standard input and output to a console
void SOURCE_LINE_SET(RtInt sourceLine, RtInt errorLine);  // the line being executed
RtNumber ERROR_RAISE(RtNumber code);     // record a runtime error; returns code
void ASSERTION_CHECK(RtInt value);       // non-zero ends the program with error 21
ProgramFunction FUNCTION_FIND(const char* name);  // address from the function table, or null
RtNumber CALL_BY_NAME(const RtString& name);      // 1 when a function was called, else 0

// ===========================================================================
// 2D graphics: sprites, primitives, blending, text
// ===========================================================================
// Sprite slots are 0 … 65,503; colours are red + green * 256 + blue * 65,536.

void SPRITE_LOAD(const RtString& file, RtInt sprite);            // load a BMP, PNG or JPEG into a slot (error 3 on failure)
void SPRITE_LOAD_NORMALMAP(const RtString& file, RtInt sprite);  // load, turning the blue channel (a height) into a normal map
void SPRITE_LOAD_ANIM(const RtString& file, RtInt sprite, RtInt frameWidth, RtInt frameHeight);  // load an animation strip
void SPRITE_SIZE(RtInt sprite, RtNumber& width, RtNumber& height);  // picture size; 0, 0 for an empty slot
void SPRITE_SIZE(RtInt sprite, RtInt& width, RtInt& height);        // picture size; 0, 0 for an empty slot
RtInt SPRITE_FREE_SLOT();                 // lowest empty sprite slot, or -1
RtInt SPRITE_TEXTURE_ID(RtInt sprite);    // the slot's OpenGL texture name, 0 if none
void TRANSPARENCY_SET(RtInt colour);      // colour key of later sprite and font loads (-1: none)
void SMOOTHING_SET(RtNumber enabled);     // linear (non-zero) or nearest filtering of sprite draws
RtInt SPRITE_COLLISION(RtInt sprite1, RtInt x1, RtInt y1, RtInt sprite2, RtInt x2, RtInt y2);  // 1 when opaque pixels overlap
RtInt ANIM_COLLISION(RtInt sprite1, RtInt frame1, RtInt x1, RtInt y1, RtInt sprite2, RtInt frame2,
                     RtInt x2, RtInt y2);  // as SPRITE_COLLISION for one animation frame of each

void SPRITE_DRAW(RtInt sprite, RtInt x, RtInt y);                                  // top-left corner at x, y
void SPRITE_STRETCH(RtInt sprite, RtInt x, RtInt y, RtInt width, RtInt height);    // into a rectangle; negative sizes mirror
void SPRITE_ZOOM(RtInt sprite, RtInt x, RtInt y, RtNumber zoomX, RtNumber zoomY);  // scaled about its centre
void SPRITE_DRAW_ROTATED(RtInt sprite, RtInt x, RtInt y, RtNumber angle);          // degrees, counter-clockwise, about its centre
void SPRITE_ROTOZOOM(RtInt sprite, RtInt x, RtInt y, RtNumber angle, RtNumber zoom);  // rotated and scaled about its centre
void ANIM_DRAW(RtInt sprite, RtInt frame, RtInt x, RtInt y);                       // one animation frame
void ANIM_STRETCH(RtInt sprite, RtInt frame, RtInt x, RtInt y, RtInt width, RtInt height);  // one frame into a rectangle
void ANIM_ROTOZOOM(RtInt sprite, RtInt frame, RtInt x, RtInt y, RtNumber angle, RtNumber zoom);  // one frame rotated and scaled
void POLY_BEGIN(RtInt sprite, RtInt mode);  // start a polygon (sprite -1: untextured; mode 0 fan, else triangles)
void POLY_VERTEX(RtNumber x, RtNumber y, RtNumber u, RtNumber v, RtInt colour);  // u, v in picture pixels from its top-left
void POLY_END();                            // draw the collected vertices

void ALPHA_MODE(RtNumber alpha);  // 0 opaque; > 0 additive; < 0 translucent; |alpha| is the global alpha
void VIEWPORT(RtInt x, RtInt y, RtInt width, RtInt height);  // 2D viewport (0 size: whole window); resets render state
void VIEWPORT_GET(RtNumber& x, RtNumber& y, RtNumber& width, RtNumber& height);  // the current viewport
void VIEWPORT_GET(RtInt& x, RtInt& y, RtInt& width, RtInt& height);              // the current viewport
void SCREEN_SIZE(RtNumber& width, RtNumber& height);  // drawing area in pixels
void PIXEL_DRAW(RtInt x, RtInt y, RtInt colour);                       // one pixel
void LINE_DRAW(RtInt x1, RtInt y1, RtInt x2, RtInt y2, RtInt colour);  // a line including both ends
void RECT_FILL(RtInt x, RtInt y, RtInt width, RtInt height, RtInt colour);  // a filled rectangle
RtInt PIXEL_GET(RtInt x, RtInt y);           // colour of a pixel of the frame being drawn
void BACKGROUND_LOAD(const RtString& file);  // tiled background drawn every frame (error 3 clears it)

void FONT_LOAD(const RtString& file, RtInt font);  // font 0 … 31 (clamped); built-in font on failure (error 3)
void FONT_SET(RtInt font);                         // make a font current (clamped to 0 … 31)
void FONT_SIZE(RtNumber& width, RtNumber& height); // cell size of the current font
void FONT_SIZE(RtInt& width, RtInt& height);       // cell size of the current font
void TEXT_PRINT(const RtString& text, RtNumber x, RtNumber y);  // text with the current font, top-left at x, y
void TEXT_PRINT(RtNumber value, RtNumber x, RtNumber y);        // a number in the runtime's number format

// ===========================================================================
// Input: keyboard, mouse, joysticks
// ===========================================================================
// Keys use the classic scan-code numbers (1 Escape, 28 Enter, 57 Space, 56 left Alt, 62 F4).

RtInt KEY_STATE(RtInt key);  // 1 while the key is held (and the window is active), else 0
void MOUSE_STATE(RtInt& x, RtInt& y, RtInt& button1, RtInt& button2);  // position clamped to the window; buttons 0/1
void MOUSE_STATE(RtNumber& x, RtNumber& y, RtNumber& button1, RtNumber& button2);  // as above, as numbers
RtInt MOUSE_AXIS(RtInt axis);  // 0/1: this frame's x/y motion, 2: wheel (-1, 0, 1), 3-5: buttons 1-3
void MOUSE_SET_POSITION(RtInt x, RtInt y);  // moves the virtual mouse (not the system cursor)
void MOUSE_SHOW_CURSOR(RtInt shown);        // shown: absolute positions; hidden: relative motion
RtNumber JOYSTICK_X(RtInt joystick);   // axis in -1 … 1
RtNumber JOYSTICK_Y(RtInt joystick);   // axis in -1 … 1
RtNumber JOYSTICK_Z(RtInt joystick);   // axis in -1 … 1
RtNumber JOYSTICK_RX(RtInt joystick);  // rotation axis in -1 … 1
RtNumber JOYSTICK_RY(RtInt joystick);  // rotation axis in -1 … 1
RtNumber JOYSTICK_RZ(RtInt joystick);  // rotation axis in -1 … 1
RtInt JOYSTICK_HAT_X(RtInt joystick);  // hat right 1, left -1, else 0
RtInt JOYSTICK_HAT_Y(RtInt joystick);  // hat up -1, down 1, else 0
void JOYSTICK_STATE(RtInt& x, RtInt& y, RtInt& button1, RtInt& button2);  // joystick 0 as -1/0/1 and two buttons
RtInt JOYSTICK_COUNT();                // always 1
void JOYSTICK_SELECT(RtInt joystick);  // choose the current joystick (0 when out of range)
void JOYSTICK_RUMBLE(RtInt joystick, RtInt milliseconds, RtNumber x, RtNumber y);  // force feedback, forces in -1 … 1

// ===========================================================================
// Sound effects and music
// ===========================================================================
// Sound slots 0 … 255 (a higher slot is slot 255). A sound has 1 … 4 copies that
// can sound at once; a play returns the channel slot * 256 + copy, or -1. Sound
// files are uncompressed WAV, 8- or 16-bit, mono or stereo, any rate, from disk,
// the pack or memory. Without an audio device every command does nothing.

void SOUND_LOAD(const RtString& file, RtInt slot, RtInt copies);  // copies clamped to 1 … 4; error 3 on failure
RtInt SOUND_PLAY(RtInt slot, RtNumber pan, RtNumber volume);  // pan -1 left … 1 right, volume 0 … 1; channel or -1
RtInt SOUND_PLAYING(RtInt channel);  // 1 while that copy sounds, else 0
void SOUND_STOP(RtInt channel);      // stops and rewinds that copy; a negative channel does nothing
void SOUND_STOP_ALL();               // stops and rewinds every copy of every sound
RtInt SOUND_FREE_SLOT();             // lowest empty sound slot, or -1
void MUSIC_PLAY(const RtString& file, RtInt repeat);  // from the start (any format SDL_mixer reads); repeat != 0 restarts it when it ends
void MUSIC_STOP();                   // stops and closes the music
void MUSIC_VOLUME(RtNumber volume);  // 0 … 1; the same volume again changes nothing

// ===========================================================================
// Platform information
// ===========================================================================

// Keys, ignoring case: "" (platform name), "GLEXT:<entry point>", "ID", "DEVICE", "TIME",
// "BATTERY", "COMPILED", "HOSTID", "LOCALE", "DOCUMENTS".

RtString PLATFORM_INFO(RtString& key);  // the answer for key, which is upper-cased in place; "NO_DATA" when unknown

namespace ravelin {
using BuildTextFunction = RtString (*)();  // a program function returning one fact of its build
// Registers the program's build stamp and project identifier for "COMPILED" and "HOSTID"; null answers "".
void SetBuildInfo(BuildTextFunction buildStamp, BuildTextFunction projectId);
}  // namespace ravelin

// ===========================================================================
// Path finding
// ===========================================================================
// A grid holds one value per cell, cell (x, y) at grid(x, y): a value above 0 is
// the cost of entering the cell, 0 or below a wall. Paths step to the four side
// neighbours only. The path gets one row per cell, start first: column 0 is x,
// column 1 is y. Weight 0 orders the search by cost (always a cheapest path),
// 0.5 is plain A* (also cheapest), 1 heads for the goal (fast, not always
// cheapest); it is clamped to 0 … 1. A start or goal outside the grid, start
// equal to goal or a grid without a walkable cell return 0 and leave the path as
// it was; no path (also a start or goal in a wall) returns 0 with the path empty.
RtInt PATH_FIND(const RtArray& grid, RtIntArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY);  // cells in the path, 0 when none
RtInt PATH_FIND(const RtIntArray& grid, RtIntArray& path, RtNumber weight, RtInt startX,
                RtInt startY, RtInt goalX, RtInt goalY);  // integer grid, as above
RtInt PATH_FIND(const RtArray& grid, RtArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY);  // path as numbers, as above
RtInt PATH_FIND(const RtIntArray& grid, RtArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY);  // integer grid, path as numbers, as above

// ===========================================================================
// Files: virtual paths, memory files, resource pack
// ===========================================================================
// File channels 0 … 7. A channel number above 7 (negative numbers included) ends
// the program with error 7; a read or write that fails ends it with error 3.
// Binary values are little-endian; text lines end with "\r\n".
RtInt FILE_OPEN(RtInt channel, const RtString& name, RtInt mode);  // mode > 0 read (disk, pack or memory), 0 a new file, < 0 append; 1, or 0 with error 3
void FILE_CLOSE(RtInt channel);      // closes the channel; closing a closed one is fine
RtInt FILE_FREE_CHANNEL();           // lowest channel not open, or -1
RtInt FILE_READ_BYTE(RtInt channel);     // 1 byte, -128 … 127
RtInt FILE_READ_UBYTE(RtInt channel);    // 1 byte, 0 … 255
RtInt FILE_READ_WORD(RtInt channel);     // 2 bytes, signed
RtInt FILE_READ_UWORD(RtInt channel);    // 2 bytes, 0 … 65,535
RtInt FILE_READ_LONG(RtInt channel);     // 4 bytes, signed
RtInt FILE_READ_ULONG(RtInt channel);    // 4 bytes, the same 32 bits as FILE_READ_LONG
RtNumber FILE_READ_FLOAT(RtInt channel);   // 4-byte IEEE single
RtNumber FILE_READ_DOUBLE(RtInt channel);  // 8-byte IEEE double
RtString FILE_READ_STRING(RtInt channel, RtInt count);  // count bytes, ending at a NUL; "" for count < 1
RtString FILE_READ_LINE(RtInt channel);  // next line without its line end, at most 1024 bytes
RtNumber FILE_READ_LINE_NUMBER(RtInt channel);  // next line as a number (TextToNumber)
RtInt FILE_READ_LINE_INT(RtInt channel);        // next line as an integer (atoi rules)
void FILE_WRITE_BYTE(RtInt channel, RtInt value);    // low 8 bits
void FILE_WRITE_UBYTE(RtInt channel, RtInt value);   // low 8 bits
void FILE_WRITE_WORD(RtInt channel, RtInt value);    // low 16 bits
void FILE_WRITE_UWORD(RtInt channel, RtInt value);   // low 16 bits
void FILE_WRITE_LONG(RtInt channel, RtInt value);    // 32 bits
void FILE_WRITE_ULONG(RtInt channel, RtInt value);   // 32 bits
void FILE_WRITE_FLOAT(RtInt channel, RtNumber value);   // as a 4-byte IEEE single
void FILE_WRITE_DOUBLE(RtInt channel, RtNumber value);  // as an 8-byte IEEE double
void FILE_WRITE_STRING(RtInt channel, const RtString& text);  // the string's bytes, no line end
void FILE_WRITE_LINE(RtInt channel, const RtString& text);    // the string's bytes and "\r\n"
void FILE_WRITE_LINE_NUMBER(RtInt channel, RtNumber value);   // the number's text and "\r\n"
void FILE_WRITE_LINE_INT(RtInt channel, RtInt value);         // the integer's text and "\r\n"
void FILE_SEEK(RtInt channel, RtInt offset, RtInt origin);    // origin < 0 from the end, > 0 from here, 0 from the start
RtInt FILE_POSITION(RtInt channel);  // the channel's read position
RtInt FILE_END(RtInt channel);       // 1 when the read position is at or past the end (always on a writer)

// Single-call file utilities; names accept "/" and "\".
RtInt FILE_SIZE(const RtString& name);    // bytes of a disk or memory file; error 3 (and 0) when missing
RtInt FILE_EXISTS(const RtString& name);  // 1 for a readable disk file or a live memory file
RtInt FILE_IS_DIR(const RtString& name);  // 1 for an existing folder
void FILE_COPY(const RtString& source, const RtString& destination);  // error 3 when not copied; never leaves a partial copy
RtInt FILE_DELETE(const RtString& name);  // 1 when the disk file was deleted
RtInt DIR_CREATE(const RtString& name);   // 1 when one folder level was created
void PATH_TO_SLASHES(RtString& path);     // every "\" becomes "/"

// Settings file: [section] headers and key=value lines, names ignoring case;
// a changed table is written back on the next INI_OPEN and at exit.
void INI_OPEN(const RtString& name);  // writes the current file back, then loads name (disk, pack or memory)
RtString INI_GET(const RtString& section, const RtString& key);  // the value, or "NO_DATA"
void INI_PUT(const RtString& section, const RtString& key, const RtString& value);  // empty key: remove the section; empty value: remove the key

// Line file: up to 256 lines (0 … 255) of one text file, read and replaced by
// number; a changed file is written back when another is named and at exit.
RtString LINEFILE_GET(const RtString& name, RtInt index);     // the line, "NO_DATA" (also error 7 for a bad index) or "NO_FILE" (error 3)
RtString LINEFILE_GET(const RtString& name, RtNumber index);  // as above, index truncated
RtNumber LINEFILE_GET_NUMBER(const RtString& name, RtNumber index);  // the line as a number; 0 when missing
RtInt LINEFILE_GET_INT(const RtString& name, RtNumber index);        // the line as an integer; 0 when missing
RtInt LINEFILE_PUT(const RtString& name, RtInt index, const RtString& text);     // 0, or 7 for an index outside 0 … 255
RtInt LINEFILE_PUT(const RtString& name, RtNumber index, const RtString& text);  // as above, index truncated
RtInt LINEFILE_PUT(const RtString& name, RtNumber index, RtNumber value);        // the number's text as the line

// Appends text and "\r\n" to a disk file, or to the end of a live "mem://" block (which grows); dropped on failure.
void LOG_APPEND(const RtString& path, const RtString& text);

// ===========================================================================
// Off-screen screens, grabbing and saving pictures
// ===========================================================================
// A screen (0 … 31) is a sprite whose texture drawing can be sent to instead
// of the window: through a framebuffer object where the driver has them,
// otherwise drawn on the window's top-left corner and taken into the sprite
// when the screen is left (sprite slot 65,503 then keeps what it covered, so
// programs leave that slot alone while such a screen is selected).
// RAVELIN_FORCE_SCREEN_FALLBACK=1 in the environment takes the second way
// everywhere. Showing the frame (FRAME_SHOW) always returns to the window.
// Bad sprite slots or sizes (0 or below, beyond the largest texture) record
// error 9 and change nothing.
void SCREEN_CREATE(RtInt screen, RtInt sprite, RtInt width, RtInt height);  // makes the sprite an empty width x height picture and the screen's target; screens outside 0 … 31 do nothing
void SCREEN_USE(RtInt screen);  // later drawing goes into the screen's sprite (negative: the window), leaving the current one first; screens never created are ignored
void SPRITE_GRAB(RtInt sprite, RtInt x, RtInt y, RtInt width, RtInt height);  // copies a window rectangle (top-left origin) into the sprite
void BACKGROUND_GRAB();  // copies the window into the background, drawn behind every later frame
RtInt SCREEN_SAVE(const RtString& file);  // saves the frame drawn so far: PNG for names ending in ".png" (any case), else BMP; 1, or 0 with error 3
RtInt SPRITE_SAVE(RtInt sprite, const RtString& file);  // saves the sprite's picture the same way; 1, or 0 with error 3 (also for an empty slot)

// ===========================================================================
// Network: sockets and HTTP fetch
// ===========================================================================
// IPv4 only. Sockets live in slots 0 … 1023 and are non-blocking once set up,
// so a program polls them from its frame loop. An IP integer holds the first
// dotted octet in its most significant byte (192.168.1.5 is 0xC0A80105); ports
// are cut to 16 bits. Opening needs NET_INIT first. NET_ERROR_TEXT explains
// the last failure: "<errno> <system text>", "8 no free socket slot" for a full table.

RtInt NET_INIT();      // starts the layer, or counts one more user; 1 when ready
void NET_SHUTDOWN();   // counts one user less; the last one closes every socket
RtInt NET_TCP_LISTEN(RtInt port);                      // listening slot on every address, or -1
RtInt NET_TCP_CONNECT(const RtString& host, RtInt port);  // connected slot (waits for the connection), or -1; host "" is this machine
RtInt NET_TCP_ACCEPT(RtInt slot, RtInt& peerIp);       // slot of a waiting connection and its peer's IP integer; -1 when none waits
RtInt NET_TCP_ACCEPT(RtInt slot, RtNumber& peerIp);    // as above, the IP integer as a number 0 … 4,294,967,295
RtInt NET_SEND(RtInt slot, const RtString& text);      // sends the whole text on a stream slot: its length, 0 for "", -1 on error
RtInt NET_UDP_OPEN(RtInt port);                        // datagram slot that may broadcast, bound unless port 0; or -1
RtInt NET_UDP_SEND(RtInt slot, const RtString& text, RtInt ip, RtInt port);     // one datagram: its length, 0 for "", -1 on error
RtInt NET_UDP_SEND(RtInt slot, const RtString& text, RtNumber ip, RtInt port);  // as above, the IP integer as a number
RtInt NET_RECV(RtInt slot, RtString& text, RtInt maximum);  // bytes received (text ends at a zero byte); 0 closed, -2 nothing waiting, -1 error
RtInt NET_CLOSE(RtInt slot);           // frees the slot; 1 when its socket closed cleanly, else 0
RtString NET_IP_TO_TEXT(RtInt ip);     // dotted text of an IP integer
RtString NET_IP_TO_TEXT(RtNumber ip);  // as above, the IP integer as a number
RtString NET_LOCAL_IPS();              // this machine's non-loopback addresses joined by "|"; "" when none
RtString NET_ERROR_TEXT();             // the last network error as "<code> <text>"

// One HTTP/1.0 GET each, waiting until the server closes the connection after a
// whole header (a close before it is a failure). Port 0 is 80; host "" is this
// machine. A fetch fails when the server makes no progress for 30 seconds
// (progress: the connection, the header's end, 1 KiB more), when the header
// passes 64 KiB or the body its size limit (1 GiB), when the whole fetch passes
// its deadline (10 minutes; HTTP_LIMITS_SET changes both), and at once, sending
// nothing, for a host or path with control characters or a path past 8 KiB. The
// file's old contents stay until a complete body replaces them (links followed,
// mode kept). An end signal during a fetch ends the program as closing its
// window does.
RtInt HTTP_GET_FILE(const RtString& host, const RtString& path, RtInt port, const RtString& target);  // body into a new file ("" drops it; "mem://" refused); 1 when complete
void HTTP_LIMITS_SET(RtNumber maxBytes, RtNumber totalSeconds);  // <= 0: the default
RtString HTTP_GET_TEXT(const RtString& host, const RtString& path, RtInt port, RtInt maximum);  // body as text, pieces kept while they fit the maximum

// ===========================================================================
// 3D objects and shaders
// ===========================================================================
// Object slots 0 … 65,535 hold animated meshes loaded from ".kvx" files
// (binary, versions 1.02 … 2.0, or the "KVXA" text form) or ";KVW" lists of
// parts and textures, from disk, the pack or memory. A failed load logs
// "# read error" or "# malloc error" and the name ("Wrong .kvx version."
// first for a refused version), leaves the slot empty and sets error 3.
// Shader slots 0 … 254 hold GLSL vertex/fragment pairs; one is current at a
// time; compiler and linker messages go to the log.

RtInt OBJ_LOAD(const RtString& file, RtInt slot);  // 1 when loaded, 0 (error 3) when not; the slot's old parts go first
RtInt OBJ_SAVE(const RtString& file, RtInt slot);  // binary ".kvx" 2.0; 1 when written (never a "mem://" name or an object without frames)
RtInt OBJ_FACE_COUNT(RtInt slot);                   // triangles of frame 0 over all parts; 0 for an empty slot
void OBJ_GET_FACE(RtInt slot, RtInt frame, RtInt face, RtArray& corners);  // corners becomes 3 x 9: x, y, z, u, v, colour, nx, ny, nz per corner; zeros for no such face
RtInt OBJ_FREE_SLOT();                              // first unused slot of the table, -1 when none

RtInt SHADER_LOAD(RtInt slot, const RtString& vertexFile, const RtString& fragmentFile);  // 1 when compiled and linked (an empty name: no such stage)
void SHADER_USE(RtInt slot);                               // makes a slot current; outside 0 … 254: the fixed-function pipeline
void SHADER_UNIFORM(const RtString& name, RtNumber value);  // a float uniform of the current program
void SHADER_UNIFORM_INT(const RtString& name, RtInt value);  // an integer uniform (a sampler's texture unit)
void SHADER_ATTRIBUTE(const RtString& name, RtNumber value);  // a float vertex attribute of the current program
void SHADER_TEXTURES(RtInt spriteA, RtInt spriteB);        // sprites for texture units 0 and 1 ("TextureID1", "TextureID2")

// ===========================================================================
// 3D scene, drawing and collision tests
// ===========================================================================
// VIEW3D_BEGIN turns the current 2D viewport into a 3D view; VIEW3D_END hands
// it back to 2D. Colours are colour integers (red in the low byte). Angles are
// degrees. Objects are placed by the current placement: PLACE_MOVE, _SCALE and
// _ROTATE describe one level (a vertex is scaled, turned by each rotation in
// the order added, moved, then transformed by the matrix entries); PLACE_PUSH
// nests a level inside it (up to 32 levels; deeper pushes are ignored).
// Screen points are window pixels from the top-left, depth 0 (near) … 1 (far).

void VIEW3D_BEGIN(RtNumber nearPlane, RtNumber farPlane, RtNumber fovDegrees);  // fov above 0 perspective, else orthographic; clears depth
void VIEW3D_END();                                        // darkens the stencil-marked shadows, back to 2D drawing
void CAMERA_SET(RtNumber eyeX, RtNumber eyeY, RtNumber eyeZ, RtNumber targetX, RtNumber targetY, RtNumber targetZ);  // looks from eye at target; placement back to identity
void CAMERA_UP(RtNumber x, RtNumber y, RtNumber z);      // up vector for the next CAMERA_SET; (0, 1, 0) after VIEW3D_BEGIN
void FOG_SET(RtInt colour, RtInt mode, RtNumber start, RtNumber end);  // colour -1 off; mode 0 linear start … end (0, 0: near … far), else exponential of density start
void CULL_SET(RtNumber mode);                              // below 0 hides clockwise faces, 0 none, above 0 hides counter-clockwise faces
void LIGHT_SET(RtInt light, RtInt colour, RtNumber x, RtNumber y, RtNumber z, RtNumber dirX, RtNumber dirY,
               RtNumber dirZ, RtNumber spotDegrees);      // light 0 … 7 at a world point; colour -1 off; zero direction or spot >= 90: all round
void LIGHT_CAMERA(RtInt light, RtInt colour);              // a light at the camera's eye, all round
void AXES_DRAW(RtNumber x, RtNumber y, RtNumber z);        // red x, green y, blue z arrows, 20 units long, at a world point
void OBJ_DRAW(RtInt slot, RtInt frame);                    // the object's frame (clamped to its frames) where the placement puts it
void OBJ_DRAW_BLEND(RtInt slot, RtInt frameA, RtInt frameB, RtNumber t);  // the shape t (0 … 1) of the way from frame A to frame B
void OBJ_SHADOW(RtInt slot, RtInt frame, RtNumber lightX, RtNumber lightY, RtNumber lightZ);  // marks the shadow the placed object casts from a point light
void PLACE_MOVE(RtNumber x, RtNumber y, RtNumber z);       // position of the current level; its rotations cleared
void PLACE_SCALE(RtNumber x, RtNumber y, RtNumber z);      // scale of the current level; its rotations cleared
void PLACE_ROTATE(RtNumber degrees, RtNumber x, RtNumber y, RtNumber z);  // adds a turn about an axis; a 17th on one level is ignored
void PLACE_MATRIX(const RtArray& matrix);                  // adds a 4 x 4 matrix (16 elements, column by column); a 17th, or any other array, is ignored
void PLACE_PUSH();                                         // fixes the current level and opens one inside it
void PLACE_POP();                                          // leaves the current level; at the outermost, back to no placement
RtInt WORLD_TO_SCREEN(RtNumber x, RtNumber y, RtNumber z, RtNumber& screenX, RtNumber& screenY, RtNumber& depth);  // 1, or 0 when the point cannot be projected
RtInt SCREEN_TO_WORLD(RtNumber screenX, RtNumber screenY, RtNumber depth, RtNumber& x, RtNumber& y, RtNumber& z);  // 1, or 0 when it cannot be unprojected
void LINE3D_DRAW(RtNumber x1, RtNumber y1, RtNumber z1, RtNumber x2, RtNumber y2, RtNumber z2, RtNumber width,
                 RtInt colour);                            // width clamped to 1 … 512
void POINT3D_DRAW(RtNumber x, RtNumber y, RtNumber z, RtNumber size, RtInt colour);  // size clamped to 1 … 512

// Collision tests against an object where the current placement puts it (the
// scene point is carried into the object with the transposed rotation, exact
// for placements without scale). An empty slot or a missing frame gives 0.
RtInt COLLIDE_SPHERE(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber radius);  // 1 when the sphere touches a triangle
RtInt COLLIDE_BOX(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber sizeX, RtNumber sizeY,
                  RtNumber sizeZ);                         // 1 when the box (full sizes) overlaps a triangle
RtNumber COLLIDE_RAY(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber dirX, RtNumber dirY,
                     RtNumber dirZ);                       // distance to the nearest triangle ahead, 0 when none
RtInt COLLIDE_SPHERE_BOX(RtNumber x, RtNumber y, RtNumber z, RtNumber radius, RtNumber sizeX, RtNumber sizeY,
                         RtNumber sizeZ);                  // 1 when the sphere touches the box at the placement's origin
RtInt COLLISION_LAST_FACE();  // first vertex index of the triangle the last test hit; -1 when none (or a hit without a triangle)

// ===========================================================================
// Text entry, directories, processes and library calls
// ===========================================================================

// Typed characters come from the active keyboard layout (Shift, AltGr and dead
// keys included); characters outside 32 … 126 give nothing. Enter gives "\n" (10),
// Backspace "\b" (8).
RtString KEY_CHAR();          // the character of the next key press not yet reported, else ""; a held key counts once
RtInt KEY_TO_CHAR(RtInt key);  // the character a key gives without modifiers (keys 28/156 give 10, 14 gives 8), 0 if none
void TEXT_INPUT(RtString& text, RtInt x, RtInt y);  // edits text at x, y over the current picture until Enter

// The current folder, folder listings, the file dialog and other programs.
RtString DIR_CURRENT();                // the current folder with "/" separators, ending in "/"; "" if it is gone
RtNumber DIR_SET(const RtString& path);  // 1 when the current folder changed; else 0, error 3, folder unchanged
// Lists the current folder into names: every folder ("." and ".." too) first, then the files matching
// pattern ("*.*" all; "*" any run; "?" one byte but not a dot; letters in either case), each part
// sorted by name ignoring case. Returns folders * 65536 + files.
RtNumber DIR_LIST(const RtString& pattern, RtStringArray& names);
RtString FILE_DIALOG(RtInt open, const RtString& filter);  // open (!= 0) or save dialog, filter "Text|*.txt|All|*.*"; "NO_FILE" when none chosen
// Starts a program from a command line (quotes group words, \" is a quote; no shell). wait != 0 waits and
// gives its exit code (128 + signal when a signal ended it); otherwise exitCode is 0. show has no effect here.
RtNumber PROCESS_RUN(const RtString& commandLine, RtInt wait, RtInt show, RtNumber& exitCode);  // 1 when started, else 0

namespace ravelin {
struct LibraryCalls;
}  // namespace ravelin

// A function of a shared library, found by DECLARE; empty when it was not found.
class RtLibraryFunction {
 public:
  bool found() const { return address_ != nullptr; }  // whether DECLARE found it

 private:
  friend struct ravelin::LibraryCalls;
  void* address_ = nullptr;
  std::uint32_t generation_ = 0;  // the module list it was found in, so a call after the end is refused
};

// One argument of a library call: integers and pointers (texts as their bytes,
// NUL-terminated) go as 64-bit integers, numbers as doubles. At most 6 integer and
// 8 number arguments; functions taking or returning float are not callable.
class RtCallArgument {
 public:
  RtCallArgument(RtInt value) : integer_(value) {}                    // sign-extended
  RtCallArgument(long value) : integer_(value) {}                     // a 64-bit integer
  RtCallArgument(long long value) : integer_(value) {}                // a 64-bit integer
  RtCallArgument(RtNumber value) : isNumber_(true), number_(value) {}  // a double
  RtCallArgument(const RtString& text) : integer_(reinterpret_cast<std::intptr_t>(text.data())) {}  // its text
  RtCallArgument(const char* text) : integer_(reinterpret_cast<std::intptr_t>(text != nullptr ? text : "")) {}  // a text
  RtCallArgument(const void* pointer) : integer_(reinterpret_cast<std::intptr_t>(pointer)) {}  // a buffer or handle

  bool isNumber() const { return isNumber_; }
  std::int64_t integer() const { return integer_; }
  RtNumber number() const { return number_; }

 private:
  bool isNumber_ = false;
  std::int64_t integer_ = 0;
  RtNumber number_ = 0.0;
};

// Finds a function of a shared library: the module ("libm.so.6", a path, or a name the
// loader finds; Windows names such as "user32.dll" are refused) is opened once and kept
// until the end of the run. A missing module leaves function empty and tells an attached
// debugger "DECLARE module not found: <name>"; a missing function leaves it empty.
void DECLARE(const RtString& module, const RtString& name, RtLibraryFunction& function);
// Calls a found function with the arguments its C declaration names, in order. An empty
// function or more arguments than registers call nothing: 0, "" or null with error 3.
void LIBRARY_CALL(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments = {});  // no result
RtInt LIBRARY_CALL_INT(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments = {});  // an int result
RtNumber LIBRARY_CALL_NUMBER(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments = {});  // a double result
RtString LIBRARY_CALL_TEXT(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments = {});  // a copy of the returned text ("" for null)
void* LIBRARY_CALL_POINTER(const RtLibraryFunction& function, std::initializer_list<RtCallArgument> arguments = {});  // a pointer result

// ===========================================================================
// Network: multiplayer sessions
// ===========================================================================
// One machine hosts (default port 27910) and relays; others join. Every
// machine, the host included, registers its players with the host and gets
// ids from 101 up. Commands that ask the host wait at most about 5 seconds.
// Texts are at most 1,024 bytes, names at most 127 characters.
RtInt NET_SESSION_HOST(RtInt port);                      // port < 1: 27910; 1 when hosting, else 0
RtInt NET_SESSION_JOIN(const RtString& host, RtInt port);  // "" = this machine; 1 when the host answered, else 0
void NET_SESSION_END();                  // stops the session and closes its sockets; players are kept until the next host or join
void NET_SESSION_ALLOW_JOIN(RtInt flag);  // host: 0 turns new connections and registrations away
RtInt NET_SESSION_ACTIVE();              // 1 while the session runs, 0 after an end or a lost host
RtInt NET_PLAYER_CREATE(const RtString& name);  // the new player's id, 0 on failure
RtInt NET_PLAYER_REMOVE(RtInt id);       // unregisters the player: the id, 0 for a bad id, -1 when not sent
RtInt NET_PLAYER_COUNT();                // players in the session (query players not counted), 0 on failure
RtInt NET_PLAYER_ID(RtInt index);        // id of the index-th player from 0, 0 when none
RtString NET_PLAYER_NAME(RtInt id);      // the player's name, "NO_DATA" when unknown
RtInt NET_PLAYER_LEFT();                 // host: the id of the latest player to leave, 0 when none
RtInt NET_MESSAGE_SEND(RtInt from, RtInt to, const RtString& text);  // to 0: everyone but the sender; 1 when sent
RtString NET_MESSAGE_RECEIVE(RtInt id);  // the oldest text for a local player, "" when none
RtInt netLastSenderId();                 // the sender of the text NET_MESSAGE_RECEIVE last returned

// ===========================================================================
// Video playback
// ===========================================================================
// A video file (any container and codec FFmpeg decodes; disk, pack or memory)
// plays over the whole window, scaled to fit and centred with black around it,
// its sound track mixed in. The program waits meanwhile: window events, looping
// music and RVL_WIN32_MSG are still served, and closing the window ends the
// program. A key or mouse button pressed after the call ends the video.

RtInt VIDEO_PLAY(const RtString& file);       // plays it once; 0 after playing, 3 (and error 3) when missing or undecodable
RtInt VIDEO_PLAY_LOOP(const RtString& file);  // as VIDEO_PLAY, starting again at each end until a key or button
