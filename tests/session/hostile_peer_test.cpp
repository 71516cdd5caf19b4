// A broken or hostile connection costs only itself: while it misbehaves, two
// well-behaved machines keep talking through the host and lose nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "support/session_peers.h"
#include "support/child_process.h"

namespace ravelin::testing {
namespace {

using namespace std::chrono_literals;

// Produces the same pseudo-random bytes for the same seed, each byte taken from the top eight bits
// of the state after one multiply-add step, so a failing case repeats exactly.
std::string Garbage(std::size_t size, std::uint32_t seed) {
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    out += static_cast<char>(seed >> 24);
  }
  return out;
}

// Texts each player received, per sender, in arrival order.
using Received = std::map<std::string, std::vector<std::string>>;

// Drains every waiting text for player through recvall and files each SENDER:TEXT item under its
// sender; the split is at the first colon, so texts may contain colons, and an item without one is
// dropped.
void Collect(PeerProcess& peer, int player, Received& into) {
  std::istringstream all(peer.Ask("recvall " + std::to_string(player)));
  std::string item;
  while (std::getline(all, item, '\t')) {
    const std::size_t colon = item.find(':');
    if (colon != std::string::npos) into[item.substr(0, colon)].push_back(item.substr(colon + 1));
  }
}

// One way a raw connection misbehaves; name also becomes the test's suffix and selects the player
// count expected at the end.
struct Misbehaviour {
  const char* name;
  // Runs on its own thread against a raw connection until `stop`.
  std::function<void(RawPeer&, const std::atomic<bool>& stop)> act;
};

// Sends bytes once, then keeps the connection open and silent, so the host must live with whatever
// state those bytes left until stop is set.
void Writes(RawPeer& raw, const std::string& bytes, const std::atomic<bool>& stop) {
  raw.Write(bytes);
  while (!stop) std::this_thread::sleep_for(10ms);
}

const Misbehaviour kMisbehaviours[] = {
    {"LengthOver1024",
     [](RawPeer& raw, const std::atomic<bool>& stop) {
       std::string bytes;
       // Twenty broadcasts whose payloads run from 2000 to 2019 bytes, all past the 1024-byte
       // limit that the case's name gives.
       for (int i = 0; i < 20; ++i) bytes += WireMessage(3, 0xFFFF, 101, std::string(2000 + i, 'L'));
       Writes(raw, bytes, stop);
     }},
    {"UnknownTypes",
     [](RawPeer& raw, const std::atomic<bool>& stop) {
       std::string bytes;
       // The same small message under seven different type values.
       for (int type : {0, 5, 99, 100, 105, 200, 255}) bytes += WireMessage(static_cast<std::uint8_t>(type), 0, 101, "??");
       Writes(raw, bytes, stop);
     }},
    {"Garbage", [](RawPeer& raw, const std::atomic<bool>& stop) { Writes(raw, Garbage(256 * 1024, 7), stop); }},
    {"HalfAHeaderThenSilence",
     [](RawPeer& raw, const std::atomic<bool>& stop) { Writes(raw, WireMessage(3, 0xFFFF, 101, "x").substr(0, 3), stop); }},
    {"FloodOfBroadcastsNeverReading",
     [](RawPeer& raw, const std::atomic<bool>& stop) {
       // Registers a visible player named flood and waits up to two seconds for the answer; fewer
       // than seven bytes means no usable reply, and the thread gives up.
       raw.Write(WireRegistration("flood", 0));
       std::string reply;
       raw.Read(reply, 2s);
       if (reply.size() < 7) return;
       // The assigned id sits in bytes 3 and 4 of the reply, low byte first.
       const auto id = static_cast<std::uint16_t>(static_cast<unsigned char>(reply[3]) |
                                                  (static_cast<unsigned char>(reply[4]) << 8));
       std::string burst;
       // One write carries 100 broadcasts; the loop keeps writing until TryWrite fails or stop is
       // set and never reads, so the host's copies for this connection pile up unread.
       for (int i = 0; i < 100; ++i) burst += WireMessage(3, 0xFFFF, id, "flood flood flood");
       while (!stop && raw.TryWrite(burst)) {
       }
     }},
    {"FloodOfGarbage",
     [](RawPeer& raw, const std::atomic<bool>& stop) {
       // Writes 64 KiB chunks of garbage for as long as the socket accepts them.
       const std::string chunk = Garbage(64 * 1024, 11);
       while (!stop && raw.TryWrite(chunk)) {
       }
     }},
};

class HostilePeer : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(HostilePeer, TwoWellBehavedMachinesLoseNothing) {
  const int port = FreePort();
  PeerProcess host, a, b;
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");
  const std::string join = "join 127.0.0.1 " + std::to_string(port);
  ASSERT_EQ(a.Ask(join), "1");
  ASSERT_EQ(b.Ask(join), "1");
  const int hostPlayer = host.AskInt("create h");
  const int aPlayer = a.AskInt("create a");
  const int bPlayer = b.AskInt("create b");
  ASSERT_GT(hostPlayer * aPlayer * bPlayer, 0);

