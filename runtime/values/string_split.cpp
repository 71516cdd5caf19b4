// Splitting a string into tokens separated by any byte of a delimiter set.
#include <functional>
#include <string_view>

#include "ravelin.h"

namespace {

// Whether `text` is one of the array's elements (which emptying the array frees).
bool IsElementOf(const RtString& text, const RtStringArray& array) {
  const RtString* first = array.Elements();
  if (first == nullptr) return false;
  const std::less<const RtString*> before;
  return !before(&text, first) && before(&text, first + array.Capacity());
}

RtInt Split(std::string_view text, RtStringArray& tokens, std::string_view delimiters) {
  tokens.Redim(0);
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(delimiters, at);
    if (at == std::string_view::npos) break;
    std::size_t end = text.find_first_of(delimiters, at);
    if (end == std::string_view::npos) end = text.size();
    // Tokens are copied by length, so NUL bytes inside them survive.
    RtString token;
    char* bytes = token.WritableBuffer(static_cast<std::uint32_t>(end - at));
    text.copy(bytes, end - at, at);
    token.Truncate(static_cast<std::int64_t>(end - at));
    tokens.Append(token);
    at = end;
  }
  return tokens.Dim1();
}

}  // namespace

RtInt STR_SPLIT(const RtString& text, RtStringArray& tokens, const RtString& delimiters) {
  // Splitting an element of the target array into that array: keep copies, as
  // emptying the array destroys the element.
  if (IsElementOf(text, tokens) || IsElementOf(delimiters, tokens)) {
    const RtString textCopy(text);
    const RtString delimitersCopy(delimiters);
    return Split({textCopy.Data(), textCopy.Length()}, tokens,
                 {delimitersCopy.Data(), delimitersCopy.Length()});
  }
  return Split({text.Data(), text.Length()}, tokens, {delimiters.Data(), delimiters.Length()});
}
