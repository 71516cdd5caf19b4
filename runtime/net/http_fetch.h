// One plain HTTP/1.0 GET over a stream slot: the request, the end of the
// response header found across received pieces, and the body handed on piece
// by piece until the server closes the connection, within limits a server
// cannot stretch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ravelin::net {

// ---- Limits of one fetch ----
// A fetch fails when the server makes no progress for this long. Progress is
// the connection being made, the header's end, the close, or at least
// kHttpProgressBytes arriving since the last progress: a server dripping a
// byte now and then cannot hold the fetch open.
inline constexpr int kDefaultHttpReceiveTimeoutMs = 30000;
inline constexpr std::size_t kHttpProgressBytes = 1024;
// A header longer than this is no header a web server sends.
inline constexpr std::size_t kMaxHttpHeaderBytes = 64 * 1024;
// The body's size limit: more than any file a game fetches for itself, far
// less than a disk holds.
inline constexpr std::uint64_t kDefaultHttpMaxBodyBytes = std::uint64_t{1} << 30;
// The whole fetch, from looking up the host to the close: the program waits
// for it, and longer than this no player waits for a frozen game.
inline constexpr double kDefaultHttpTotalSeconds = 600;
// While waiting on the server the fetch looks this often whether the program
// was asked to end.
inline constexpr int kHttpWaitSliceMs = 100;

// Changes the progress time-out; tests use a short one. Below 0: the default again.
void SetHttpReceiveTimeout(int milliseconds);
// Sets the body's size limit and the whole fetch's deadline; 0, below 0 or
// not a number leaves (or puts back) the default.
void SetHttpLimits(double maxBodyBytes, double totalSeconds);

// Counts line feeds across pieces: carriage returns leave the count alone,
// any other byte resets it, and the second line feed in a row ends the header.
class HeaderEndFinder {
 public:
  // How many bytes at the start of the piece belong to the header: all of
  // them while it goes on, none once it has ended.
  std::size_t Feed(const char* piece, std::size_t count);
  bool Ended() const { return ended_; }

 private:
  int lineFeeds_ = 0;
  bool ended_ = false;
};

// Receives body bytes as they arrive; false stops the fetch as a failure.
using BodyReceiver = std::function<bool(const char* bytes, std::size_t count)>;

enum class FetchEnd {
  Complete,      // the header ended and the server closed the connection in order
  Failed,        // the socket layer's last error says why
  EndRequested,  // the program was asked to end while waiting; nothing is left open
};

// A host and path that can go into the request as they are: no control
// characters (a line end would add header lines of the caller's making).
bool UsableRequest(const std::string& host, const std::string& path);

// Sends "GET path" to host:port (port 0 = 80; an empty host is this machine)
// and hands every body piece to the receiver, receiving at most pieceSize
// bytes at a time. Complete when the header ended and the server then closed
// the connection. Failed, with the socket layer's last error saying why, for
// an unusable request (nothing is sent), a host that cannot be reached, a
// connection that fails or is reset, a response that closes before its
// header ended, a limit passed or a receiver that refuses a piece.
FetchEnd FetchBody(const std::string& host, const std::string& path, std::uint16_t port,
                   std::size_t pieceSize, const BodyReceiver& receiver);

}  // namespace ravelin::net
