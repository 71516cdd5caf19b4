#include "net/socket_io.h"

#include <cerrno>

#include "net/socket_table.h"
#include "platform/sockets.h"

namespace ravelin::net {

namespace {
constexpr int kListenBacklog = 10;

using platform::SocketHandle;

// Fails an open: records why, closes what was made, frees the claimed slot.
int FailOpen(int slot, SocketHandle socket) {
  SetLastError(platform::LastSocketError());
  if (socket != platform::kNoSocket) platform::CloseSocket(socket);
  ReleaseClaim(slot);
  return -1;
}

// Puts a set-up socket into its claimed slot, non-blocking from now on.
int FinishOpen(int slot, SocketHandle socket, const NetAddress& address, bool datagram) {
  platform::SetNonBlocking(socket, true);
  if (!FillSlot(slot, SlotView{socket, address, datagram})) {
    platform::CloseSocket(socket);  // the layer was shut down meanwhile
    SetLastError(ENETDOWN);
    return -1;
  }
  SetLastError(0);
  return slot;
}
}  // namespace

int OpenListener(std::uint16_t port) {
  const int slot = ClaimSlot();
  if (slot < 0) return -1;
  const SocketHandle socket = platform::OpenStreamSocket();
  if (socket == platform::kNoSocket || !platform::SetReuseAddress(socket) ||
      !platform::BindSocket(socket, 0, port) || !platform::ListenSocket(socket, kListenBacklog)) {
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

int AcceptConnection(int listenSlot, std::uint32_t& peerIp) {
  SlotView listener;
  if (!LookUpSlot(listenSlot, listener)) return -1;
  if (listener.datagram) {
    SetLastError(0);
    return -1;
  }
  NetAddress peer;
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
  if (view.datagram && (to == nullptr || to->none())) {
    SetLastError(EDESTADDRREQ);
    return -1;
  }
  if (count <= 0) return 0;
  long done = 0;
  while (done < count) {
    const std::size_t rest = static_cast<std::size_t>(count - done);
    const long sent =
        view.datagram ? platform::SendSomeTo(view.handle, bytes + done, rest, to->address, to->port)
                      : platform::SendSome(view.handle, bytes + done, rest);
    if (sent > 0) {
      done += sent;
      continue;
    }
    const int error = sent < 0 ? platform::LastSocketError() : EAGAIN;
    if (error != EAGAIN && error != EWOULDBLOCK) {
      SetLastError(error);
      return -1;
    }
    // The peer's buffer is full: sleep until it takes bytes again instead of
    // spinning. A peer that fails meanwhile wakes the wait, and the next send
    // reports the failure.
    if (platform::WaitWritable(view.handle, -1) < 0) {
      SetLastError(platform::LastSocketError());
      return -1;
    }
  }
  SetLastError(0);
  return done;
}

long ReceiveBytes(int slot, char* buffer, long count, int* error) {
  int ignored = 0;
  int& failure = error != nullptr ? *error : ignored;
  failure = EBADF;
  SlotView view;
  if (!LookUpSlot(slot, view)) return -1;
  if (count <= 0) {
    // A zero-byte receive would read as the peer's close.
    failure = EINVAL;
    SetLastError(failure);
    return -1;
  }
  const long received = platform::ReceiveSome(view.handle, buffer, static_cast<std::size_t>(count));
  failure = received >= 0 ? 0 : platform::LastSocketError();
  SetLastError(failure);
  if (received >= 0) return received;
  if (failure == ECONNRESET) return 0;
  if (failure == EAGAIN || failure == EWOULDBLOCK) return kNothingWaiting;
  return -1;
}

int SetSlotBlocking(int slot, bool blocking) {
  SlotView view;
  if (!LookUpSlot(slot, view)) return EBADF;
  const int error = platform::SetNonBlocking(view.handle, !blocking);
  SetLastError(error);
  return error;
}

int WaitSlotReadable(int slot, int timeoutMs) {
  SlotView view;
  if (!LookUpSlot(slot, view)) return -1;
  const int ready = platform::WaitReadable(view.handle, timeoutMs);
  if (ready < 0) SetLastError(platform::LastSocketError());
  return ready;
}

bool CloseSlot(int slot) {
  SlotView view;
  if (!TakeSlot(slot, view)) return false;
  const bool closed = CloseSlotSocket(view);
  SetLastError(closed ? 0 : platform::LastSocketError());
  return closed;
}

}  // namespace ravelin::net
