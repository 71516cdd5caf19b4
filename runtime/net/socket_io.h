// The socket layer's operations on slots, shared by the NET_ commands, the
// session layer and the HTTP fetch. Each records the system's code for what
// decided its result in the layer's last error (0 on success).
#pragma once

#include <cstdint>

#include "net/net_address.h"
#include "platform/sockets.h"

namespace ravelin::net {

inline constexpr long kNothingWaiting = -2;  // ReceiveBytes: no bytes yet on a non-blocking slot

inline constexpr int kListenBacklog = 10;  // NET_TCP_LISTEN's
// TCP on every address, with room for `backlog` connections not yet accepted: slot or -1.
int OpenListener(std::uint16_t port, int backlog = kListenBacklog);
// A TCP connection, waiting until it is made or has failed: slot or -1.
int OpenStreamConnection(const NetAddress& to);
// A TCP connection started without waiting, in a non-blocking slot: slot or
// -1. WaitStreamConnected tells when it is made.
int StartStreamConnection(const NetAddress& to);
// Waits up to timeoutMs for a started connection: Done once made, TimedOut
// while it still goes on, Failed when it failed (its code in the last error).
platform::SocketResult WaitStreamConnected(int slot, int timeoutMs);
// A connection waiting on a listening slot, in a new slot; peerIp (and
// peerPort, when given) get its address. -1 when none waits, when the slot is
// a datagram slot (error 0) or the table is full.
int AcceptConnection(int listenSlot, std::uint32_t& peerIp, std::uint16_t* peerPort = nullptr);
int OpenDatagram(std::uint16_t port);  // UDP with broadcast, bound unless port 0: slot or -1

// Sends all count bytes; a datagram slot needs a destination (stream slots
// ignore it). Waits for room in the socket's buffer rather than spinning.
// The count sent, 0 for count <= 0, or -1.
long SendBytes(int slot, const char* bytes, long count, const NetAddress* to = nullptr);
// One receive of at most count bytes: the count received, 0 when the peer
// closed or reset the connection, kNothingWaiting, or -1. `result`, when
// given, gets how this call ended (Reset tells a reset from a Closed), which
// the shared last error may no longer say once another thread ran.
long ReceiveBytes(int slot, char* buffer, long count, platform::SocketResult* result = nullptr);
// Blocking or non-blocking mode; false when the system refused or for a bad
// slot (whose last error is left alone).
bool SetSlotBlocking(int slot, bool blocking);
// Waits for bytes (or the peer's close): Done when ready, TimedOut after
// timeoutMs, Failed on failure or for a bad slot. A time-out or failure
// records its code in the last error; a bad slot leaves it alone.
platform::SocketResult WaitSlotReadable(int slot, int timeoutMs);
// Frees the slot and closes its socket: true when the close succeeded; false
// also for a number outside 0 … 1023 or a free slot (last error untouched).
bool CloseSlot(int slot);

}  // namespace ravelin::net
