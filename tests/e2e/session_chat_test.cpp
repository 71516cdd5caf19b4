// The chat example from outside: it hosts, a session_peer process joins and
// sees its player by name, a key press in the window reaches the peer as a
// text to everyone, and Escape ends the chat and with it the session.
#include "program_session.h"
#include "support/session_peers.h"

namespace {

using namespace std::chrono_literals;
using ravelin::testing::PeerProcess;

class SessionChat : public ravelin::testing::ProgramTest {};

TEST_F(SessionChat, HostsAndSaysHelloToAJoinedPlayer) {
  const std::string port = std::to_string(ravelin::testing::FreePort());
  auto chat = Launch(ravelin::testing::BuildDirectory() + "/examples/session_chat", "session_chat",
                     {"host", port, "hosty"});
  ASSERT_FALSE(windowId_.empty());
  PeerProcess peer;
  ASSERT_EQ(peer.Ask("join 127.0.0.1 " + port), "1") << Diagnosis();
  const int watcher = peer.AskInt("create watcher");
  ASSERT_GT(watcher, 0);
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return peer.Ask("count") == "2"; }, 10s)) << Diagnosis();
  const std::string chatPlayer = peer.Ask("id 0");
  EXPECT_EQ(peer.Ask("name " + chatPlayer), "hosty");

  std::string got = "-";
  {
    ravelin::testing::KeysDown one("1");
    ravelin::testing::WaitUntil([&] { return (got = peer.Ask("recv " + std::to_string(watcher))) != "-"; }, 5s);
  }
  EXPECT_EQ(got, chatPlayer + " hello!");

  ravelin::testing::HoldKeysUntilEnd(*chat, "Escape");
  ExpectCleanEnd(*chat);
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return peer.Ask("active") == "0"; }, 5s));
}

}  // namespace
