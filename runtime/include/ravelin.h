// Ravelin: the one public header of the runtime.
//
// A program written against Ravelin includes this header, defines
// SETTINGS_APPLY, APP_MAIN and APP_FUNCTION_TABLE, and links the libraries
// `ravelin_main` (the process entry) and `ravelin`.
//
// Commands are plain functions with upper-case names. They do not throw:
// failures come back as a result (0, -1, "" or a sentinel text) and in the
// error state; errors a program cannot continue from end it through APP_END.
//
// The sections follow the runtime's subsystems: frame, values, 2D graphics,
// files, system, input, sound, video, network, 3D, path finding. Class
// internals live in ravelin_detail.h, so this file reads as the interface.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

using RtNumber = double;   // the program's general number
using RtInt = std::int32_t;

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
}  // namespace ravelin

// The value classes (RtString, the arrays, the library-call types), complete
// before any section uses them by value; the values and system sections say
// what each one is.
#include "ravelin_detail.h"

// ===========================================================================
// Frame: the program contract, start-up and shutdown, frame loop, diagnostics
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
  std::int32_t headless = 0;        // no display: draw off-screen (as RAVELIN_HEADLESS=1)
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

// Start-up and shutdown.
// Creates the window and every subsystem; showState 0 starts with the window hidden.
void APP_STARTUP(int showState, const RtString& appName);
// Ends the program: "RVL_ON_QUIT" once, shutdown, exit code 0.
[[noreturn]] void APP_END();
// Ends the program like APP_END and starts the command line `command` as a new process.
[[noreturn]] void APP_END_AND_RUN(const RtString& command);
// Releases every subsystem in the fixed shutdown order (used by both end commands).
void APP_SHUTDOWN();

// Frame loop and timing.
void TIMER_INIT();                    // choose the timer source
double TIMER_RAW_MS();                // milliseconds on the monotonic source
RtNumber TIMER_MS();                  // milliseconds since the end of start-up
void WAIT_MS(RtNumber milliseconds);  // sleep; negative values wait 0
void FRAME_RATE_SET(RtNumber framesPerSecond);  // 0 or below: one frame per 2 ms
void ESCAPE_QUIT_SET(RtNumber enabled);         // whether Escape ends the program
void FRAME_SHOW();  // present, pump events, sample input, pace; may end the program

// Diagnostics.
void LOG_APPEND(const RtString& text);   // one "\r\n"-ended line in <temp>/ErrorLog.txt
void DEBUG_PRINT(const RtString& text);  // "TX" + text to an attached debugger
void DEBUG_BREAK(RtInt line);            // breakpoint for an attached debugger
void DEBUG_CONSOLE();                    // attach standard input and output to a console
void SOURCE_LINE_SET(RtInt sourceLine, RtInt errorLine);  // the line being executed
RtNumber ERROR_RAISE(RtNumber code);     // record a runtime error; returns code
void ASSERTION_CHECK(RtInt value);       // non-zero ends the program with error 21
ProgramFunction FUNCTION_FIND(const char* name);  // address from the function table, or null
RtNumber CALL_BY_NAME(const RtString& name);      // 1 when a function was called, else 0
// Appends text and "\r\n" to a disk file, or to the end of a live "mem://" block (which
// grows); dropped on failure.
void LOG_APPEND(const RtString& path, const RtString& text);

// ===========================================================================
// Values: strings, arrays, error state, math, random numbers, constant data
// ===========================================================================

// The value types; ravelin_detail.h defines them and documents each member.
class RtString;       // growable NUL-terminated byte string owning its buffer; "" never allocates
class RtArray;        // RtNumber elements, up to four dimensions; up to 16 live in the record
class RtIntArray;     // RtInt elements, up to four dimensions; up to 8 live in the record
class RtStringArray;  // RtString elements, up to four dimensions, always on the heap
// Arrays share their shape queries (ravelin::ArrayShape); an element is array(i1, i2, i3, i4),
// and an index outside the extents ends the program with error 9.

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
RtNumber TextToNumber(const RtString& text);  // leading decimal number, else 0 (no words, no hex)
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
}  // namespace ravelin

// Extent of an array: which = 0, 1, 2 or 3 gives dim1..dim4, anything else 0.
RtNumber ARRAY_BOUNDS(const RtArray& array, RtNumber which);
RtNumber ARRAY_BOUNDS(const RtIntArray& array, RtNumber which);     // as for RtArray
RtNumber ARRAY_BOUNDS(const RtStringArray& array, RtNumber which);  // as for RtArray

