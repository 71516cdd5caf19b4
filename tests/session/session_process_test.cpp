// Sessions between separate processes on this machine: a host and joined
// programs, each a session_peer driven over its standard input.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/session_peers.h"
#include "support/child_process.h"

namespace ravelin::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::string Join(int port) { return "join 127.0.0.1 " + std::to_string(port); }

// A host with one player and two joined programs with one player each.
class ThreeMachines : public ::testing::Test {
 protected:
  // Creates players in machine order, so the host's player registers before ann and ann before
  // bob; any failed step stops the test in setup.
  void SetUp() override {
    port_ = FreePort();
    ASSERT_EQ(host_.Ask("host " + std::to_string(port_)), "1");
    hostPlayer_ = host_.AskInt("create hannah");
    ASSERT_EQ(a_.Ask(Join(port_)), "1");
    aPlayer_ = a_.AskInt("create ann");
    ASSERT_EQ(b_.Ask(Join(port_)), "1");
    bPlayer_ = b_.AskInt("create bob");
    ASSERT_GT(hostPlayer_, 0);
    ASSERT_GT(aPlayer_, 0);
    ASSERT_GT(bPlayer_, 0);
  }
  // Waits for the next text for a player: "<sender> <text>", or "-".
  static std::string Receive(PeerProcess& peer, int player) {
    std::string got = "-";
    // Polls recv for up to five seconds until it answers something other than -; got keeps the
    // last answer, so - comes back on timeout.
    WaitUntil([&] { return (got = peer.Ask("recv " + std::to_string(player))) != "-"; }, std::chrono::seconds(5));
    return got;
  }

  int port_ = 0;
  PeerProcess host_, a_, b_;
  int hostPlayer_ = 0, aPlayer_ = 0, bPlayer_ = 0;
};

TEST_F(ThreeMachines, BroadcastReachesEveryOtherPlayerOnceAndNeverTheSender) {
  ASSERT_EQ(a_.Ask("send " + std::to_string(aPlayer_) + " 0 hello everyone"), "1");
  const std::string expected = std::to_string(aPlayer_) + " hello everyone";
  EXPECT_EQ(Receive(host_, hostPlayer_), expected);
  EXPECT_EQ(Receive(b_, bPlayer_), expected);
  // Waits long enough for a stray duplicate or an echo to the sender to show up before checking
  // that every inbox is empty.
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(a_.Ask("recv " + std::to_string(aPlayer_)), "-");
  EXPECT_EQ(b_.Ask("recv " + std::to_string(bPlayer_)), "-");
  EXPECT_EQ(host_.Ask("recv " + std::to_string(hostPlayer_)), "-");
}

TEST_F(ThreeMachines, CountsListsAndNamesShowOnlyVisiblePlayers) {
  // Each machine also registered a hidden query player; none of them shows.
  for (PeerProcess* peer : {&host_, &a_, &b_}) EXPECT_EQ(peer->Ask("count"), "3");
  // Indexes list visible players in registration order, host then ann then bob, and index 3, one
  // past the end, answers 0.
  std::vector<std::string> listed;
  for (int i = 0; i < 4; ++i) listed.push_back(b_.Ask("id " + std::to_string(i)));
  EXPECT_EQ(listed, (std::vector<std::string>{std::to_string(hostPlayer_), std::to_string(aPlayer_),
                                              std::to_string(bPlayer_), "0"}));
  // A negative index also answers 0.
  EXPECT_EQ(a_.Ask("id -1"), "0");
  EXPECT_EQ(a_.Ask("name " + std::to_string(bPlayer_)), "bob");
  EXPECT_EQ(host_.Ask("name " + std::to_string(aPlayer_)), "ann");
  // An id held by no player gets the NO_DATA text as its name.
  EXPECT_EQ(a_.Ask("name 9999"), "NO_DATA");
}

TEST_F(ThreeMachines, TextsArriveInOrderWithTheirSender) {
  // Both senders write to bob in alternation, so their texts interleave at bob while each sender's
  // own texts must stay in order.
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(a_.Ask("send " + std::to_string(aPlayer_) + " " + std::to_string(bPlayer_) + " a" + std::to_string(i)), "1");
    ASSERT_EQ(host_.Ask("send " + std::to_string(hostPlayer_) + " " + std::to_string(bPlayer_) + " h" + std::to_string(i)), "1");
  }
  int nextA = 0, nextH = 0;
  while (nextA < 30 || nextH < 30) {
    const std::string got = Receive(b_, bPlayer_);
    ASSERT_NE(got, "-") << "stalled at a" << nextA << " h" << nextH;
    // The reply is the sender, one space, then the text, so the split is at that first space.
    const std::string sender = got.substr(0, got.find(' '));
    const std::string text = got.substr(got.find(' ') + 1);
    if (sender == std::to_string(aPlayer_)) {
      EXPECT_EQ(text, "a" + std::to_string(nextA++));
    } else {
      EXPECT_EQ(sender, std::to_string(hostPlayer_));
      EXPECT_EQ(text, "h" + std::to_string(nextH++));
    }
    // last reports the sender of the text that recv just returned.
    EXPECT_EQ(b_.Ask("last"), sender);
  }
}

