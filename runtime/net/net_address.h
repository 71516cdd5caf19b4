// IPv4 addresses as the network layer passes them around: the IP integer
// (first dotted octet in the most significant byte), host look-ups and the
// machine's own address list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::net {

// An address and port in host byte order; both 0 means "no address".
struct NetAddress {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  bool IsNone() const { return address == 0 && port == 0; }
};

std::string IpToText(std::uint32_t ip);  // "%d.%d.%d.%d", most significant byte first

// Host name or dotted text with a port; an empty host is this machine (its
// first non-loopback address, else 127.0.0.1). A failed look-up records the
// error and gives "no address".
NetAddress ResolveHostAddress(const std::string& host, std::uint16_t port);

// The machine's addresses in dotted form, each followed by the separator,
// loopback ones (text starting "127.") left out; count gets how many there are.
// Empty with count 0 when the machine's addresses cannot be had.
std::string LocalAddressList(const std::string& separator, int& count);
// The joining rule of LocalAddressList over a given list: the walk stops where
// the texts and separators, loopback ones included, would pass 2,047 bytes.
std::string JoinAddressList(const std::vector<std::uint32_t>& addresses,
                            const std::string& separator, int& count);

}  // namespace ravelin::net