// String functions; positions are 0-based, searches compare bytes exactly.
// count bytes from start (count < 0: to the end); "" when start is outside
RtString STR_MID(const RtString& text, RtInt start, RtInt count);
// first position >= start, or -1 (empty search: start)
RtInt STR_FIND(const RtString& text, const RtString& search, RtInt start);
RtInt STR_FIND(const RtString& text, const char* search, RtInt start);  // null reads as ""
RtInt STR_FIND(const char* text, const RtString& search, RtInt start);  // null reads as ""
RtInt STR_FIND(const char* text, const char* search, RtInt start);      // null reads as ""
// every occurrence, left to right, inserted text never searched again
RtString STR_REPLACE(const RtString& text, const RtString& search, const RtString& replacement);
// tokens between delimiter bytes, no empty ones; returns their count
RtInt STR_SPLIT(const RtString& text, RtStringArray& tokens, const RtString& delimiters);
// negative, 0 or positive, ASCII letters compared as lower case
RtNumber STR_COMPARE_NOCASE(const RtString& a, const RtString& b);
// position of the first byte that is in set, or -1
RtInt STR_FIND_FIRST_OF(const RtString& text, const RtString& set);
// position of the first byte that is not in set, or -1
RtInt STR_FIND_FIRST_NOT_OF(const RtString& text, const RtString& set);
RtInt STR_ASC(const RtString& text);  // first byte as 0..255; 0 for ""
RtString STR_CHR(RtInt code);         // one byte, the low byte of code (also for 0)
// printf "%<width>.<decimals>f"; |width| up to 4096, decimals 0..4096; a negative width
// aligns left
RtString NUM_FORMAT(RtNumber width, RtNumber decimals, RtNumber value);
RtInt NUM_TEXT_LENGTH(RtNumber value);  // NumberToText(value).Length()
RtInt NUM_TEXT_LENGTH(RtInt value);     // IntToText(value).Length()

// Math; angles are in degrees.
RtNumber MATH_SIN(RtNumber degrees);  // sine
RtNumber MATH_COS(RtNumber degrees);  // cosine
RtNumber MATH_TAN(RtNumber degrees);  // tangent
RtNumber MATH_ATAN2(RtNumber y, RtNumber x);  // angle of (x, y) in degrees, -180..180
RtNumber MATH_ACOS(RtNumber x);  // arc cosine in degrees; x >= 1 gives 0, x <= -1 gives 180
RtNumber MATH_SQRT(RtNumber x);  // square root
RtNumber MATH_POW(RtNumber x, RtNumber y);  // x to the power y
RtNumber MATH_FMOD(RtNumber x, RtNumber y);  // remainder of x / y with the sign of x; 0 when y is 0
// remainder of a / b with the sign of a; 0 when b is 0 (and for INT32_MIN, -1)
RtInt MATH_MOD(RtInt a, RtInt b);
RtNumber MATH_ABS(RtNumber x);  // absolute value; 0 and NaN come back unchanged
RtInt MATH_ABS(RtInt x);        // absolute value; INT32_MIN stays INT32_MIN

// Random numbers from one process-wide ISAAC generator, seeded from the timer at start-up.
RtInt RANDOM_INT(RtInt n);     // 0..n inclusive (0 when n < 1); one generator round per call
void RANDOM_SEED(RtInt seed);  // restarts the generator; a seed always gives the same sequence

// Constant data: the program keeps each list as a static DataItem array in a DataBlock and
// makes it current with DATA_RESTORE.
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
// next item: a text as it is, a number through NumberToText (error 20 when none is left)
RtString DATA_READ_STRING();
// next item: a number as it is, a text through TextToNumber (error 20 when none is left)
RtNumber DATA_READ_NUMBER();
// DATA_READ_NUMBER truncated toward zero, clamped to 32 bits (error 20 when none is left)
RtInt DATA_READ_INT();

// ===========================================================================
// 2D graphics: sprites, primitives, blending, text, off-screen screens
// ===========================================================================
// Sprite slots are 0 … 65,503; colours are red + green * 256 + blue * 65,536.

// load a BMP, PNG or JPEG into a slot (error 3 on failure)
void SPRITE_LOAD(const RtString& file, RtInt sprite);
// load, turning the blue channel (a height) into a normal map
void SPRITE_LOAD_NORMALMAP(const RtString& file, RtInt sprite);
// load an animation strip
void SPRITE_LOAD_ANIM(const RtString& file, RtInt sprite, RtInt frameWidth, RtInt frameHeight);
// picture size; 0, 0 for an empty slot
void SPRITE_SIZE(RtInt sprite, RtNumber& width, RtNumber& height);
// picture size; 0, 0 for an empty slot
void SPRITE_SIZE(RtInt sprite, RtInt& width, RtInt& height);
RtInt SPRITE_FREE_SLOT();                 // lowest empty sprite slot, or -1
RtInt SPRITE_TEXTURE_ID(RtInt sprite);    // the slot's OpenGL texture name, 0 if none
void TRANSPARENCY_SET(RtInt colour);      // colour key of later sprite and font loads (-1: none)
void SMOOTHING_SET(RtNumber enabled);     // linear (non-zero) or nearest filtering of sprite draws
// 1 when opaque pixels overlap
RtInt SPRITE_COLLISION(RtInt sprite1, RtInt x1, RtInt y1, RtInt sprite2, RtInt x2, RtInt y2);
// as SPRITE_COLLISION for one animation frame of each
RtInt ANIM_COLLISION(RtInt sprite1, RtInt frame1, RtInt x1, RtInt y1, RtInt sprite2, RtInt frame2,
                     RtInt x2, RtInt y2);

