// Replacing every occurrence of a text. The scan runs left to right over the
// original bytes and resumes after each occurrence, so inserted text is never
// searched again and a replacement containing the search text cannot loop.
#include <cstring>
#include <string_view>

#include "ravelin.h"

namespace {

std::string_view Bytes(const RtString& text) { return {text.Data(), text.Length()}; }

// Calls visit(position) for each occurrence of `from` in `source`, left to right,
// occurrences not overlapping.
template <typename Visit>
void ForEachOccurrence(std::string_view source, std::string_view from, Visit visit) {
  for (std::size_t at = source.find(from); at != std::string_view::npos;
       at = source.find(from, at + from.size())) {
    visit(at);
  }
}

}  // namespace

RtString STR_REPLACE(const RtString& text, const RtString& search, const RtString& replacement) {
  const std::string_view source = Bytes(text);
  const std::string_view from = Bytes(search);
  const std::string_view to = Bytes(replacement);
  if (from.empty()) return text;

  // Equal lengths: the copy is overwritten where it stands, no reallocation.
  if (from.size() == to.size()) {
    RtString result(text);
    if (result.Empty()) return result;
    char* bytes = result.WritableBuffer(result.Length());
    ForEachOccurrence(source, from, [&](std::size_t at) { std::memcpy(bytes + at, to.data(), to.size()); });
    return result;
  }

  // Other lengths: the result is measured first and then written into one buffer.
  std::int64_t occurrences = 0;
  ForEachOccurrence(source, from, [&](std::size_t) { ++occurrences; });
  if (occurrences == 0) return text;
  const std::int64_t total =
      static_cast<std::int64_t>(source.size()) +
      (static_cast<std::int64_t>(to.size()) - static_cast<std::int64_t>(from.size())) * occurrences;
  if (total >= UINT32_MAX) ravelin::FatalError(ravelin::kErrorOutOfMemory);
  RtString result;
  if (total == 0) return result;

  char* out = result.WritableBuffer(static_cast<std::uint32_t>(total));
  std::size_t copied = 0;  // source bytes already handled
  ForEachOccurrence(source, from, [&](std::size_t at) {
    std::memcpy(out, source.data() + copied, at - copied);
    out += at - copied;
    std::memcpy(out, to.data(), to.size());
    out += to.size();
    copied = at + from.size();
  });
  std::memcpy(out, source.data() + copied, source.size() - copied);
  // Set, not measured: the text may hold NUL bytes.
  result.Truncate(total);
  return result;
}
