// HTTP_GET_FILE and HTTP_GET_TEXT: where the fetched body goes; HTTP_LIMITS_SET.
#include <cstdint>
#include <string>

#include "files/file_names.h"
#include "files/program_file_write.h"
#include "net/http_fetch.h"
#include "net/socket_table.h"
#include "platform/files.h"
#include "platform/sockets.h"
#include "ravelin.h"

using ravelin::net::FetchBody;
using ravelin::net::FetchEnd;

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

// The command's result; a fetch that stopped for the program's end request
// ends the program here, with nothing of the fetch left open.
RtInt Finish(FetchEnd end) {
  if (end == FetchEnd::EndRequested) APP_END();
  return end == FetchEnd::Complete ? 1 : 0;
}
}  // namespace

RtInt HTTP_GET_FILE(const RtString& host, const RtString& path, RtInt port,
                    const RtString& target) {
  const std::string_view name = ravelin::files::TextOf(target);
  if (name.empty()) {
    // No target: the body is fetched and dropped.
    return Finish(FetchBody(TextOf(host), TextOf(path), PortOf(port), kFilePieceBytes,
                            [](const char*, std::size_t) { return true; }));
  }
  // Memory files are read-only snapshots; nothing is sent for them, nor for a
  // target that cannot be written.
  ravelin::platform::FileReplacement file;
  if (!ravelin::files::BeginProgramFileReplacement(name, file)) return 0;
  // The body goes to a new file beside the target, which takes its place only
  // once the response is complete: a failed fetch leaves the target as it was.
  const FetchEnd end = FetchBody(TextOf(host), TextOf(path), PortOf(port), kFilePieceBytes,
                                 [&file](const char* bytes, std::size_t count) {
                                   if (file.Write(bytes, count)) return true;
                                   ravelin::net::SetLastError(ravelin::platform::SystemCodeFor(
                                       ravelin::platform::LayerFailure::WriteFailed));
                                   return false;
                                 });
  if (end != FetchEnd::Complete) {
    file.Abandon();  // before APP_END, which leaves without unwinding
    return Finish(end);
  }
  if (file.Commit()) return 1;
  ravelin::net::SetLastError(
      ravelin::platform::SystemCodeFor(ravelin::platform::LayerFailure::WriteFailed));
  return 0;
}

RtString HTTP_GET_TEXT(const RtString& host, const RtString& path, RtInt port, RtInt maximum) {
  std::string body;
  std::int64_t room = std::int64_t{maximum} + 1;  // room for the text and its terminator
  bool full = false;
  const auto keep = [&](const char* bytes, std::size_t count) {
    // The first piece that does not fit ends the text; the rest of the
    // response is still read, so the server sees a normal end.
    if (full || static_cast<std::int64_t>(count) >= room) {
      full = true;
    } else {
      body.append(bytes, count);
      room -= static_cast<std::int64_t>(count);
    }
    return true;
  };
  Finish(FetchBody(TextOf(host), TextOf(path), PortOf(port), kTextPieceBytes, keep));
  return body.c_str();  // a zero byte in the body ends the text
}

void HTTP_LIMITS_SET(RtNumber maxBytes, RtNumber totalSeconds) {
  ravelin::net::SetHttpLimits(maxBytes, totalSeconds);
}
