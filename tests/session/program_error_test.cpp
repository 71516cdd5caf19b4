// The session thread's own socket calls (accepting, reading, sending for the
// host) must not replace the failure the program last saw: NET_ERROR_TEXT
// describes the program's calls, whatever the background thread is doing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ravelin.h"
#include "support/session_peers.h"

namespace {

TEST(SessionErrors, TheSessionThreadLeavesTheProgramsLastErrorAlone) {
  ASSERT_EQ(NET_SESSION_HOST(ravelin::testing::FreePort()), 1);
  const RtInt me = NET_PLAYER_CREATE("self");
  ASSERT_GT(me, 0);
  // A port nobody listens on: the program's own failure.
  ASSERT_EQ(NET_INIT(), 1);
  ASSERT_EQ(NET_TCP_CONNECT("127.0.0.1", ravelin::testing::FreePort()), -1);
  const std::string failure = NET_ERROR_TEXT().Data();
  ASSERT_EQ(failure.rfind("111 ", 0), 0u) << failure;
  // Traffic the session thread handles meanwhile: texts relayed to ourselves.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(NET_MESSAGE_SEND(me, me, "ping"), 1);
  for (int received = 0; received < 20;) {
    if (NET_MESSAGE_RECEIVE(me).Empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      ++received;
    }
  }
  EXPECT_EQ(std::string(NET_ERROR_TEXT().Data()), failure);
  NET_SHUTDOWN();
  NET_SESSION_END();
}

}  // namespace