void SPRITE_DRAW(RtInt sprite, RtInt x, RtInt y);  // top-left corner at x, y
// into a rectangle; negative sizes mirror
void SPRITE_STRETCH(RtInt sprite, RtInt x, RtInt y, RtInt width, RtInt height);
// scaled about its centre
void SPRITE_ZOOM(RtInt sprite, RtInt x, RtInt y, RtNumber zoomX, RtNumber zoomY);
// degrees, counter-clockwise, about its centre
void SPRITE_DRAW_ROTATED(RtInt sprite, RtInt x, RtInt y, RtNumber angle);
// rotated and scaled about its centre
void SPRITE_ROTOZOOM(RtInt sprite, RtInt x, RtInt y, RtNumber angle, RtNumber zoom);
void ANIM_DRAW(RtInt sprite, RtInt frame, RtInt x, RtInt y);  // one animation frame
// one frame into a rectangle
void ANIM_STRETCH(RtInt sprite, RtInt frame, RtInt x, RtInt y, RtInt width, RtInt height);
// one frame rotated and scaled
void ANIM_ROTOZOOM(RtInt sprite, RtInt frame, RtInt x, RtInt y, RtNumber angle, RtNumber zoom);
// start a polygon (sprite -1: untextured; mode 0 fan, else triangles)
void POLY_BEGIN(RtInt sprite, RtInt mode);
// u, v in picture pixels from its top-left
void POLY_VERTEX(RtNumber x, RtNumber y, RtNumber u, RtNumber v, RtInt colour);
void POLY_END();                            // draw the collected vertices

// 0 opaque; > 0 additive; < 0 translucent; |alpha| is the global alpha
void ALPHA_MODE(RtNumber alpha);
// 2D viewport (0 size: whole window); resets render state
void VIEWPORT(RtInt x, RtInt y, RtInt width, RtInt height);
// the current viewport
void VIEWPORT_GET(RtNumber& x, RtNumber& y, RtNumber& width, RtNumber& height);
void VIEWPORT_GET(RtInt& x, RtInt& y, RtInt& width, RtInt& height);  // the current viewport
void SCREEN_SIZE(RtNumber& width, RtNumber& height);  // drawing area in pixels
void PIXEL_DRAW(RtInt x, RtInt y, RtInt colour);                       // one pixel
void LINE_DRAW(RtInt x1, RtInt y1, RtInt x2, RtInt y2, RtInt colour);  // a line including both ends
void RECT_FILL(RtInt x, RtInt y, RtInt width, RtInt height, RtInt colour);  // a filled rectangle
RtInt PIXEL_GET(RtInt x, RtInt y);           // colour of a pixel of the frame being drawn
// tiled background drawn every frame (error 3 clears it)
void BACKGROUND_LOAD(const RtString& file);

// font 0 … 31 (clamped); built-in font on failure (error 3)
void FONT_LOAD(const RtString& file, RtInt font);
void FONT_SET(RtInt font);                         // make a font current (clamped to 0 … 31)
void FONT_SIZE(RtNumber& width, RtNumber& height); // cell size of the current font
void FONT_SIZE(RtInt& width, RtInt& height);       // cell size of the current font
// text with the current font, top-left at x, y
void TEXT_PRINT(const RtString& text, RtNumber x, RtNumber y);
void TEXT_PRINT(RtNumber value, RtNumber x, RtNumber y);  // a number in the runtime's number format

// Off-screen screens, grabbing and saving pictures.
// A screen (0 … 31) is a sprite whose texture drawing can be sent to instead
// of the window: through a framebuffer object where the driver has them,
// otherwise drawn on the window's top-left corner and taken into the sprite
// when the screen is left (sprite slot 65,503 then keeps what it covered, so
// programs leave that slot alone while such a screen is selected).
// RAVELIN_FORCE_SCREEN_FALLBACK=1 in the environment takes the second way
// everywhere. Showing the frame (FRAME_SHOW) always returns to the window.
// Bad sprite slots or sizes (0 or below, beyond the largest texture) record
// error 9 and change nothing.

// makes the sprite an empty width x height picture and the screen's target;
// screens outside 0 … 31 do nothing
void SCREEN_CREATE(RtInt screen, RtInt sprite, RtInt width, RtInt height);
// later drawing goes into the screen's sprite (negative: the window), leaving the current
// one first; screens never created are ignored
void SCREEN_USE(RtInt screen);
// copies a window rectangle (top-left origin) into the sprite
void SPRITE_GRAB(RtInt sprite, RtInt x, RtInt y, RtInt width, RtInt height);
void BACKGROUND_GRAB();  // copies the window into the background, drawn behind every later frame
// saves the frame drawn so far: PNG for names ending in ".png" (any case), else BMP;
// 1, or 0 with error 3
RtInt SCREEN_SAVE(const RtString& file);
// saves the sprite's picture the same way; 1, or 0 with error 3 (also for an empty slot)
RtInt SPRITE_SAVE(RtInt sprite, const RtString& file);

