// "This machine" in sessions: the host's own connection goes to 127.0.0.1,
// never out through the machine's outward address, and joining with an empty
// host name (tried in a private network, where loopback is all there is)
// reaches a host on this machine.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ravelin.h"
#include "support/private_network.h"
#include "support/session_peers.h"

namespace ravelin::testing {
namespace {

struct TcpEntry {
  std::string local, remote;  // "0100007F:1F90": address and port in the kernel's hex
};

// This process's TCP sockets, from /proc/self/net/tcp.
std::vector<TcpEntry> TcpSockets() {
  std::ifstream table("/proc/self/net/tcp");
  std::vector<TcpEntry> entries;
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot;
    TcpEntry entry;
    fields >> slot >> entry.local >> entry.remote;
    entries.push_back(entry);
  }
  return entries;
}

std::string HexPort(int port) {
  char text[8];
  std::snprintf(text, sizeof text, ":%04X", port);
  return text;
}

TEST(ThisMachine, TheHostsOwnConnectionGoesTo127001) {
  const int port = FreePort();
  ASSERT_EQ(NET_SESSION_HOST(port), 1);
  ASSERT_GT(NET_PLAYER_CREATE("self"), 0);  // the connection carries a registration both ways
  int ownConnections = 0;
  for (const TcpEntry& entry : TcpSockets()) {
    if (entry.remote.size() < 5 || entry.remote.substr(entry.remote.size() - 5) != HexPort(port)) continue;
    ++ownConnections;
    EXPECT_EQ(entry.remote, "0100007F" + HexPort(port));
    EXPECT_EQ(entry.local.substr(0, 8), "0100007F");
  }
  EXPECT_EQ(ownConnections, 1);
  NET_SESSION_END();
}

TEST(ThisMachine, JoiningWithAnEmptyHostNameReachesTheHostHere) {
  if (!InPrivateNetwork()) return RunAgainInPrivateNetwork();
  const int port = FreePort();
  PeerProcess host, joined;
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");
  ASSERT_EQ(joined.Ask("join - " + std::to_string(port)), "1");
  const int player = joined.AskInt("create here");
  ASSERT_GT(player, 0);
  EXPECT_EQ(host.Ask("name " + std::to_string(player)), "here");
}

}  // namespace
}  // namespace ravelin::testing
