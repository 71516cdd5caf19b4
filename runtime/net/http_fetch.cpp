#include "net/http_fetch.h"

#include <atomic>
#include <vector>

#include "net/net_address.h"
#include "net/socket_io.h"
#include "net/socket_table.h"
#include "platform/sockets.h"

namespace ravelin::net {

namespace {
constexpr std::uint16_t kHttpPort = 80;

std::atomic<int> receiveTimeoutMs{kDefaultHttpReceiveTimeoutMs};

std::string RequestText(const std::string& host, const std::string& path) {
  return "GET " + path + " HTTP/1.0\r\nHost:" + host +
         "\r\nAccept: */*\r\nUser-Agent: Ravelin\r\n\r\n";
}

// Reads the response on a connected slot to its end.
bool ReadResponse(int slot, std::size_t pieceSize, const BodyReceiver& receiver) {
  std::vector<char> buffer(pieceSize);
  HeaderEndFinder header;
  for (;;) {
    // A time-out is recorded as the fetch's failure.
    if (WaitSlotReadable(slot, receiveTimeoutMs.load()) != platform::SocketResult::Done) {
      return false;
    }
    platform::SocketResult ended = platform::SocketResult::Failed;
    const long received =
        ReceiveBytes(slot, buffer.data(), static_cast<long>(buffer.size()), &ended);
    if (received < 0) return false;
    // A reset connection reads as closed, but its body may be cut short: only
    // an orderly close completes the response.
    if (received == 0) return ended == platform::SocketResult::Closed;
    const std::size_t count = static_cast<std::size_t>(received);
    const std::size_t headerBytes = header.ended() ? 0 : header.Feed(buffer.data(), count);
    if (header.ended() && headerBytes < count &&
        !receiver(buffer.data() + headerBytes, count - headerBytes)) {
      return false;
    }
  }
}
}  // namespace

void SetHttpReceiveTimeout(int milliseconds) {
  receiveTimeoutMs = milliseconds < 0 ? kDefaultHttpReceiveTimeoutMs : milliseconds;
}

std::size_t HeaderEndFinder::Feed(const char* piece, std::size_t count) {
  for (std::size_t i = 0; i < count && !ended_; ++i) {
    if (piece[i] == '\n') {
      if (++lineFeeds_ == 2) {
        ended_ = true;
        return i + 1;
      }
    } else if (piece[i] != '\r') {
      lineFeeds_ = 0;
    }
  }
  return ended_ ? 0 : count;
}

bool FetchBody(const std::string& host, const std::string& path, std::uint16_t port,
               std::size_t pieceSize, const BodyReceiver& receiver) {
  if (!StartLayer()) return false;
  bool fetched = false;
  const NetAddress server = ResolveHostAddress(host, port == 0 ? kHttpPort : port);
  const int slot = server.none() ? -1 : OpenStreamConnection(server);
  if (slot >= 0) {
    const std::string request = RequestText(host, path);
    fetched = SetSlotBlocking(slot, true) &&
              SendBytes(slot, request.data(), static_cast<long>(request.size())) ==
                  static_cast<long>(request.size()) &&
              ReadResponse(slot, pieceSize, receiver);
    // Closing must not hide why the fetch failed.
    const int error = LastError();
    CloseSlot(slot);
    SetLastError(error);
  }
  StopLayer();
  return fetched;
}

}  // namespace ravelin::net
