// What one peer can take from a host, tried with hostile peers as raw
// connections on loopback: the ids, the places in the connection table, and
// the host's memory. Real players keep joining and talking throughout.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/session_peers.h"

namespace ravelin::testing {
namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define RAVELIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define RAVELIN_SANITIZED 1
#endif
#endif
#ifdef RAVELIN_SANITIZED
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

std::string Join(const std::string& address, int port) { return "join " + address + " " + std::to_string(port); }

std::uint16_t WordAt(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Registers `batch` players at once, reads their ids, unregisters them all;
// false when the host stopped answering.
bool ChurnOnce(RawPeer& raw, int batch, std::vector<std::uint16_t>& ids) {
  std::string registrations;
  for (int i = 0; i < batch; ++i) registrations += WireRegistration("churn", 1);
  if (!raw.Write(registrations)) return false;
  std::string replies;
  if (!raw.ReadAtLeast(replies, 7u * static_cast<std::size_t>(batch), 10s)) return false;
  std::string unregistrations;
  ids.clear();
  for (int i = 0; i < batch; ++i) {
    const std::uint16_t id = WordAt(replies, 7u * static_cast<std::size_t>(i) + 3);
    ids.push_back(id);
    unregistrations += WireMessage(4, 0, id, "");
  }
  return raw.Write(unregistrations);
}

// More registrations and departures than there are ids (101 … 65279), over
// several connections at once: afterwards a machine still joins and the
// host's own new player still gets a real id.
TEST(HostLimits, ChurningPastTheIdSpaceLeavesIdsForRealPlayers) {
  constexpr int kConnections = 8;
  constexpr int kBatch = 64;  // the most players one connection may hold
  constexpr long kCycles = 0xFEFF - 101 + 1 + 4096;
  const int port = FreePort();
  PeerProcess host;
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");
  const int stayer = host.AskInt("create stayer");
  ASSERT_GT(stayer, 0);

  std::atomic<long> cycles{0};
  std::atomic<bool> failed{false}, sawStayersId{false};
  std::vector<std::thread> churners;
  for (int c = 0; c < kConnections; ++c) {
    churners.emplace_back([&] {
      RawPeer raw(port);
      std::vector<std::uint16_t> ids;
      while (!failed && cycles.fetch_add(kBatch) < kCycles) {
        if (!ChurnOnce(raw, kBatch, ids)) {
          failed = true;
          return;
        }
        for (std::uint16_t id : ids) {
          if (id == stayer || id == 0) sawStayersId = true;
        }
      }
    });
  }
  for (std::thread& churner : churners) churner.join();
  ASSERT_FALSE(failed) << "the host stopped giving ids after about " << cycles.load() << " registrations";
  EXPECT_FALSE(sawStayersId) << "an id a live player holds was given again";

  PeerProcess late;
  ASSERT_EQ(late.Ask(Join("127.0.0.1", port)), "1");
  EXPECT_GT(late.AskInt("create late"), 0);
  EXPECT_GT(host.AskInt("create own"), 0);
  EXPECT_EQ(host.Ask("name " + std::to_string(stayer)), "stayer");
}

// A stranger filling every place in the table with connections that never
// register (one stops after three header bytes): a machine at another address
// (a raw peer from 127.0.0.2) joins at once, the silent ones are closed after
// the deadline, and then machines at the stranger's address join too. The
// host's own connection, which registers nothing until the host makes a
// player, stays.
TEST(HostLimits, SilentConnectionsKeepNoMachineOutForLong) {
  const int port = FreePort();
  PeerProcess host;
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");  // its own connection is the first
  std::vector<std::unique_ptr<RawPeer>> silent;
  for (int i = 0; i < 127; ++i) {
    silent.push_back(std::make_unique<RawPeer>(port));
    ASSERT_TRUE(silent.back()->connected());
  }
  ASSERT_TRUE(silent.back()->Write(WireMessage(3, 0xFFFF, 101, "x").substr(0, 3)));
  RawPeer extra(port);
  EXPECT_TRUE(extra.ClosedByHost(5s)) << "the table is full for the stranger's address";

  RawPeer visitor(port, "127.0.0.2");
  ASSERT_TRUE(visitor.connected());
  ASSERT_TRUE(visitor.Write(WireRegistration("visitor", 0)));
  std::string assigned;
  ASSERT_TRUE(visitor.ReadAtLeast(assigned, 7, 10s)) << "the machine at 127.0.0.2 got no place";
  ASSERT_EQ(assigned[0], 2);
  const std::uint16_t visitorId = WordAt(assigned, 3);
  EXPECT_GT(visitorId, 0);

  // Every silent connection is closed once the deadline passed; none of them lasts long.
  for (const auto& raw : silent) EXPECT_TRUE(raw->ClosedByHost(15s));
  PeerProcess neighbour;
  EXPECT_EQ(neighbour.Ask(Join("127.0.0.1", port), 20s), "1");
  EXPECT_GT(neighbour.AskInt("create neighbour"), 0);
  const int own = host.AskInt("create own");
  EXPECT_GT(own, 0);
  EXPECT_EQ(host.Ask("count"), "3");
  ASSERT_TRUE(visitor.Write(WireMessage(3, static_cast<std::uint16_t>(own), visitorId, "still here")));
  const std::string expected = std::to_string(visitorId) + " still here";
  EXPECT_TRUE(WaitUntil([&] { return host.Ask("recv " + std::to_string(own)) == expected; }, 5s));
}

// Sixteen players whose machines never read, while hidden senders broadcast
// about 10 MB to each of them: each outbox would fill to its 8 MiB, all of
// them together to 128 MiB. The host keeps them within 64 MiB in all (its
// peak memory grows by well under 100 MiB), and a machine that reads gets
// every broadcast, in order.
TEST(HostLimits, PeersThatNeverReadCannotSwellTheHost) {
  constexpr int kSinks = 16;
  constexpr int kSenders = 8;
  constexpr int kBroadcastsEach = 1200;
  constexpr std::size_t kMiB = 1 << 20;
  const int port = FreePort();
  PeerProcess host, reader;
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");
  ASSERT_EQ(reader.Ask(Join("127.0.0.1", port)), "1");
  const int readerPlayer = reader.AskInt("create reader");
  ASSERT_GT(readerPlayer, 0);
  const std::size_t before = ProcessMemory(host.pid(), "VmRSS");
  ASSERT_GT(before, 0u);

  auto registered = [&](const std::string& name, std::uint8_t hidden, std::uint16_t& id) {
    auto raw = std::make_unique<RawPeer>(port, "", 4096);
    std::string assigned;
    if (raw->Write(WireRegistration(name, hidden)) && raw->ReadAtLeast(assigned, 7, 10s)) id = WordAt(assigned, 3);
    return raw;
  };
  std::vector<std::unique_ptr<RawPeer>> sinks, senders;
  std::vector<std::uint16_t> senderIds(kSenders);
  for (int i = 0; i < kSinks; ++i) {
    std::uint16_t id = 0;
    sinks.push_back(registered("sink", 0, id));
    ASSERT_GT(id, 0);
  }
  for (int i = 0; i < kSenders; ++i) {
    senders.push_back(registered("sender", 1, senderIds[static_cast<std::size_t>(i)]));
    ASSERT_GT(senderIds[static_cast<std::size_t>(i)], 0);
  }
  std::vector<std::thread> floods;
  for (int i = 0; i < kSenders; ++i) {
    floods.emplace_back([&, i] {
      std::string all;
      for (int n = 0; n < kBroadcastsEach; ++n) {
        std::string text = std::to_string(n) + ":";
        text.resize(1000, 'f');
        all += WireMessage(3, 0xFFFF, senderIds[static_cast<std::size_t>(i)], text);
      }
      senders[static_cast<std::size_t>(i)]->Write(all);
    });
  }
  for (std::thread& flood : floods) flood.join();

  std::map<std::string, std::vector<int>> heard;  // by sender, the numbers in arrival order
  std::size_t total = 0;
  WaitUntil([&] {
    std::istringstream all(reader.Ask("recvall " + std::to_string(readerPlayer)));
    std::string item;
    while (std::getline(all, item, '\t')) {
      const std::size_t colon = item.find(':');
      heard[item.substr(0, colon)].push_back(std::atoi(item.c_str() + colon + 1));
      ++total;
    }
    return total >= static_cast<std::size_t>(kSenders * kBroadcastsEach);
  }, 60s);
  std::vector<int> inOrder(kBroadcastsEach);
  for (int n = 0; n < kBroadcastsEach; ++n) inOrder[static_cast<std::size_t>(n)] = n;
  for (std::uint16_t id : senderIds) EXPECT_EQ(heard[std::to_string(id)], inOrder) << "from sender " << id;

  // 64 MiB of outboxes and what one pass of the host holds on the way there
  // (a sanitizer's own memory would swamp the measure: its builds skip it).
  const std::size_t peak = ProcessMemory(host.pid(), "VmHWM");
  if (!kSanitizedBuild) {
    EXPECT_LT(peak, before + 100 * kMiB) << "the host grew from " << before / kMiB << " MiB to a peak of "
                                         << peak / kMiB << " MiB";
  }
  EXPECT_EQ(host.Ask("active"), "1");
  EXPECT_GT(reader.AskInt("create later"), 0);
}

}  // namespace
}  // namespace ravelin::testing
