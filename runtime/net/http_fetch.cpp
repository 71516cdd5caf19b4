#include "net/http_fetch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <vector>

#include "net/net_address.h"
#include "net/socket_io.h"
#include "net/socket_table.h"
#include "platform/end_requests.h"
#include "platform/sockets.h"

namespace ravelin::net {

namespace {
using Clock = std::chrono::steady_clock;
using platform::SocketResult;

constexpr std::uint16_t kHttpPort = 80;
// Longer than any server takes (they refuse request lines past about 8 KiB),
// and short enough that the request always fits a new connection's send buffer.
constexpr std::size_t kMaxHttpPathBytes = 8 * 1024;
constexpr std::size_t kMaxHttpHostBytes = 255;  // the longest name the DNS knows
// Settable limits reach years at most, which the clock still counts in nanoseconds.
constexpr double kLongestTotalMs = 1e12;

std::atomic<int> receiveTimeoutMs{kDefaultHttpReceiveTimeoutMs};
std::atomic<std::uint64_t> maxBodyBytes{kDefaultHttpMaxBodyBytes};
std::atomic<std::int64_t> totalMs{static_cast<std::int64_t>(kDefaultHttpTotalSeconds * 1000)};

std::string RequestText(const std::string& host, const std::string& path) {
  return "GET " + path + " HTTP/1.0\r\nHost:" + host +
         "\r\nAccept: */*\r\nUser-Agent: Ravelin\r\n\r\n";
}

void Fail(platform::LayerFailure failure) { SetLastError(platform::SystemCodeFor(failure)); }

// The whole fetch's deadline and the progress deadline.
class Deadlines {
 public:
  Deadlines()
      : end_(Clock::now() + std::chrono::milliseconds(totalMs.load())),
        progressTimeout_(receiveTimeoutMs.load()) {
    Progress();
  }
  void Progress() { progressEnd_ = Clock::now() + progressTimeout_; }
  // How long the next wait may last: a slice at most, never past a deadline;
  // 0 once one has passed.
  int NextWaitMs() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(end_, progressEnd_) -
                                                                    Clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, kHttpWaitSliceMs));
  }

 private:
  Clock::time_point end_;
  std::chrono::milliseconds progressTimeout_;
  Clock::time_point progressEnd_;
};

// Waits in slices until `wait` finds the slot ready, watching the deadlines
// and the program's end request between slices. Complete stands for ready.
template <typename Wait>
FetchEnd WaitReady(int slot, const Deadlines& deadlines, Wait wait) {
  for (;;) {
    if (platform::EndSignalReceived() != 0) return FetchEnd::EndRequested;
    const int waitMs = deadlines.NextWaitMs();
    if (waitMs <= 0) {
      Fail(platform::LayerFailure::TimedOut);
      return FetchEnd::Failed;
    }
    const SocketResult waited = wait(slot, waitMs);
    if (waited == SocketResult::Done) return FetchEnd::Complete;
    if (waited != SocketResult::TimedOut) return FetchEnd::Failed;
  }
}