TEST_F(ThreeMachines, AKilledMachinesPlayersLeaveNewestFirst) {
  const int second = a_.AskInt("create anna");
  ASSERT_GT(second, aPlayer_);
  // Ann's machine registered its hidden query player first, below ann.
  const int query = aPlayer_ - 1;
  EXPECT_EQ(a_.Ask("name " + std::to_string(query)), "query");
  a_.Kill();
  std::vector<int> left;
  // Polls left until the first departure arrives, then reads three more: the players leave newest
  // first, and 0 means none is waiting.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int id = host_.AskInt("left");
        if (id != 0) left.push_back(id);
        return id != 0;
      },
      std::chrono::seconds(5)));
  for (int i = 0; i < 3; ++i) left.push_back(host_.AskInt("left"));
  EXPECT_EQ(left, (std::vector<int>{second, aPlayer_, query, 0}));
  // Only hannah and bob remain visible.
  EXPECT_EQ(host_.Ask("count"), "2");
  EXPECT_EQ(b_.Ask("left"), "0");  // departures are the host's to tell
}

TEST_F(ThreeMachines, RemovedPlayerLeavesAndOversizedTextsAndNamesAreRefused) {
  // remove answers the removed id, and 0 for id 0.
  EXPECT_EQ(b_.Ask("remove " + std::to_string(bPlayer_)), std::to_string(bPlayer_));
  EXPECT_EQ(b_.Ask("remove 0"), "0");
  // The host sees the removal only after some delay, so the count is polled.
  EXPECT_TRUE(WaitUntil([&] { return host_.Ask("count") == "2"; }, std::chrono::seconds(5)));
  EXPECT_EQ(host_.AskInt("left"), bPlayer_);

  // Texts of up to 1024 bytes go through, while 1025 bytes are refused at the sender; names of up
  // to 127 characters are accepted, while 128 are refused.
  EXPECT_EQ(a_.Ask("sendlen " + std::to_string(aPlayer_) + " " + std::to_string(hostPlayer_) + " 1025"), "0");
  EXPECT_EQ(a_.Ask("sendlen " + std::to_string(aPlayer_) + " " + std::to_string(hostPlayer_) + " 1024"), "1");
  EXPECT_EQ(Receive(host_, hostPlayer_), std::to_string(aPlayer_) + " " + std::string(1024, 'x'));
  EXPECT_EQ(a_.Ask("create " + std::string(128, 'n')), "0");
  const int longest = a_.AskInt("create " + std::string(127, 'n'));
  ASSERT_GT(longest, 0);
  EXPECT_EQ(host_.Ask("name " + std::to_string(longest)), std::string(127, 'n'));
}

// Four machines talking at once for a few seconds: direct texts and
// broadcasts all arrive, each sender's in order. Under ThreadSanitizer this
// is the run that would show a race between the commands and the thread.
TEST(SessionTraffic, FourMachinesChatForAFewSecondsAndLoseNothing) {
  const int port = FreePort();
  PeerProcess machines[4];
  int players[4];
  ASSERT_EQ(machines[0].Ask("host " + std::to_string(port)), "1");
  for (int i = 1; i < 4; ++i) ASSERT_EQ(machines[i].Ask(Join(port)), "1");
  for (int i = 0; i < 4; ++i) ASSERT_GT(players[i] = machines[i].AskInt("create p" + std::to_string(i)), 0);

  std::map<int, std::vector<std::string>> received[4];  // per machine, per sender
  auto collect = [&](int i) {
    std::istringstream all(machines[i].Ask("recvall " + std::to_string(players[i])));
    std::string item;
    while (std::getline(all, item, '\t')) {
      received[i][std::atoi(item.c_str())].push_back(item.substr(item.find(':') + 1));
    }
  };
  int rounds = 0;
  // rounds ends as the number of completed rounds, because it is raised only after all four
  // machines have sent.
  for (const auto end = steady_clock::now() + std::chrono::seconds(3); steady_clock::now() < end; ++rounds) {
    for (int i = 0; i < 4; ++i) {
      // Even rounds broadcast with to 0; in odd rounds each machine sends only to the next one,
      // with machine 3 wrapping round to machine 0.
      const int to = rounds % 2 == 0 ? 0 : players[(i + 1) % 4];
      ASSERT_EQ(machines[i].Ask("send " + std::to_string(players[i]) + " " + std::to_string(to) + " " +
                                std::to_string(rounds)), "1");
      collect(i);
    }
  }
  // Machine i hears every even round from each other machine, and odd rounds from machine i - 1.
  auto complete = [&] {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        if (i == j) continue;
        // Even rounds below rounds number (rounds + 1) / 2 and odd ones rounds / 2, and odd rounds
        // count only when j is i's predecessor; with rounds 5, machine 1 expects 3 texts from
        // machine 2 but 5 from machine 0.
        const std::size_t expected = (rounds + 1) / 2 + ((j + 1) % 4 == i ? rounds / 2 : 0);
        if (received[i][players[j]].size() < expected) return false;
      }
    }
    return true;
  };
  // Waits up to ten seconds for the counts, then compares the exact lists below, which checks each
  // sender's order and that nothing arrived twice.
  WaitUntil([&] {
    for (int i = 0; i < 4; ++i) collect(i);
    return complete();
  }, std::chrono::seconds(10));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (i == j) continue;
      std::vector<std::string> expected;
      for (int r = 0; r < rounds; ++r) {
        // The same rule as the count: every even round, plus odd rounds only from the predecessor.
        if (r % 2 == 0 || (j + 1) % 4 == i) expected.push_back(std::to_string(r));
      }
      EXPECT_EQ(received[i][players[j]], expected) << "machine " << i << " from machine " << j;
    }
  }
}

