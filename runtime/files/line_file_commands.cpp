// The program's line-file commands over the process-wide line table.
#include <cmath>

#include "files/file_names.h"
#include "files/line_table.h"
#include "ravelin.h"

namespace {

using ravelin::files::kLineSlots;
using ravelin::files::Lines;
using ravelin::files::TextOf;

// Marks an index outside the line table's slots. GetLine and PutLine both refuse it before they
// touch the table.
constexpr int kNoIndex = -1;

// The integer part of a number index, or kNoIndex outside 0..255 (and for NaN).
int IndexOf(RtNumber index) {
  // Truncation goes toward zero: 3.9 gives 3, 255.9 gives 255 and 256.0 is refused. -0.7 gives
  // -0.0, which compares >= 0 and so reads slot 0.
  const RtNumber whole = std::trunc(index);
  return whole >= 0 && whole < kLineSlots ? static_cast<int>(whole) : kNoIndex;
}
int IndexOf(RtInt index) { return index >= 0 && index < kLineSlots ? index : kNoIndex; }

RtString GetLine(const RtString& name, int index) {
  // Cleared first so that a successful call leaves 0; Use sets its own error when the file is
  // missing.
  ravelin::Errors().errorCode = 0;
  if (index == kNoIndex) {
    ravelin::RecordError(ravelin::kErrorOutOfMemory);
    return RtString("NO_DATA");
  }
  // A missing file answers NO_FILE, but the table keeps its name for a later put.
  if (!Lines().Use(TextOf(name))) return RtString("NO_FILE");
  const std::string_view text = Lines().Line(index);
  RtString line(std::string(text).c_str());
  STR_TRIM_CONTROL(line);
  // An empty slot and a slot left empty by the trim both answer NO_DATA, the same answer a bad
  // index gets.
  return line.Empty() ? RtString("NO_DATA") : line;
}

RtInt PutLine(const RtString& name, int index, const RtString& text) {
  ravelin::Errors().errorCode = 0;
  if (index == kNoIndex) {
    ravelin::RecordError(ravelin::kErrorOutOfMemory);
    return 7;
  }
  // A file that is missing is still named: the line creates it at write-back.
  Lines().Use(TextOf(name));
  // Put only marks the table changed; the file is written when another file is named or at
  // StopFiles.
  Lines().Put(index, TextOf(text));
  return 0;
}

}  // namespace

RtString LINEFILE_GET(const RtString& name, RtInt index) { return GetLine(name, IndexOf(index)); }
RtString LINEFILE_GET(const RtString& name, RtNumber index) { return GetLine(name, IndexOf(index)); }
RtNumber LINEFILE_GET_NUMBER(const RtString& name, RtNumber index) {
  return TextToNumber(LINEFILE_GET(name, index));
}
RtInt LINEFILE_GET_INT(const RtString& name, RtNumber index) {
  return TextToInt(LINEFILE_GET(name, index));
}

RtInt LINEFILE_PUT(const RtString& name, RtInt index, const RtString& text) {
  return PutLine(name, IndexOf(index), text);
}
RtInt LINEFILE_PUT(const RtString& name, RtNumber index, const RtString& text) {
  return PutLine(name, IndexOf(index), text);
}
RtInt LINEFILE_PUT(const RtString& name, RtNumber index, RtNumber value) {
  return PutLine(name, IndexOf(index), NumberToText(value));
}
