#include "net/session_link.h"

#include <algorithm>

#include "net/socket_io.h"
#include "net/socket_table.h"
#include "platform/end_requests.h"
#include "platform/socket_delay.h"
#include "platform/socket_wait.h"
#include "platform/sockets.h"

namespace ravelin::net::link {

bool Start() { return StartLayer(); }
void Stop() { StopLayer(); }

namespace {
constexpr int kEndCheckMs = 100;
constexpr int kJoinBacklog = 128;
}  // namespace

// A burst of joins (a whole table's worth) waits to be accepted rather than
// having its connection attempts dropped and retried a second later.
int Listen(int port) { return OpenListener(static_cast<std::uint16_t>(port), kJoinBacklog); }

namespace {
// A relayed text is a few dozen bytes: waiting to coalesce it with the next
// (and for the peer's delayed acknowledgement) would add tens of milliseconds.
int SendPromptly(int slot) {
  SlotView view;
  if (LookUpSlot(slot, view)) platform::SetNoDelay(view.handle);
  return slot;
}
}  // namespace

int Connect(const std::string& host, int port) {
  const NetAddress address = ResolveHostAddress(host, static_cast<std::uint16_t>(port));
  if (address.IsNone()) return -1;
  // Started without waiting and watched in slices: a host that never answers
  // must not hold off an ending signal for the system's whole connect time-out.
  const int slot = StartStreamConnection(address);
  if (slot < 0) return -1;
  for (;;) {
    const platform::SocketResult made = WaitStreamConnected(slot, kEndCheckMs);
    if (made == platform::SocketResult::Done) return SendPromptly(slot);
    if (made != platform::SocketResult::TimedOut || platform::EndSignalReceived() != 0) {
      CloseSlot(slot);
      return -1;
    }
  }
}

std::uint16_t LocalPort(int slot) {
  SlotView view;
  std::uint16_t port = 0;
  if (!LookUpSlot(slot, view) || !platform::LocalPort(view.handle, port)) return 0;
  return port;
}

Accepted Accept(int listenSlot) {
  Accepted accepted;
  const int slot = AcceptConnection(listenSlot, accepted.peerIp, &accepted.peerPort);
  accepted.slot = slot < 0 ? -1 : SendPromptly(slot);
  return accepted;
}

void Close(int slot) { CloseSlot(slot); }

long SendSome(int slot, const char* bytes, std::size_t count) {
  SlotView view;
  if (!LookUpSlot(slot, view)) return -1;
  const platform::SocketOutcome sent = platform::SendSome(view.handle, bytes, count);
  if (sent.result == platform::SocketResult::Done) return static_cast<long>(sent.bytes);
  return sent.result == platform::SocketResult::WouldBlock ? kWouldBlock : -1;
}

bool SendAll(int slot, const std::string& bytes, int stallMs) {
  std::size_t done = 0;
  int stalled = 0;
  while (done < bytes.size()) {
    const long sent = SendSome(slot, bytes.data() + done, bytes.size() - done);
    if (sent > 0) {
      done += static_cast<std::size_t>(sent);
      stalled = 0;
      continue;
    }
    if (sent != kWouldBlock) return false;
    // Waited for in slices, so an ending signal is noticed within one.
    SlotView view;
    if (stalled >= stallMs || platform::EndSignalReceived() != 0 || !LookUpSlot(slot, view)) return false;
    const int slice = std::min(kEndCheckMs, stallMs - stalled);
    const platform::SocketResult waited = platform::WaitWritable(view.handle, slice).result;
    if (waited == platform::SocketResult::TimedOut) {
      stalled += slice;
    } else if (waited != platform::SocketResult::Done) {
      return false;
    }
  }
  return true;
}

long Receive(int slot, char* buffer, std::size_t count) {
  const long n = ReceiveBytes(slot, buffer, static_cast<long>(count));
  return n == kNothingWaiting ? kWouldBlock : n;
}

namespace {
std::vector<platform::SocketHandle> Handles(const std::vector<int>& slots) {
  std::vector<platform::SocketHandle> handles;
  handles.reserve(slots.size());
  for (int slot : slots) {
    SlotView view;
    if (LookUpSlot(slot, view)) handles.push_back(view.handle);
  }
  return handles;
}
}  // namespace

void WaitForTraffic(const std::vector<int>& readable, const std::vector<int>& writable, int timeoutMs) {
  platform::WaitAnyReady(Handles(readable), Handles(writable), timeoutMs);
}

}  // namespace ravelin::net::link
