// The few socket operations the session needs, over the socket table: whole
// messages out on the connection to the host, bytes in without blocking, and
// partial sends for the host's per-connection outboxes, which must never wait
// on a peer that does not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/readiness_watch.h"

namespace ravelin::net::link {

bool Start();  // one count on the socket layer
void Stop();   // gives it back

int Listen(int port);                           // listening slot, or -1
int Connect(const std::string& host, int port);  // connected, non-blocking slot, or -1 ("" = this machine)
std::uint16_t LocalPort(int slot);               // the port a slot's socket is bound to; 0 when unknown

struct Accepted {
  int slot = -1;  // -1 when none waits
  std::uint32_t peerIp = 0;
  std::uint16_t peerPort = 0;
};
Accepted Accept(int listenSlot);
void Close(int slot);

constexpr long kWouldBlock = -2;
// Bytes taken (maybe fewer than count), kWouldBlock when none fit, -1 on failure.
long SendSome(int slot, const char* bytes, std::size_t count);
// Every byte, waiting for room as long as the peer keeps taking them; false
// on failure, when nothing moved for `stallMs` milliseconds, or once an
// ending signal arrived.
bool SendAll(int slot, const std::string& bytes, int stallMs);
// Bytes received, 0 when the peer closed, kWouldBlock when nothing waits, -1 on failure.
long Receive(int slot, char* buffer, std::size_t count);
// Watches a slot for bytes and/or room, reported under its slot number;
// neither takes it off the watch (as Forget, which comes before its Close).
bool Watch(platform::ReadinessWatch& watch, int slot, bool readable, bool writable);
void Forget(platform::ReadinessWatch& watch, int slot);
// Waits up to timeoutMs for any of the `readable` slots to have bytes (or a
// close) waiting, or any of the `writable` ones to take bytes again.
void WaitForTraffic(const std::vector<int>& readable, const std::vector<int>& writable, int timeoutMs);

}  // namespace ravelin::net::link