  RawPeer raw(port);
  ASSERT_TRUE(raw.connected());
  std::atomic<bool> stop{false};
  std::thread misbehaving([&] { GetParam().act(raw, stop); });
  // Gives the misbehaviour a head start, so the host is already dealing with it when the real
  // traffic begins.
  std::this_thread::sleep_for(200ms);

  constexpr int kTexts = 40;
  Received atA, atB, atHost;
  for (int i = 0; i < kTexts; ++i) {
    const std::string n = std::to_string(i);
    // a writes directly to b, while b broadcasts with to 0, which reaches both a and the host.
    ASSERT_EQ(a.Ask("send " + std::to_string(aPlayer) + " " + std::to_string(bPlayer) + " a" + n), "1");
    ASSERT_EQ(b.Ask("send " + std::to_string(bPlayer) + " 0 b" + n), "1");
    if (i % 10 == 0) {
      Collect(a, aPlayer, atA);
      Collect(b, bPlayer, atB);
      Collect(host, hostPlayer, atHost);
    }
  }
  const std::string fromA = std::to_string(aPlayer), fromB = std::to_string(bPlayer);
  WaitUntil(
      [&] {
        Collect(a, aPlayer, atA);
        Collect(b, bPlayer, atB);
        Collect(host, hostPlayer, atHost);
        // Done once every expected text has arrived; exact contents and order are compared only
        // after the misbehaving thread has stopped.
        return atB[fromA].size() >= kTexts && atA[fromB].size() >= kTexts && atHost[fromB].size() >= kTexts;
      },
      15s);
  // Set before join: Writes and both flood loops return only once stop is seen or a write fails.
  stop = true;
  misbehaving.join();

  std::vector<std::string> expectA, expectB;
  for (int i = 0; i < kTexts; ++i) {
    expectA.push_back("a" + std::to_string(i));
    expectB.push_back("b" + std::to_string(i));
  }
  EXPECT_EQ(atB[fromA], expectA);
  EXPECT_EQ(atA[fromB], expectB);
  EXPECT_EQ(atHost[fromB], expectB);
  EXPECT_EQ(host.Ask("active"), "1");
  // Only the flood case registers a visible player over the raw connection, and that player is
  // expected still to be counted beside h, a and b.
  EXPECT_EQ(host.Ask("count"), GetParam().name == std::string("FloodOfBroadcastsNeverReading") ? "4" : "3");
}

INSTANTIATE_TEST_SUITE_P(Contained, HostilePeer, ::testing::ValuesIn(kMisbehaviours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostConnections, The129thConnectionIsClosedAtOnce) {
  const int port = FreePort();
  PeerProcess host;
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");  // its own connection is the first
  std::vector<std::unique_ptr<RawPeer>> raws;
  // Together with the host's own connection, these 127 fill the 128 allowed, so the next
  // connection is over the limit.
  for (int i = 0; i < 127; ++i) {
    raws.push_back(std::make_unique<RawPeer>(port));
    ASSERT_TRUE(raws.back()->connected());
  }
  RawPeer extra(port);
  ASSERT_TRUE(extra.connected());
  EXPECT_TRUE(extra.ClosedByHost(5s));
  EXPECT_FALSE(raws.front()->ClosedByHost(200ms));
  EXPECT_FALSE(raws.back()->ClosedByHost(200ms));
  PeerProcess late;
  EXPECT_EQ(late.Ask("join 127.0.0.1 " + std::to_string(port), 20s), "0");
  raws.pop_back();  // room for one again
  // Gives the host time to notice the closed connection before the next join is tried.
  std::this_thread::sleep_for(300ms);
  PeerProcess welcome;
  EXPECT_EQ(welcome.Ask("join 127.0.0.1 " + std::to_string(port)), "1");
  EXPECT_GT(welcome.AskInt("create in"), 0);
}

}  // namespace
}  // namespace ravelin::testing
