/*
 * Opens, reads, writes, waits on and closes sockets that live in numbered slots of the shared
 * socket table. The open functions first claim a slot, so a full table or a layer that is down
 * fails before any socket exists. They then make and set up the socket and hand it to FinishOpen,
 * which stores it in the slot. Every failure in between goes through FailOpen or its inline twin,
 * so no claim is left behind. Later operations copy the slot's contents under the table lock and
 * use the copied handle without holding the lock.
 */
#include "net/socket_io.h"

#include "net/socket_table.h"
#include "platform/sockets.h"

namespace ravelin::net {

namespace {

using platform::SocketHandle;
using platform::SocketOutcome;
using platform::SocketResult;

// Fails an open: records why, closes what was made, frees the claimed slot.
int FailOpen(int slot, SocketHandle socket) {
  // The code is read before closing, so the close cannot replace the code of the call that failed.
  SetLastError(platform::LastSocketError());
  if (socket != platform::kNoSocket) platform::CloseSocket(socket);
  // ReleaseClaim clears the slot only while it still holds the claim marker, so a filled slot is
  // never freed here.
  ReleaseClaim(slot);
  return -1;
}

// Puts a set-up socket into its claimed slot, non-blocking from now on.
int FinishOpen(int slot, SocketHandle socket, const NetAddress& address, bool datagram) {
  // Every socket stored in the table becomes non-blocking, even one opened with a waiting connect;
  // SetSlotBlocking is the way back to blocking.
  platform::SetNonBlocking(socket, true);
  // FillSlot fails when the slot no longer holds the claim marker, as after StopLayer or
  // CloseEverySlot emptied the table between claim and fill.
  if (!FillSlot(slot, SlotView{socket, address, datagram})) {
    platform::CloseSocket(socket);  // the layer was shut down meanwhile
    SetLastError(platform::SystemCodeFor(platform::LayerFailure::NetworkDown));
    return -1;
  }
  SetLastError(0);
  return slot;
}
}  // namespace

int OpenListener(std::uint16_t port, int backlog) {
  const int slot = ClaimSlot();
  if (slot < 0) return -1;
  const SocketHandle socket = platform::OpenStreamSocket();
  // The chain stops at the first failing step; FailOpen skips the close when no socket was made.
  if (socket == platform::kNoSocket || !platform::SetReuseAddress(socket) ||
      !platform::BindSocket(socket, 0, port) || !platform::ListenSocket(socket, backlog)) {
    return FailOpen(slot, socket);
  }
  return FinishOpen(slot, socket, NetAddress{0, port}, false);
}

int OpenStreamConnection(const NetAddress& to) {
  const int slot = ClaimSlot();
  if (slot < 0) return -1;
  const SocketHandle socket = platform::OpenStreamSocket();
  if (socket == platform::kNoSocket || !platform::ConnectSocket(socket, to.address, to.port)) {
    return FailOpen(slot, socket);
  }
  return FinishOpen(slot, socket, to, false);
}

int StartStreamConnection(const NetAddress& to) {
  const int slot = ClaimSlot();
  if (slot < 0) return -1;
  const SocketHandle socket = platform::OpenStreamSocket();
  // Non-blocking is set before connecting so StartConnection returns at once; WouldBlock then
  // means the connection is under way and counts as success.
  if (socket == platform::kNoSocket || !platform::SetNonBlocking(socket, true)) {
    return FailOpen(slot, socket);
  }
  const SocketOutcome started = platform::StartConnection(socket, to.address, to.port);
  if (started.result != SocketResult::Done && started.result != SocketResult::WouldBlock) {
    SetLastError(started.systemCode);
    platform::CloseSocket(socket);
    ReleaseClaim(slot);
    return -1;
  }
  return FinishOpen(slot, socket, to, false);
}

SocketResult WaitStreamConnected(int slot, int timeoutMs) {
  SlotView view;
  if (!LookUpSlot(slot, view)) return SocketResult::Failed;
  // The socket turns writable once the connect attempt ends either way; ConnectionOutcome then
  // tells made from failed. TimedOut passes through, and every other result becomes Failed.
  const SocketOutcome ready = platform::WaitWritable(view.handle, timeoutMs);
  if (ready.result != SocketResult::Done) {
    SetLastError(ready.systemCode);
    return ready.result == SocketResult::TimedOut ? SocketResult::TimedOut : SocketResult::Failed;
  }
  const SocketOutcome made = platform::ConnectionOutcome(view.handle);
  SetLastError(made.systemCode);
  return made.result == SocketResult::Done ? SocketResult::Done : SocketResult::Failed;
}

int AcceptConnection(int listenSlot, std::uint32_t& peerIp, std::uint16_t* peerPort) {
  SlotView listener;
  if (!LookUpSlot(listenSlot, listener)) return -1;
  if (listener.datagram) {
    SetLastError(0);
    return -1;
  }
  NetAddress peer;
  // The connection is accepted before a slot is claimed. With a full table it is closed at once,
  // and the last error keeps ClaimSlot's code.
  const SocketHandle socket = platform::AcceptSocket(listener.handle, peer.address, peer.port);
  if (socket == platform::kNoSocket) {
    SetLastError(platform::LastSocketError());
    return -1;
  }
  const int slot = ClaimSlot();
  if (slot < 0) {
    platform::CloseSocket(socket);
    return -1;
  }
  peerIp = peer.address;
  if (peerPort != nullptr) *peerPort = peer.port;
  // The new slot records the listener's address; the peer's goes only to the out parameters.
  return FinishOpen(slot, socket, listener.address, false);
}

int OpenDatagram(std::uint16_t port) {
  const int slot = ClaimSlot();
  if (slot < 0) return -1;
  const SocketHandle socket = platform::OpenDatagramSocket();
  if (socket == platform::kNoSocket || !platform::SetReuseAddress(socket) ||
      (port != 0 && !platform::BindSocket(socket, 0, port))) {
    return FailOpen(slot, socket);
  }
  platform::SetBroadcast(socket);  // a socket that cannot broadcast still sends to single peers
  return FinishOpen(slot, socket, NetAddress{0, port}, true);
}

long SendBytes(int slot, const char* bytes, long count, const NetAddress* to) {
  SlotView view;
  if (!LookUpSlot(slot, view)) return -1;
  // This is checked before count, so even an empty datagram send without a destination fails.
  if (view.datagram && (to == nullptr || to->IsNone())) {
    SetLastError(platform::SystemCodeFor(platform::LayerFailure::NoDestination));
    return -1;
  }
  if (count <= 0) return 0;
  long done = 0;
  // Partial writes continue where they stopped: for count 1000, a first send taking 600 leaves
  // done 600 and rest 400 for the next. A Done with 0 bytes waits like WouldBlock.
  while (done < count) {
    const std::size_t rest = static_cast<std::size_t>(count - done);
    const SocketOutcome sent =
        view.datagram ? platform::SendSomeTo(view.handle, bytes + done, rest, to->address, to->port)
                      : platform::SendSome(view.handle, bytes + done, rest);
    if (sent.result == SocketResult::Done && sent.bytes > 0) {
      done += static_cast<long>(sent.bytes);
      continue;
    }
    if (sent.result != SocketResult::Done && sent.result != SocketResult::WouldBlock) {
      SetLastError(sent.systemCode);
      return -1;
    }
    // The peer's buffer is full: sleep until it takes bytes again instead of
    // spinning. A peer that fails meanwhile wakes the wait, and the next send
    // reports the failure.
    const SocketOutcome waited = platform::WaitWritable(view.handle, -1);
    if (waited.result != SocketResult::Done) {
      SetLastError(waited.systemCode);
      return -1;
    }
  }
  SetLastError(0);
  return done;
}

long ReceiveBytes(int slot, char* buffer, long count, SocketResult* result) {
  SocketResult ignored = SocketResult::Failed;
  // ended refers to the caller's variable or a local one, so the code below writes one name either
  // way; it starts as Failed, so a bad slot reports Failed.
  SocketResult& ended = result != nullptr ? *result : ignored;
  ended = SocketResult::Failed;
  SlotView view;
  if (!LookUpSlot(slot, view)) return -1;
  if (count <= 0) {
    // A zero-byte receive would read as the peer's close.
    SetLastError(platform::SystemCodeFor(platform::LayerFailure::InvalidArgument));
    return -1;
  }
  const SocketOutcome received =
      platform::ReceiveSome(view.handle, buffer, static_cast<std::size_t>(count));
  ended = received.result;
  SetLastError(received.systemCode);
  // Closed and Reset both return 0, and only `result` tells them apart; TimedOut and Failed return
  // -1.
  switch (received.result) {
    case SocketResult::Done:
      return static_cast<long>(received.bytes);
    case SocketResult::Closed:
    case SocketResult::Reset:
      return 0;
    case SocketResult::WouldBlock:
      return kNothingWaiting;
    case SocketResult::TimedOut:
    case SocketResult::Failed:
      break;
  }
  return -1;
}

bool SetSlotBlocking(int slot, bool blocking) {
  SlotView view;
  if (!LookUpSlot(slot, view)) return false;
  const bool set = platform::SetNonBlocking(view.handle, !blocking);
  SetLastError(set ? 0 : platform::LastSocketError());
  return set;
}

SocketResult WaitSlotReadable(int slot, int timeoutMs) {
  SlotView view;
  if (!LookUpSlot(slot, view)) return SocketResult::Failed;
  const SocketOutcome ready = platform::WaitReadable(view.handle, timeoutMs);
  // A Done result leaves the last error as it was.
  if (ready.result != SocketResult::Done) SetLastError(ready.systemCode);
  return ready.result;
}

bool CloseSlot(int slot) {
  SlotView view;
  // TakeSlot frees the slot under the lock before the close, so no other lookup can get the handle
  // while it closes.
  if (!TakeSlot(slot, view)) return false;
  const bool closed = CloseSlotSocket(view);
  SetLastError(closed ? 0 : platform::LastSocketError());
  return closed;
}

}  // namespace ravelin::net