// ===========================================================================
// Files: channels, file utilities, settings and line files
// ===========================================================================
// File channels 0 … 7. A channel number above 7 (negative numbers included) ends
// the program with error 7; a read or write that fails ends it with error 3.
// Binary values are little-endian; text lines end with "\r\n".

// mode > 0 read (disk, pack or memory), 0 a new file, < 0 append; 1, or 0 with error 3
RtInt FILE_OPEN(RtInt channel, const RtString& name, RtInt mode);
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
// count bytes, ending at a NUL; "" for count < 1
RtString FILE_READ_STRING(RtInt channel, RtInt count);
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
// origin < 0 from the end, > 0 from here, 0 from the start
void FILE_SEEK(RtInt channel, RtInt offset, RtInt origin);
RtInt FILE_POSITION(RtInt channel);  // the channel's read position
// 1 when the read position is at or past the end (always on a writer)
RtInt FILE_END(RtInt channel);

// Single-call file utilities; names accept "/" and "\".
// bytes of a disk or memory file; error 3 (and 0) when missing
RtInt FILE_SIZE(const RtString& name);
RtInt FILE_EXISTS(const RtString& name);  // 1 for a readable disk file or a live memory file
RtInt FILE_IS_DIR(const RtString& name);  // 1 for an existing folder
// error 3 when not copied; never leaves a partial copy
void FILE_COPY(const RtString& source, const RtString& destination);
RtInt FILE_DELETE(const RtString& name);  // 1 when the disk file was deleted
RtInt DIR_CREATE(const RtString& name);   // 1 when one folder level was created
void PATH_TO_SLASHES(RtString& path);     // every "\" becomes "/"

// Settings file: [section] headers and key=value lines, names ignoring case;
// a changed table is written back on the next INI_OPEN and at exit.

// writes the current file back, then loads name (disk, pack or memory)
void INI_OPEN(const RtString& name);
RtString INI_GET(const RtString& section, const RtString& key);  // the value, or "NO_DATA"
// empty key: remove the section; empty value: remove the key
void INI_PUT(const RtString& section, const RtString& key, const RtString& value);

// Line file: up to 256 lines (0 … 255) of one text file, read and replaced by
// number; a changed file is written back when another is named and at exit.

// the line, "NO_DATA" (also error 7 for a bad index) or "NO_FILE" (error 3)
RtString LINEFILE_GET(const RtString& name, RtInt index);
RtString LINEFILE_GET(const RtString& name, RtNumber index);  // as above, index truncated
// the line as a number; 0 when missing
RtNumber LINEFILE_GET_NUMBER(const RtString& name, RtNumber index);
// the line as an integer; 0 when missing
RtInt LINEFILE_GET_INT(const RtString& name, RtNumber index);
// 0, or 7 for an index outside 0 … 255
RtInt LINEFILE_PUT(const RtString& name, RtInt index, const RtString& text);
// as above, index truncated
RtInt LINEFILE_PUT(const RtString& name, RtNumber index, const RtString& text);
// the number's text as the line
RtInt LINEFILE_PUT(const RtString& name, RtNumber index, RtNumber value);

// ===========================================================================
// System: folders, the file dialog, processes, platform facts, library calls
// ===========================================================================

// The current folder, folder listings, the file dialog and other programs.
RtString DIR_CURRENT();  // the current folder with "/" separators, ending in "/"; "" if it is gone
// 1 when the current folder changed; else 0, error 3, folder unchanged
RtNumber DIR_SET(const RtString& path);
// Lists the current folder into names: every folder ("." and ".." too) first, then the files
// matching pattern ("*.*" all; "*" any run; "?" one byte but not a dot; letters in either case),
// each part sorted by name ignoring case. Returns folders * 65536 + files, each part at most
// 65535 (a folder with more stops there; names still holds every name, names.Dim1() being the
// true total).
RtNumber DIR_LIST(const RtString& pattern, RtStringArray& names);
// open (!= 0) or save dialog, filter "Text|*.txt|All|*.*"; "NO_FILE" when none chosen
RtString FILE_DIALOG(RtInt open, const RtString& filter);
// Starts a program from a command line (quotes group words, \" is a quote; no shell): 1 when
// started, else 0. wait != 0 waits and gives its exit code (128 + signal when a signal ended
// it); otherwise exitCode is 0. show has no effect here.
RtNumber PROCESS_RUN(const RtString& commandLine, RtInt wait, RtInt show, RtNumber& exitCode);

// Platform facts. Keys, ignoring case: "" (platform name), "GLEXT:<entry point>", "ID",
// "DEVICE", "TIME", "BATTERY", "COMPILED", "HOSTID", "LOCALE", "DOCUMENTS".

