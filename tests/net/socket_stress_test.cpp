// Streams under pressure: large sends to slow readers, peers that go away in
// the middle, and many open/close cycles.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "net/socket_io.h"
#include "net_test_support.h"

using namespace net_test;

namespace {

constexpr std::size_t kSixteenMiB = 16u * 1024 * 1024;

// Bytes 1 … 251 repeating: no zero byte, so a received text's length is its byte count.
char PatternByte(std::size_t offset) { return static_cast<char>(1 + offset % 251); }

RtString PatternText(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = PatternByte(i);
  return bytes.c_str();
}

// A broken peer must end a send with -1, never with SIGPIPE: the signal's
// default action would end this test program.
class NetStressTest : public NetTest {
 protected:
  void SetUp() override {
    previous_ = signal(SIGPIPE, SIG_DFL);
    NetTest::SetUp();
  }
  void TearDown() override {
    NetTest::TearDown();
    signal(SIGPIPE, previous_);
  }

 private:
  sighandler_t previous_ = SIG_DFL;
};

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads `total` bytes in small pieces with pauses, checking each byte's place.
// Returns the bytes that arrived in order; stops at the first wrong one.
std::size_t ReadSlowly(RtInt slot, std::size_t total, std::chrono::milliseconds startDelay) {
  std::this_thread::sleep_for(startDelay);
  std::size_t offset = 0;
  RtString piece;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (offset < total && std::chrono::steady_clock::now() < giveUp) {
    const RtInt got = NET_RECV(slot, piece, 16 * 1024);
    if (got == -2) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (got <= 0) break;
    for (RtInt i = 0; i < got; ++i) {
      if (piece.Data()[i] != PatternByte(offset)) return offset;
      ++offset;
    }
    if (offset % (256 * 1024) < static_cast<std::size_t>(got)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a slow reader
    }
  }
  return offset;
}

TEST_F(NetStressTest, SixteenMebibytesReachASlowReaderWholeAndInOrder) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  const RtString message = PatternText(kSixteenMiB);
  std::size_t arrived = 0;
  std::thread reader(
      [&] { arrived = ReadSlowly(pair.server, kSixteenMiB, std::chrono::milliseconds(0)); });
  EXPECT_EQ(NET_SEND(pair.client, message), static_cast<RtInt>(kSixteenMiB));
  reader.join();
  EXPECT_EQ(arrived, kSixteenMiB);
}

TEST_F(NetStressTest, SendWaitsForRoomInsteadOfSpinning) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  const RtString message = PatternText(kSixteenMiB);
  // The reader takes nothing for two seconds: a sender retrying in a loop
  // burns most of that as processor time, a waiting one almost none.
  std::size_t arrived = 0;
  std::thread reader(
      [&] { arrived = ReadSlowly(pair.server, kSixteenMiB, std::chrono::seconds(2)); });
  const double cpuBefore = ThreadCpuSeconds();
  EXPECT_EQ(NET_SEND(pair.client, message), static_cast<RtInt>(kSixteenMiB));
  const double cpuUsed = ThreadCpuSeconds() - cpuBefore;
  reader.join();
  EXPECT_EQ(arrived, kSixteenMiB);
  EXPECT_LT(cpuUsed, 0.5) << "the sender used the processor while the reader took nothing";
}

// How the reading side goes away while a large send is under way.
struct PeerExit {
  const char* name;
  std::function<void(RtInt slot)> leave;
};

TEST_F(NetStressTest, PeerLeavingMidSendEndsTheSendWithMinusOne) {
  const PeerExit exits[] = {
      {"reset (close without lingering)", [](RtInt slot) { NET_CLOSE(slot); }},
      {"plain close with bytes unread",
       [](RtInt slot) {
         ravelin::net::SlotView view;
         ASSERT_TRUE(ravelin::net::TakeSlot(slot, view));
         ravelin::platform::CloseSocket(view.handle);
       }},
  };
  for (const PeerExit& exit : exits) {
    SCOPED_TRACE(exit.name);
    const StreamPair pair = ConnectPair();
    ASSERT_GE(pair.server, 0);
    const RtString message = PatternText(kSixteenMiB);
    std::thread reader([&] {
      ReadSlowly(pair.server, 1024 * 1024, std::chrono::milliseconds(0));
      exit.leave(pair.server);
    });
    EXPECT_EQ(NET_SEND(pair.client, message), -1);
    reader.join();
  }
}

TEST_F(NetStressTest, ResetPeerReadsAsClosedAndRefusesSends) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  ASSERT_EQ(NET_SEND(pair.server, "unread"), 6);
  ASSERT_EQ(NET_CLOSE(pair.client), 1);  // no lingering: the peer gets a reset
  // The server side sees the reset as a closed connection.
  RtString text;
  RtInt result = -2;
  ravelin::testing::WaitUntil([&] { return (result = NET_RECV(pair.server, text, 100)) != -2; },
                              std::chrono::seconds(5));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(NET_SEND(pair.server, "to nobody"), -1);
  const RtInt error = ravelin::net::LastError();
  EXPECT_TRUE(error == EPIPE || error == ECONNRESET) << error;
  EXPECT_EQ(NET_SEND(pair.server, "to nobody again"), -1);
}

// One kind of socket opened and closed again.
struct OpenCloseCycle {
  const char* name;
  std::function<bool(RtInt listener, int port)> run;
};

TEST_F(NetStressTest, TenThousandOpenCloseCyclesLeaveTheDescriptorCountAlone) {
  int port = 0;
  const RtInt listener = ListenOnFreePort(port);
  ASSERT_GE(listener, 0);
  int closedPort = 0;
  NET_CLOSE(ListenOnFreePort(closedPort));  // nobody listens there now
  const OpenCloseCycle cycles[] = {
      {"datagram, unbound", [](RtInt, int) { return NET_CLOSE(NET_UDP_OPEN(0)) == 1; }},
      {"listener", [](RtInt, int) { return NET_CLOSE(NET_TCP_LISTEN(0)) == 1; }},
      {"connection, both ends",
       [](RtInt listenSlot, int listenPort) {
         const RtInt client = NET_TCP_CONNECT("127.0.0.1", listenPort);
         RtInt peer = 0;
         RtInt server = -1;
         for (int tries = 0; tries < 1000 && server < 0; ++tries) {
           server = NET_TCP_ACCEPT(listenSlot, peer);
           if (server < 0) std::this_thread::yield();
         }
         return client >= 0 && server >= 0 && NET_CLOSE(client) == 1 && NET_CLOSE(server) == 1;
       }},
      {"failed connect",
       [&closedPort](RtInt, int) { return NET_TCP_CONNECT("127.0.0.1", closedPort) == -1; }},
  };
  for (const OpenCloseCycle& cycle : cycles) {
    const int before = OpenDescriptorCount();
    int failures = 0;
    for (int i = 0; i < 10000; ++i) failures += cycle.run(listener, port) ? 0 : 1;
    EXPECT_EQ(failures, 0) << cycle.name;
    EXPECT_EQ(OpenDescriptorCount(), before) << cycle.name;
  }
}

}  // namespace
