/*
 * Turns IPv4 integers into dotted text and resolves host text to a NetAddress, recording the
 * socket layer's error whenever a look-up fails. An empty host resolves through LocalAddressList,
 * which joins the machine's addresses by JoinAddressList's size rule.
 */
#include "net/net_address.h"

#include <algorithm>
#include <cstdio>

#include "net/socket_table.h"
#include "platform/sockets.h"

namespace ravelin::net {

namespace {
constexpr std::size_t kAddressListBytes = 2048;  // the list's text, terminator included
constexpr std::size_t kHostTextLimit = 1023;     // the first line of the list looked up for ""

bool LookUp(const std::string& host, std::uint32_t& address) {
  if (platform::LookUpHostAddress(host, address)) return true;
  SetLastError(platform::LastSocketError());
  return false;
}
}  // namespace

std::string IpToText(std::uint32_t ip) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF,
                ip & 0xFF);
  return text;
}

NetAddress ResolveHostAddress(const std::string& host, std::uint16_t port) {
  // A NUL inside the text would make the system look up a shorter name.
  if (host.find('\0') != std::string::npos) {
    SetLastError(platform::SystemCodeFor(platform::LayerFailure::InvalidArgument));
    return {};
  }
  std::uint32_t address = 0;
  bool found = false;
  if (!host.empty()) {
    found = LookUp(host, address);
  } else {
    int count = 0;
    const std::string list = LocalAddressList("\n", count);
    // With no line feed, find gives npos and the whole list is cut to 1,023 bytes; an empty list
    // gives an empty first.
    const std::string first = list.substr(0, std::min(list.find('\n'), kHostTextLimit));
    // Each failed LookUp records its error, so when both fail, the last error is the one from
    // 127.0.0.1.
    found = (!first.empty() && LookUp(first, address)) || LookUp("127.0.0.1", address);
  }
  if (!found) return {};
  return NetAddress{address, port};
}

std::string JoinAddressList(const std::vector<std::uint32_t>& addresses,
                            const std::string& separator, int& count) {
  count = 0;
  std::string list;
  std::size_t total = 0;
  for (std::uint32_t address : addresses) {
    const std::string text = IpToText(address);
    total += text.size() + separator.size();
    // With separator "\n", a 15-byte address uses 16 bytes; the walk stops once the running total
    // would pass 2,047.
    if (total > kAddressListBytes - 1) break;
    if (text.starts_with("127.")) continue;  // loopback still uses up room
    list += text;
    list += separator;
    ++count;
  }
  return list;
}

std::string LocalAddressList(const std::string& separator, int& count) {
  count = 0;
  std::vector<std::uint32_t> addresses;
  if (!platform::LocalInterfaceAddresses(addresses)) {
    SetLastError(platform::LastSocketError());
    return {};
  }
  return JoinAddressList(addresses, separator, count);
}

}  // namespace ravelin::net