// the answer for key, which is upper-cased in place; "NO_DATA" when unknown
RtString PLATFORM_INFO(RtString& key);

namespace ravelin {
using BuildTextFunction = RtString (*)();  // a program function returning one fact of its build
// Registers the program's build stamp and project identifier for "COMPILED" and "HOSTID";
// null answers "".
void SetBuildInfo(BuildTextFunction buildStamp, BuildTextFunction projectId);
}  // namespace ravelin

// One argument of a library call: an int, a 64-bit integer (long, long long), a
// pointer (texts as their bytes, NUL-terminated) or a number (a double).
class RtCallArgument;     // made implicitly from an integer, number, text or pointer
class RtLibraryFunction;  // a function of a shared library, found by DECLARE; empty when not

// Finds a function of a shared library: the module ("libm.so.6", a path, or a name the
// loader finds; Windows names such as "user32.dll" are refused) is opened once and kept
// until the end of the run. A missing module leaves function empty and tells an attached
// debugger "DECLARE module not found: <name>"; a missing function leaves it empty.
// name is the function's symbol ("cos") or its C declaration
// ("float scalbnf(float x, int n)", "int snprintf(char*, size_t, const char*, ...)"):
// integers of every width, float, double, and pointers to anything (a struct or another
// type name only behind a '*'); parameter names are optional.
// A declaration that cannot be read leaves function empty and tells the debugger
// "DECLARE declaration not understood: <name>".
void DECLARE(const RtString& module, const RtString& name, RtLibraryFunction& function);
// Calls a found function with the arguments of its C declaration, in order. Found by
// symbol, at most 6 integer and pointer and 8 number arguments (what registers hold), each
// as its own kind (ints as 64-bit integers), and the result is read as the call's kind
// (int, double, text or pointer). Found by declaration, up to 32 arguments of any types:
// as many as it has parameters (at least that many for "...", the extra ones going as
// given, ints as int), each converted to its parameter's type as C would. The declared
// result is converted to the call's kind: numbers and integers as C would (toward zero),
// a text only from a pointer, a pointer from a pointer or an integer, else 0, "" or null.
// An empty function, too many arguments, or an argument the declaration does not take
// (a number for a pointer, a text or pointer for a number, a number out of an integer's
// range) call nothing: 0, "" or null with error 3.

// no result
void LIBRARY_CALL(const RtLibraryFunction& function,
                  std::initializer_list<RtCallArgument> arguments = {});
// an int result
RtInt LIBRARY_CALL_INT(const RtLibraryFunction& function,
                       std::initializer_list<RtCallArgument> arguments = {});
// a double result
RtNumber LIBRARY_CALL_NUMBER(const RtLibraryFunction& function,
                             std::initializer_list<RtCallArgument> arguments = {});
// a copy of the returned text ("" for null)
RtString LIBRARY_CALL_TEXT(const RtLibraryFunction& function,
                           std::initializer_list<RtCallArgument> arguments = {});
// a pointer result
void* LIBRARY_CALL_POINTER(const RtLibraryFunction& function,
                           std::initializer_list<RtCallArgument> arguments = {});

// ===========================================================================
// Input: keyboard, mouse, joysticks, typed text
// ===========================================================================
// Keys use the classic scan-code numbers (1 Escape, 28 Enter, 57 Space, 56 left Alt, 62 F4).

RtInt KEY_STATE(RtInt key);  // 1 while the key is held (and the window is active), else 0
// position clamped to the window; buttons 0/1
void MOUSE_STATE(RtInt& x, RtInt& y, RtInt& button1, RtInt& button2);
// as above, as numbers
void MOUSE_STATE(RtNumber& x, RtNumber& y, RtNumber& button1, RtNumber& button2);
// 0/1: this frame's x/y motion, 2: wheel (-1, 0, 1), 3-5: buttons 1-3
RtInt MOUSE_AXIS(RtInt axis);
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
// joystick 0 as -1/0/1 and two buttons
void JOYSTICK_STATE(RtInt& x, RtInt& y, RtInt& button1, RtInt& button2);
RtInt JOYSTICK_COUNT();                // always 1
void JOYSTICK_SELECT(RtInt joystick);  // choose the current joystick (0 when out of range)
// force feedback, forces in -1 … 1
void JOYSTICK_RUMBLE(RtInt joystick, RtInt milliseconds, RtNumber x, RtNumber y);

// Typed characters come from the active keyboard layout (Shift, AltGr and dead
// keys included); characters outside 32 … 126 give nothing. Enter gives "\n" (10),
// Backspace "\b" (8).

// the character of the next key press not yet reported, else ""; a held key counts once
RtString KEY_CHAR();
// The character a key gives without modifiers (keys 28/156 give 10, 14 gives 8), 0 if none.
// The keypad's operators 181, 55, 74, 78 give '/', '*', '-', '+'; its digits and point give 0
// (with Num Lock off they move).
RtInt KEY_TO_CHAR(RtInt key);
// edits text at x, y over the current picture until Enter
void TEXT_INPUT(RtString& text, RtInt x, RtInt y);

