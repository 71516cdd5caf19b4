// An ending signal while a session command waits for the host: the wait is
// cut short and the program ends in order (exit status 0, as APP_END leaves),
// instead of waiting out the answer's time and carrying on.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/session_peers.h"

namespace ravelin::testing {
namespace {

using namespace std::chrono_literals;

// Well under the 5 s a command waits for an answer.
constexpr auto kEndDeadline = 3s;

void ExpectEndsInOrderOnSigterm(PeerProcess& peer, const std::string& waitingCommand) {
  ASSERT_TRUE(peer.Tell(waitingCommand));
  std::this_thread::sleep_for(300ms);  // the command is waiting by now
  peer.Signal(SIGTERM);
  int status = 0;
  ASSERT_TRUE(peer.EndsWithin(kEndDeadline, status)) << waitingCommand << ": still waiting after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << waitingCommand << ": ended with status " << status;
}

TEST(EndingSignal, AJoinWaitingOnASilentListenerEndsInOrder) {
  SilentListener silent;  // the connection is made, and no answer ever comes
  ASSERT_GT(silent.port(), 0);
  PeerProcess peer;
  ASSERT_EQ(peer.Ask("active"), "0");  // running, its signal handling in place
  ExpectEndsInOrderOnSigterm(peer, "join 127.0.0.1 " + std::to_string(silent.port()));
}

// A host that never answers the connection: its listener's backlog is full,
// so the system drops the join's connection requests.
TEST(EndingSignal, AJoinWhoseConnectionIsNeverMadeEndsInOrder) {
  SilentListener full(0);
  ASSERT_GT(full.port(), 0);
  ASSERT_TRUE(full.FillBacklog());
  PeerProcess peer;
  ASSERT_EQ(peer.Ask("active"), "0");
  ExpectEndsInOrderOnSigterm(peer, "join 127.0.0.1 " + std::to_string(full.port()));
}

// A joined machine whose host stops answering (the host process is stopped).
TEST(EndingSignal, CommandsWaitingOnAStalledHostEndInOrder) {
  for (const char* command : {"create late", "count", "name 101"}) {
    const int port = FreePort();
    PeerProcess host, peer;
    ASSERT_EQ(host.Ask("host " + std::to_string(port)), "1");
    ASSERT_EQ(peer.Ask("join 127.0.0.1 " + std::to_string(port)), "1");
    host.Pause();
    ExpectEndsInOrderOnSigterm(peer, command);
    host.Signal(SIGCONT);
  }
}

}  // namespace
}  // namespace ravelin::testing
