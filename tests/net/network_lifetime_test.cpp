// The network across processes and at the program's end.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "net_test_support.h"

using namespace net_test;

namespace {

TEST_F(NetTest, ProgramEndClosesEverySocketWhateverTheCount) {
  const std::string folder = ravelin::testing::MakeTempDirectory("net-end");
  setenv("TMPDIR", folder.c_str(), 1);  // the shutdown's log line lands here
  const int before = OpenDescriptorCount();
  ASSERT_EQ(NET_INIT(), 1);
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  ASSERT_GE(NET_UDP_OPEN(0), 0);

  APP_SHUTDOWN();
  EXPECT_EQ(ravelin::net::LayerUsers(), 0);
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(NET_UDP_OPEN(0), -1) << "the layer is down until the next NET_INIT";
  std::filesystem::remove_all(folder);
}

// A second program, forked from this one, talks to this one through the
// commands alone: a TCP greeting and answer, then a UDP datagram.
TEST_F(NetTest, TwoProgramsExchangeTcpAndUdpMessages) {
  int tcpPort = 0, udpPort = 0;
  const RtInt listener = ListenOnFreePort(tcpPort);
  const RtInt udp = OpenUdpOnFreePort(udpPort);
  ASSERT_GE(listener, 0);
  ASSERT_GE(udp, 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other program. It leaves the sockets it inherited alone: shutting
    // them down would end them for this program too.
    NET_INIT();
    const RtInt connection = NET_TCP_CONNECT("127.0.0.1", tcpPort);
    bool ok = connection >= 0 && NET_SEND(connection, "hello from the other program") == 28;
    RtString answer;
    RtInt got = -2;
    for (int tries = 0; tries < 500 && got == -2; ++tries) {
      got = NET_RECV(connection, answer, 100);
      if (got == -2) usleep(10000);
    }
    ok = ok && std::string(answer.Data()) == "welcome";
    const RtInt datagrams = NET_UDP_OPEN(0);
    ok = ok &&
         NET_UDP_SEND(datagrams, "datagram from the other program", kLoopbackIp, udpPort) == 31;
    NET_SHUTDOWN();
    _exit(ok ? 0 : 1);
  }

  RtInt peer = 0, connection = -1;
  ASSERT_TRUE(ravelin::testing::WaitUntil(
      [&] { return (connection = NET_TCP_ACCEPT(listener, peer)) >= 0; },
      std::chrono::seconds(10)));
  RtString text;
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return NET_RECV(connection, text, 100) > 0; },
                                          std::chrono::seconds(10)));
  EXPECT_EQ(std::string(text.Data()), "hello from the other program");
  EXPECT_EQ(NET_SEND(connection, "welcome"), 7);
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return NET_RECV(udp, text, 100) > 0; },
                                          std::chrono::seconds(10)));
  EXPECT_EQ(std::string(text.Data()), "datagram from the other program");

  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program's side failed";
}

}  // namespace