// ===========================================================================
// Sound: effects and music
// ===========================================================================
// Sound slots 0 … 255 (a higher slot is slot 255). A sound has 1 … 4 copies that
// can sound at once; a play returns the channel slot * 256 + copy, or -1. Sound
// files are uncompressed WAV, 8- or 16-bit, mono or stereo, any rate, from disk,
// the pack or memory. Without an audio device every command does nothing.

// copies clamped to 1 … 4; error 3 on failure
void SOUND_LOAD(const RtString& file, RtInt slot, RtInt copies);
// pan -1 left … 1 right, volume 0 … 1; channel or -1
RtInt SOUND_PLAY(RtInt slot, RtNumber pan, RtNumber volume);
RtInt SOUND_PLAYING(RtInt channel);  // 1 while that copy sounds, else 0
void SOUND_STOP(RtInt channel);      // stops and rewinds that copy; a negative channel does nothing
void SOUND_STOP_ALL();               // stops and rewinds every copy of every sound
RtInt SOUND_FREE_SLOT();             // lowest empty sound slot, or -1
// from the start (any format SDL_mixer reads); repeat != 0 restarts it when it ends
void MUSIC_PLAY(const RtString& file, RtInt repeat);
void MUSIC_STOP();                   // stops and closes the music
void MUSIC_VOLUME(RtNumber volume);  // 0 … 1; the same volume again changes nothing

// ===========================================================================
// Video playback
// ===========================================================================
// A video file (any container and codec FFmpeg decodes; disk, pack or memory)
// plays over the whole window, scaled to fit and centred with black around it,
// its sound track mixed in. The program waits meanwhile: window events, looping
// music and RVL_WIN32_MSG are still served, and closing the window ends the
// program. A key or mouse button pressed after the call ends the video.

// plays it once; 0 after playing, 3 (and error 3) when missing or undecodable
RtInt VIDEO_PLAY(const RtString& file);
// as VIDEO_PLAY, starting again at each end until a key or button
RtInt VIDEO_PLAY_LOOP(const RtString& file);

// ===========================================================================
// Network: sockets, HTTP fetch, multiplayer sessions
// ===========================================================================
// IPv4 only. Sockets live in slots 0 … 1023 and are non-blocking once set up,
// so a program polls them from its frame loop. An IP integer holds the first
// dotted octet in its most significant byte (192.168.1.5 is 0xC0A80105); ports
// are cut to 16 bits. Opening needs NET_INIT first. NET_ERROR_TEXT explains
// the last failure: "<errno> <system text>", "8 no free socket slot" for a full table.

RtInt NET_INIT();      // starts the layer, or counts one more user; 1 when ready
void NET_SHUTDOWN();   // counts one user less; the last one closes every socket
RtInt NET_TCP_LISTEN(RtInt port);                      // listening slot on every address, or -1
// connected slot (waits for the connection), or -1; host "" is this machine
RtInt NET_TCP_CONNECT(const RtString& host, RtInt port);
// slot of a waiting connection and its peer's IP integer; -1 when none waits
RtInt NET_TCP_ACCEPT(RtInt slot, RtInt& peerIp);
// as above, the IP integer as a number 0 … 4,294,967,295
RtInt NET_TCP_ACCEPT(RtInt slot, RtNumber& peerIp);
// sends the whole text on a stream slot: its length, 0 for "", -1 on error
RtInt NET_SEND(RtInt slot, const RtString& text);
RtInt NET_UDP_OPEN(RtInt port);  // datagram slot that may broadcast, bound unless port 0; or -1
// one datagram: its length, 0 for "", -1 on error
RtInt NET_UDP_SEND(RtInt slot, const RtString& text, RtInt ip, RtInt port);
// as above, the IP integer as a number
RtInt NET_UDP_SEND(RtInt slot, const RtString& text, RtNumber ip, RtInt port);
// bytes received (text ends at a zero byte); 0 closed, -2 nothing waiting, -1 error
RtInt NET_RECV(RtInt slot, RtString& text, RtInt maximum);
RtInt NET_CLOSE(RtInt slot);           // frees the slot; 1 when its socket closed cleanly, else 0
RtString NET_IP_TO_TEXT(RtInt ip);     // dotted text of an IP integer
RtString NET_IP_TO_TEXT(RtNumber ip);  // as above, the IP integer as a number
RtString NET_LOCAL_IPS();  // this machine's non-loopback addresses joined by "|"; "" when none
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

// body into a new file ("" drops it; "mem://" refused); 1 when complete
RtInt HTTP_GET_FILE(const RtString& host, const RtString& path, RtInt port, const RtString& target);
// the body size limit in bytes and the whole fetch's deadline in seconds; <= 0: the default
void HTTP_LIMITS_SET(RtNumber maxBytes, RtNumber totalSeconds);
// body as text, pieces kept while they fit the maximum
RtString HTTP_GET_TEXT(const RtString& host, const RtString& path, RtInt port, RtInt maximum);