TEST(SessionEdges, WithJoiningOffANewPlayerGetsNoIdAfterAboutFiveSeconds) {
  const int port = FreePort();
  PeerProcess host, joined;
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");
  ASSERT_EQ(joined.Ask(Join(port)), "1");
  // With joining off, a create on the already joined machine waits about five seconds for an id
  // and then returns 0; the test accepts anything from 4.5 to 9 seconds.
  host.Ask("allow 0");
  const auto start = steady_clock::now();
  EXPECT_EQ(joined.Ask("create late", std::chrono::seconds(20)), "0");
  const auto waited = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
  EXPECT_GE(waited.count(), 4500);
  EXPECT_LE(waited.count(), 9000);
  PeerProcess turnedAway;  // its connection waits unaccepted, so the join fails
  EXPECT_EQ(turnedAway.Ask(Join(port), std::chrono::seconds(20)), "0");
  EXPECT_EQ(turnedAway.Ask("active"), "0");
  // Turning joining back on lets the already joined machine register a player again.
  host.Ask("allow 1");
  EXPECT_GT(joined.AskInt("create welcome"), 0);
}

TEST(SessionEdges, PortZeroHostsOnTheDefaultPortAndTheFirstIdIs101) {
  PeerProcess host, joined;
  // Port 0 hosts on 27910, which is where the join below finds the host.
  ASSERT_EQ(host.Ask("host 0"), "1");
  // The host machine's own connection registered its query player as 101 on the first question.
  EXPECT_EQ(host.Ask("count"), "0");
  // The count excludes the hidden query player, yet its name can still be asked for by id.
  EXPECT_EQ(host.Ask("name 101"), "query");
  ASSERT_EQ(joined.Ask("join 127.0.0.1 27910"), "1");
  // The joined machine's own query player takes 102 before jo gets 103.
  EXPECT_EQ(joined.Ask("create jo"), "103");
  PeerProcess second;  // the port is taken
  // A second host on the taken port fails and leaves that process without an active session.
  EXPECT_EQ(second.Ask("host 27910"), "0");
  EXPECT_EQ(second.Ask("active"), "0");
}

TEST(SessionEdges, EndingTheHostEndsTheJoinedSessionsAndCommandsFailQuietly) {
  const int port = FreePort();
  PeerProcess host, joined;
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");
  ASSERT_EQ(joined.Ask(Join(port)), "1");
  EXPECT_EQ(joined.Ask("active"), "1");
  // Ending the host makes the joined machine inactive within five seconds; after that its commands
  // return 0 or NO_DATA.
  host.Ask("end");
  EXPECT_EQ(host.Ask("active"), "0");
  EXPECT_TRUE(WaitUntil([&] { return joined.Ask("active") == "0"; }, std::chrono::seconds(5)));
  EXPECT_EQ(joined.Ask("count"), "0");
  EXPECT_EQ(joined.Ask("create nobody"), "0");
  EXPECT_EQ(joined.Ask("send 101 0 hi"), "0");
  EXPECT_EQ(joined.Ask("name 101"), "NO_DATA");
  // A fresh process can no longer join on that port.
  EXPECT_EQ(PeerProcess().Ask(Join(port)), "0");
  // A new session in the same process starts clean: ids from 101 again.
  ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");
  EXPECT_EQ(host.Ask("create again"), "101");
}

}  // namespace
}  // namespace ravelin::testing
