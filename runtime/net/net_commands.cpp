// The socket commands: argument conversion around the socket layer's operations.
#include <algorithm>
#include <cmath>
#include <string>

#include "net/net_address.h"
#include "net/socket_io.h"
#include "net/socket_table.h"
#include "platform/sockets.h"
#include "ravelin.h"

using namespace ravelin::net;

namespace {
// A receive asks the system for at most this much, whatever maximum the
// program names, so a huge maximum cannot reserve gigabytes for one call.
// Larger than any datagram, and a stream simply delivers the rest next time.
constexpr long kReceiveLimit = 8L * 1024 * 1024;

std::uint16_t PortOf(RtInt port) { return static_cast<std::uint16_t>(port); }  // cut to 16 bits
std::string TextOf(const RtString& text) { return std::string(text.Data(), text.Length()); }

// An IP integer held in a number: its value modulo 2^32, so both the unsigned
// reading (3,232,235,781 for 192.168.1.5) and the signed one work.
std::uint32_t IpOf(RtNumber ip) {
  if (!std::isfinite(ip)) return 0;
  const double wrapped = std::fmod(std::trunc(ip), 4294967296.0);
  return static_cast<std::uint32_t>(
      static_cast<std::int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
}
}  // namespace

RtInt NET_INIT() { return StartLayer() ? 1 : 0; }
void NET_SHUTDOWN() { StopLayer(); }

RtInt NET_TCP_LISTEN(RtInt port) { return OpenListener(PortOf(port)); }

RtInt NET_TCP_CONNECT(const RtString& host, RtInt port) {
  const NetAddress to = ResolveHostAddress(TextOf(host), PortOf(port));
  if (to.IsNone()) return -1;
  return OpenStreamConnection(to);
}

RtInt NET_TCP_ACCEPT(RtInt slot, RtInt& peerIp) {
  std::uint32_t ip = 0;
  const int accepted = AcceptConnection(slot, ip);
  if (accepted >= 0) peerIp = static_cast<RtInt>(ip);
  return accepted;
}

RtInt NET_TCP_ACCEPT(RtInt slot, RtNumber& peerIp) {
  std::uint32_t ip = 0;
  const int accepted = AcceptConnection(slot, ip);
  if (accepted >= 0) peerIp = static_cast<RtNumber>(ip);
  return accepted;
}

RtInt NET_SEND(RtInt slot, const RtString& text) {
  return static_cast<RtInt>(SendBytes(slot, text.Data(), text.Length()));
}

RtInt NET_UDP_OPEN(RtInt port) { return OpenDatagram(PortOf(port)); }

RtInt NET_UDP_SEND(RtInt slot, const RtString& text, RtInt ip, RtInt port) {
  const NetAddress to{static_cast<std::uint32_t>(ip), PortOf(port)};
  return static_cast<RtInt>(SendBytes(slot, text.Data(), text.Length(), &to));
}

RtInt NET_UDP_SEND(RtInt slot, const RtString& text, RtNumber ip, RtInt port) {
  return NET_UDP_SEND(slot, text, static_cast<RtInt>(IpOf(ip)), port);
}

RtInt NET_RECV(RtInt slot, RtString& text, RtInt maximum) {
  text.Truncate(0);
  SlotView view;
  if (!LookUpSlot(slot, view)) return -1;
  const long room = std::clamp<long>(maximum, 0, kReceiveLimit);
  char* buffer = text.WritableBuffer(static_cast<std::uint32_t>(room));
  const long received = ReceiveBytes(slot, buffer, room);
  if (received <= 0) {
    text.Truncate(0);
    return static_cast<RtInt>(received);
  }
  buffer[received] = '\0';
  // The string ends at the first zero byte; the result still counts every byte.
  text.Remeasure();
  return static_cast<RtInt>(received);
}

RtInt NET_CLOSE(RtInt slot) { return CloseSlot(slot) ? 1 : 0; }

RtString NET_IP_TO_TEXT(RtInt ip) { return IpToText(static_cast<std::uint32_t>(ip)).c_str(); }
RtString NET_IP_TO_TEXT(RtNumber ip) { return IpToText(IpOf(ip)).c_str(); }

RtString NET_LOCAL_IPS() {
  NET_INIT();
  int count = 0;
  std::string list = LocalAddressList("|", count);
  NET_SHUTDOWN();
  if (count <= 0) return "";
  list.erase(list.rfind('|'));  // the separator after the last address
  return list.c_str();
}

RtString NET_ERROR_TEXT() {
  const int code = LastError();
  // 8 is the layer's own code for a full table, not the system's meaning of 8.
  const std::string text =
      code == kNoFreeSlotError ? "no free socket slot" : ravelin::platform::SystemErrorText(code);
  if (text.empty()) return "";
  return (std::to_string(code) + " " + text).c_str();
}