// Multiplayer sessions.
// One machine hosts (default port 27910) and relays; others join. Every
// machine, the host included, registers its players with the host and gets
// ids from 101 up. Commands that ask the host wait at most about 5 seconds.
// Texts are at most 1,024 bytes, names at most 127 characters.
RtInt NET_SESSION_HOST(RtInt port);                      // port < 1: 27910; 1 when hosting, else 0
// "" = this machine; 1 when the host answered, else 0
RtInt NET_SESSION_JOIN(const RtString& host, RtInt port);
// stops the session and closes its sockets; players are kept until the next host or join
void NET_SESSION_END();
void NET_SESSION_ALLOW_JOIN(RtInt flag);  // host: 0 turns new connections and registrations away
RtInt NET_SESSION_ACTIVE();              // 1 while the session runs, 0 after an end or a lost host
RtInt NET_PLAYER_CREATE(const RtString& name);  // the new player's id, 0 on failure
// unregisters the player: the id, 0 for a bad id, -1 when not sent
RtInt NET_PLAYER_REMOVE(RtInt id);
RtInt NET_PLAYER_COUNT();  // players in the session (query players not counted), 0 on failure
RtInt NET_PLAYER_ID(RtInt index);        // id of the index-th player from 0, 0 when none
RtString NET_PLAYER_NAME(RtInt id);      // the player's name, "NO_DATA" when unknown
RtInt NET_PLAYER_LEFT();                 // host: the id of the latest player to leave, 0 when none
// to 0: everyone but the sender; 1 when sent
RtInt NET_MESSAGE_SEND(RtInt from, RtInt to, const RtString& text);
RtString NET_MESSAGE_RECEIVE(RtInt id);  // the oldest text for a local player, "" when none
RtInt netLastSenderId();                 // the sender of the text NET_MESSAGE_RECEIVE last returned

// ===========================================================================
// 3D: objects, shaders, scene, drawing, collision tests
// ===========================================================================
// Object slots 0 … 65,535 hold animated meshes loaded from ".kvx" files
// (binary, versions 1.02 … 2.0, or the "KVXA" text form) or ";KVW" lists of
// parts and textures, from disk, the pack or memory. A failed load logs
// "# read error" or "# malloc error" and the name ("Wrong .kvx version."
// first for a refused version), leaves the slot empty and sets error 3.
// Shader slots 0 … 254 hold GLSL vertex/fragment pairs; one is current at a
// time; compiler and linker messages go to the log.

// One load makes at most 1 GiB of vertex records, a ";KVW" list's parts all together; past it
// the load fails as a damaged file does.
// 1 when loaded, 0 (error 3) when not; the slot's old parts go first
RtInt OBJ_LOAD(const RtString& file, RtInt slot);
// binary ".kvx" 2.0; 1 when written (never a "mem://" name or an object without frames)
RtInt OBJ_SAVE(const RtString& file, RtInt slot);
RtInt OBJ_FACE_COUNT(RtInt slot);  // triangles of frame 0 over all parts; 0 for an empty slot
// corners becomes 3 x 9: x, y, z, u, v, colour, nx, ny, nz per corner; zeros for no such face
void OBJ_GET_FACE(RtInt slot, RtInt frame, RtInt face, RtArray& corners);
RtInt OBJ_FREE_SLOT();                              // first unused slot of the table, -1 when none

// 1 when compiled and linked (an empty name: no such stage)
RtInt SHADER_LOAD(RtInt slot, const RtString& vertexFile, const RtString& fragmentFile);
// makes a slot current; outside 0 … 254: the fixed-function pipeline
void SHADER_USE(RtInt slot);
// a float uniform of the current program
void SHADER_UNIFORM(const RtString& name, RtNumber value);
// an integer uniform (a sampler's texture unit)
void SHADER_UNIFORM_INT(const RtString& name, RtInt value);
// a float vertex attribute of the current program
void SHADER_ATTRIBUTE(const RtString& name, RtNumber value);
// sprites for texture units 0 and 1 ("TextureID1", "TextureID2")
void SHADER_TEXTURES(RtInt spriteA, RtInt spriteB);

// Scene and drawing.
// VIEW3D_BEGIN turns the current 2D viewport into a 3D view; VIEW3D_END hands
// it back to 2D. Colours are colour integers (red in the low byte). Angles are
// degrees. Objects are placed by the current placement: PLACE_MOVE, _SCALE and
// _ROTATE describe one level (a vertex is scaled, turned by each rotation in
// the order added, moved, then transformed by the matrix entries); PLACE_PUSH
// nests a level inside it (up to 32 levels; deeper pushes are ignored).
// Screen points are window pixels from the top-left, depth 0 (near) … 1 (far).

// fov above 0 perspective, else orthographic; clears depth
void VIEW3D_BEGIN(RtNumber nearPlane, RtNumber farPlane, RtNumber fovDegrees);
void VIEW3D_END();  // darkens the stencil-marked shadows, back to 2D drawing
// looks from eye at target; placement back to identity
void CAMERA_SET(RtNumber eyeX, RtNumber eyeY, RtNumber eyeZ, RtNumber targetX, RtNumber targetY,
                RtNumber targetZ);
