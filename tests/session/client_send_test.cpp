// Two threads of one program sending on the connection to the host at once:
// each message goes out whole, so every text arrives intact and in each
// sender's order, even when the socket's buffer fills and sends go out in pieces.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ravelin.h"
#include "support/session_peers.h"

namespace {

std::string Text(char sender, int number) {
  std::string text = std::string(1, sender) + std::to_string(number) + ":";
  text.resize(1024, sender);  // the longest a text may be: more than a socket buffer holds in a few hundred
  return text;
}

TEST(ClientSlotSends, TwoThreadsSendingAtOnceNeverInterleave) {
  ASSERT_EQ(NET_SESSION_HOST(ravelin::testing::FreePort()), 1);
  const RtInt me = NET_PLAYER_CREATE("self");
  ASSERT_GT(me, 0);
  constexpr int kEach = 600;
  auto sender = [me](char name) {
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(NET_MESSAGE_SEND(me, me, Text(name, i).c_str()), 1);
  };
  std::thread a(sender, 'a'), b(sender, 'b');
  int nextA = 0, nextB = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((nextA < kEach || nextB < kEach) && std::chrono::steady_clock::now() < deadline) {
    const RtString got = NET_MESSAGE_RECEIVE(me);
    if (got.Empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    ASSERT_EQ(netLastSenderId(), me);
    int& next = got.Data()[0] == 'a' ? nextA : nextB;
    ASSERT_EQ(std::string(got.Data()), Text(got.Data()[0], next)) << "a text arrived damaged or out of order";
    ++next;
  }
  a.join();
  b.join();
  EXPECT_EQ(nextA, kEach);
  EXPECT_EQ(nextB, kEach);
  NET_SESSION_END();
}

}  // namespace
