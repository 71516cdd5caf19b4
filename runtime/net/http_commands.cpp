// HTTP_GET_FILE and HTTP_GET_TEXT: where the fetched body goes.
#include <cstdint>
#include <string>

#include "files/file_names.h"
#include "files/memory_file_name.h"
#include "net/http_fetch.h"
#include "net/socket_table.h"
#include "platform/files.h"
#include "platform/sockets.h"
#include "ravelin.h"

using ravelin::net::FetchBody;

namespace {
// A file takes the body in large pieces: how the body is split does not
// change what lands in it, and few large writes keep up with a fast server.
constexpr std::size_t kFilePieceBytes = 256 * 1024;
// A text takes the body in pieces of at most 1,023 bytes: a piece is kept
// only while it fits the room left, so the piece size decides how much of a
// body beyond the maximum is kept.
constexpr std::size_t kTextPieceBytes = 1023;

std::string TextOf(const RtString& text) { return std::string(text.Data(), text.Length()); }
std::uint16_t PortOf(RtInt port) { return static_cast<std::uint16_t>(port); }
}  // namespace

RtInt HTTP_GET_FILE(const RtString& host, const RtString& path, RtInt port,
                    const RtString& target) {
  const std::string_view name = ravelin::files::TextOf(target);
  if (name.empty()) {
    // No target: the body is fetched and dropped.
    return FetchBody(TextOf(host), TextOf(path), PortOf(port), kFilePieceBytes,
                     [](const char*, std::size_t) { return true; })
               ? 1
               : 0;
  }
  // Memory files are read-only snapshots; nothing is sent for them.
  if (ravelin::files::IsMemoryFileName(name) || !ravelin::files::UsableFileName(name)) return 0;
  ravelin::platform::ProgramFile file;
  if (!file.open(std::string(name), ravelin::platform::ProgramFile::Mode::ReplaceAndOpen)) return 0;
  // A partly written file stays when the fetch fails, as far as it got.
  const bool fetched = FetchBody(TextOf(host), TextOf(path), PortOf(port), kFilePieceBytes,
                                 [&file](const char* bytes, std::size_t count) {
                                   if (file.write(bytes, count) == count) return true;
                                   ravelin::net::SetLastError(ravelin::platform::SystemCodeFor(
                                       ravelin::platform::LayerFailure::WriteFailed));
                                   return false;
                                 });
  return fetched ? 1 : 0;
}

RtString HTTP_GET_TEXT(const RtString& host, const RtString& path, RtInt port, RtInt maximum) {
  std::string body;
  std::int64_t room = std::int64_t{maximum} + 1;  // room for the text and its terminator
  bool full = false;
  FetchBody(TextOf(host), TextOf(path), PortOf(port), kTextPieceBytes,
            [&](const char* bytes, std::size_t count) {
              // The first piece that does not fit ends the text; the rest of
              // the response is still read, so the server sees a normal end.
              if (full || static_cast<std::int64_t>(count) >= room) {
                full = true;
              } else {
                body.append(bytes, count);
                room -= static_cast<std::int64_t>(count);
              }
              return true;
            });
  return body.c_str();  // a zero byte in the body ends the text
}