// up vector for the next CAMERA_SET; (0, 1, 0) after VIEW3D_BEGIN
void CAMERA_UP(RtNumber x, RtNumber y, RtNumber z);
// colour -1 off; mode 0 linear start … end (0, 0: near … far),
// else exponential of density start
void FOG_SET(RtInt colour, RtInt mode, RtNumber start, RtNumber end);
// below 0 hides clockwise faces, 0 none, above 0 hides counter-clockwise faces
void CULL_SET(RtNumber mode);
// light 0 … 7 at a world point; colour -1 off; zero direction or spot >= 90: all round
void LIGHT_SET(RtInt light, RtInt colour, RtNumber x, RtNumber y, RtNumber z, RtNumber dirX,
               RtNumber dirY, RtNumber dirZ, RtNumber spotDegrees);
void LIGHT_CAMERA(RtInt light, RtInt colour);              // a light at the camera's eye, all round
// red x, green y, blue z arrows, 20 units long, at a world point
void AXES_DRAW(RtNumber x, RtNumber y, RtNumber z);
// the object's frame (clamped to its frames) where the placement puts it
void OBJ_DRAW(RtInt slot, RtInt frame);
// the shape t (0 … 1) of the way from frame A to frame B
void OBJ_DRAW_BLEND(RtInt slot, RtInt frameA, RtInt frameB, RtNumber t);
// marks the shadow the placed object casts from a point light
void OBJ_SHADOW(RtInt slot, RtInt frame, RtNumber lightX, RtNumber lightY, RtNumber lightZ);
// position of the current level; its rotations cleared
void PLACE_MOVE(RtNumber x, RtNumber y, RtNumber z);
// scale of the current level; its rotations cleared
void PLACE_SCALE(RtNumber x, RtNumber y, RtNumber z);
// adds a turn about an axis; a 17th on one level is ignored
void PLACE_ROTATE(RtNumber degrees, RtNumber x, RtNumber y, RtNumber z);
// adds a 4 x 4 matrix (16 elements, column by column); a 17th, or any other array, is ignored
void PLACE_MATRIX(const RtArray& matrix);
void PLACE_PUSH();  // fixes the current level and opens one inside it
void PLACE_POP();  // leaves the current level; at the outermost, back to no placement
// 1, or 0 when the point cannot be projected
RtInt WORLD_TO_SCREEN(RtNumber x, RtNumber y, RtNumber z, RtNumber& screenX, RtNumber& screenY,
                      RtNumber& depth);
// 1, or 0 when it cannot be unprojected
RtInt SCREEN_TO_WORLD(RtNumber screenX, RtNumber screenY, RtNumber depth, RtNumber& x, RtNumber& y,
                      RtNumber& z);
// width clamped to 1 … 512
void LINE3D_DRAW(RtNumber x1, RtNumber y1, RtNumber z1, RtNumber x2, RtNumber y2, RtNumber z2,
                 RtNumber width, RtInt colour);
// size clamped to 1 … 512
void POINT3D_DRAW(RtNumber x, RtNumber y, RtNumber z, RtNumber size, RtInt colour);

// Collision tests against an object where the current placement puts it (the
// scene point is carried into the object with the transposed rotation, exact
// for placements without scale). An empty slot or a missing frame gives 0.

// 1 when the sphere touches a triangle
RtInt COLLIDE_SPHERE(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber radius);
// 1 when the box (full sizes) overlaps a triangle
RtInt COLLIDE_BOX(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber sizeX,
                  RtNumber sizeY, RtNumber sizeZ);
// distance to the nearest triangle ahead, 0 when none
RtNumber COLLIDE_RAY(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber dirX,
                     RtNumber dirY, RtNumber dirZ);
// 1 when the sphere touches the box at the placement's origin
RtInt COLLIDE_SPHERE_BOX(RtNumber x, RtNumber y, RtNumber z, RtNumber radius, RtNumber sizeX,
                         RtNumber sizeY, RtNumber sizeZ);

// first vertex index of the triangle the last test hit;
// -1 when none (or a hit without a triangle)
RtInt COLLISION_LAST_FACE();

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

// cells in the path, 0 when none
RtInt PATH_FIND(const RtArray& grid, RtIntArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY);
// integer grid, as above
RtInt PATH_FIND(const RtIntArray& grid, RtIntArray& path, RtNumber weight, RtInt startX,
                RtInt startY, RtInt goalX, RtInt goalY);
// path as numbers, as above
RtInt PATH_FIND(const RtArray& grid, RtArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY);
// integer grid, path as numbers, as above
RtInt PATH_FIND(const RtIntArray& grid, RtArray& path, RtNumber weight, RtInt startX, RtInt startY,
                RtInt goalX, RtInt goalY);
