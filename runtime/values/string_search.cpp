// Searching strings: for another string and for bytes of a set. Searches look
// at every byte, embedded NULs included.
#include <cstring>
#include <string_view>

#include "ravelin.h"

namespace {

std::string_view Bytes(const RtString& text) { return {text.Data(), text.Length()}; }
std::string_view Bytes(const char* text) { return text != nullptr ? text : ""; }

RtInt Position(std::size_t found) {
  return found == std::string_view::npos ? -1 : static_cast<RtInt>(found);
}

RtInt Find(std::string_view text, std::string_view search, RtInt start) {
  // No position lies before 0, so a negative start searches from the beginning
  // instead of reading in front of the text.
  if (start < 0) start = 0;
  if (text.size() < static_cast<std::size_t>(start)) return -1;
  return Position(text.find(search, static_cast<std::size_t>(start)));
}

}  // namespace

RtInt STR_FIND(const RtString& text, const RtString& search, RtInt start) {
  return Find(Bytes(text), Bytes(search), start);
}

RtInt STR_FIND(const RtString& text, const char* search, RtInt start) {
  return Find(Bytes(text), Bytes(search), start);
}

RtInt STR_FIND(const char* text, const RtString& search, RtInt start) {
  return Find(Bytes(text), Bytes(search), start);
}

RtInt STR_FIND(const char* text, const char* search, RtInt start) {
  return Find(Bytes(text), Bytes(search), start);
}

RtInt STR_FIND_FIRST_OF(const RtString& text, const RtString& set) {
  return Position(Bytes(text).find_first_of(Bytes(set)));
}

RtInt STR_FIND_FIRST_NOT_OF(const RtString& text, const RtString& set) {
  return Position(Bytes(text).find_first_not_of(Bytes(set)));
}
