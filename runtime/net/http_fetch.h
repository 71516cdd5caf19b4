// One plain HTTP/1.0 GET over a stream slot: the request, the end of the
// response header found across received pieces, and the body handed on piece
// by piece until the server closes the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ravelin::net {

// A fetch fails when the server sends nothing for this long.
inline constexpr int kDefaultHttpReceiveTimeoutMs = 30000;
// Changes the receive time-out; tests use a short one. Below 0: the default again.
void SetHttpReceiveTimeout(int milliseconds);

// Counts line feeds across pieces: carriage returns leave the count alone,
// any other byte resets it, and the second line feed in a row ends the header.
class HeaderEndFinder {
 public:
  // How many bytes at the start of the piece belong to the header: all of
  // them while it goes on, none once it has ended.
  std::size_t Feed(const char* piece, std::size_t count);
  bool ended() const { return ended_; }

 private:
  int lineFeeds_ = 0;
  bool ended_ = false;
};

// Receives body bytes as they arrive; false stops the fetch as a failure.
using BodyReceiver = std::function<bool(const char* bytes, std::size_t count)>;

// Sends "GET path" to host:port (port 0 = 80; an empty host is this machine)
// and hands every body piece to the receiver, receiving at most pieceSize
// bytes at a time. True when the server closed the connection after the
// request; false when the host cannot be reached, the connection fails or is
// reset, the time-out passes or the receiver refuses a piece. The socket
// layer's last error says why.
bool FetchBody(const std::string& host, const std::string& path, std::uint16_t port,
               std::size_t pieceSize, const BodyReceiver& receiver);

}  // namespace ravelin::net