// Reads the response on a connected slot to its end.
FetchEnd ReadResponse(int slot, std::size_t pieceSize, const BodyReceiver& receiver,
                      Deadlines& deadlines) {
  std::vector<char> buffer(pieceSize);
  HeaderEndFinder header;
  const std::uint64_t maxBody = maxBodyBytes.load();
  std::size_t headerBytes = 0;
  std::uint64_t bodyBytes = 0;
  std::size_t sinceProgress = 0;
  for (;;) {
    const FetchEnd ready = WaitReady(slot, deadlines, WaitSlotReadable);
    if (ready != FetchEnd::Complete) return ready;
    SocketResult ended = SocketResult::Failed;
    const long received =
        ReceiveBytes(slot, buffer.data(), static_cast<long>(buffer.size()), &ended);
    if (received == kNothingWaiting) continue;
    if (received < 0) return FetchEnd::Failed;
    if (received == 0) {
      // A reset connection reads as closed, but its body may be cut short:
      // only an orderly close after a whole header completes the response.
      if (ended != SocketResult::Closed) return FetchEnd::Failed;
      if (header.Ended()) return FetchEnd::Complete;
      Fail(platform::LayerFailure::BadResponse);
      return FetchEnd::Failed;
    }
    const std::size_t count = static_cast<std::size_t>(received);
    const bool headerWasOpen = !header.Ended();
    const std::size_t inHeader = headerWasOpen ? header.Feed(buffer.data(), count) : 0;
    headerBytes += inHeader;
    const std::size_t inBody = header.Ended() ? count - inHeader : 0;
    if (headerBytes > kMaxHttpHeaderBytes || bodyBytes + inBody > maxBody) {
      Fail(platform::LayerFailure::TooLarge);
      return FetchEnd::Failed;
    }
    bodyBytes += inBody;
    if (inBody > 0 && !receiver(buffer.data() + inHeader, inBody)) return FetchEnd::Failed;
    sinceProgress += count;
    if ((headerWasOpen && header.Ended()) || sinceProgress >= kHttpProgressBytes) {
      deadlines.Progress();
      sinceProgress = 0;
    }
  }
}

// Connects the started slot, sends the request and reads the response.
FetchEnd Exchange(int slot, const std::string& request, std::size_t pieceSize,
                  const BodyReceiver& receiver, Deadlines& deadlines) {
  const FetchEnd connected = WaitReady(slot, deadlines, WaitStreamConnected);
  if (connected != FetchEnd::Complete) return connected;
  deadlines.Progress();
  // The request is short enough for the new connection's send buffer, so
  // sending never waits on the server.
  if (SendBytes(slot, request.data(), static_cast<long>(request.size())) !=
      static_cast<long>(request.size())) {
    return FetchEnd::Failed;
  }
  return ReadResponse(slot, pieceSize, receiver, deadlines);
}
}  // namespace

void SetHttpReceiveTimeout(int milliseconds) {
  receiveTimeoutMs = milliseconds < 0 ? kDefaultHttpReceiveTimeoutMs : milliseconds;
}

void SetHttpLimits(double maxBody, double totalSeconds) {
  // Written as "not above 0" so that a NaN takes the default too.
  if (!(maxBody > 0)) {
    maxBodyBytes = kDefaultHttpMaxBodyBytes;
  } else if (maxBody >= 0x1p64) {
    maxBodyBytes = UINT64_MAX;
  } else {
    maxBodyBytes = static_cast<std::uint64_t>(maxBody);
  }
  const double ms = totalSeconds * 1000;
  if (!(ms > 0)) {
    totalMs = static_cast<std::int64_t>(kDefaultHttpTotalSeconds * 1000);
  } else {
    totalMs = static_cast<std::int64_t>(std::ceil(std::min(ms, kLongestTotalMs)));
  }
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

bool UsableRequest(const std::string& host, const std::string& path) {
  const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
  return host.size() <= kMaxHttpHostBytes && path.size() <= kMaxHttpPathBytes &&
         std::none_of(host.begin(), host.end(), control) &&
         std::none_of(path.begin(), path.end(), control);
}

FetchEnd FetchBody(const std::string& host, const std::string& path, std::uint16_t port,
                   std::size_t pieceSize, const BodyReceiver& receiver) {
  if (!UsableRequest(host, path)) {
    Fail(platform::LayerFailure::InvalidArgument);
    return FetchEnd::Failed;
  }
  if (!StartLayer()) return FetchEnd::Failed;
  Deadlines deadlines;
  FetchEnd end = FetchEnd::Failed;
  const NetAddress server = ResolveHostAddress(host, port == 0 ? kHttpPort : port);
  const int slot = server.IsNone() ? -1 : StartStreamConnection(server);
  if (slot >= 0) {
    end = Exchange(slot, RequestText(host, path), pieceSize, receiver, deadlines);
    // Closing must not hide why the fetch failed.
    const int error = LastError();
    CloseSlot(slot);
    SetLastError(error);
  }
  StopLayer();
  return end;
}

}  // namespace ravelin::net
