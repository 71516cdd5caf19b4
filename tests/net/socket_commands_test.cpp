// The socket commands on real sockets over 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "net/net_address.h"
#include "net/socket_io.h"
#include "net/socket_table.h"
#include "net_test_support.h"
#include "support/private_network.h"

using namespace net_test;
using ravelin::net::LastError;
using ravelin::net::SetLastError;

namespace {

// Receives until `count` bytes arrived or `timeout` passed.
std::string ReceiveAtLeast(RtInt slot, std::size_t count,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  // Reads are drained on each poll and collected into all, so the bytes survive between polls. The
  // result can be shorter than count when the timeout passes first.
  std::string all;
  RtString piece;
  ravelin::testing::WaitUntil(
      [&] {
        // Each read that returns bytes appends exactly the returned count. A result of -2 (nothing
        // waiting), 0 (peer closed) or -1 ends this poll's drain and leaves the decision to the
        // size check.
        for (RtInt got; (got = NET_RECV(slot, piece, 65536)) > 0;)
          all.append(piece.Data(), static_cast<std::size_t>(got));
        return all.size() >= count;
      },
      timeout);
  return all;
}

TEST_F(NetTest, StreamCarriesTextBothWays) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  // The sent count is the length of "hello server", 12 bytes.
  EXPECT_EQ(NET_SEND(pair.client, "hello server"), 12);
  EXPECT_EQ(ReceiveAtLeast(pair.server, 12), "hello server");
  EXPECT_EQ(NET_SEND(pair.server, "hello client"), 12);
  EXPECT_EQ(ReceiveAtLeast(pair.client, 12), "hello client");
}

TEST_F(NetTest, TwoInitsNeedTwoShutdownsBeforeSocketsClose) {
  ASSERT_EQ(NET_INIT(), 1);  // the fixture's plus this one
  // The count is taken before ConnectPair, so it returning to this value later shows that the
  // listener, client and server sockets were all released.
  const int before = OpenDescriptorCount();
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);

  // One shutdown of two leaves the layer in use, so the open slots keep carrying data.
  NET_SHUTDOWN();
  EXPECT_EQ(NET_SEND(pair.client, "still open"), 10);
  EXPECT_EQ(ReceiveAtLeast(pair.server, 10), "still open");

  // The second shutdown brings the layer's users to zero, which closes every slot.
  NET_SHUTDOWN();
  for (RtInt slot : {pair.listener, pair.client, pair.server}) {
    ravelin::net::SlotView view;
    EXPECT_FALSE(ravelin::net::LookUpSlot(slot, view)) << "slot " << slot;
  }
  EXPECT_EQ(NET_SEND(pair.client, "closed"), -1);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(NetTest, OpeningWithoutInitFails) {
  // This drops the fixture's only init, so the layer is down. The error text is the error number,
  // a space, then the system's text for it.
  NET_SHUTDOWN();
  EXPECT_EQ(NET_UDP_OPEN(0), -1);
  EXPECT_EQ(NET_ERROR_TEXT().Data(),
            std::to_string(ENETDOWN) + " " + ravelin::platform::SystemErrorText(ENETDOWN));
}

TEST_F(NetTest, FullTableRefusesTheNextOpenWithErrorEight) {
  // A limit of 1,088 leaves 64 descriptors beyond the 1,024 sockets for the process's own files.
  ASSERT_TRUE(RaiseDescriptorLimit(1024 + 64)) << "needs room for 1,024 sockets";
  int port = 0;
  const RtInt listener = ListenOnFreePort(port);
  // The fixture closed every slot, so the listener must take slot 0. The loop then fills every
  // remaining slot.
  ASSERT_EQ(listener, 0);
  for (int i = 1; i < ravelin::net::kSlotCount; ++i) {
    ASSERT_EQ(NET_UDP_OPEN(0), i) << "slots fill from 0 upwards";
  }

  const int descriptors = OpenDescriptorCount();
  EXPECT_EQ(NET_UDP_OPEN(0), -1);
  EXPECT_EQ(NET_TCP_LISTEN(0), -1);
  // Both refused opens report error 8, and the error text begins with that number and a space.
  EXPECT_EQ(LastError(), 8);
  EXPECT_EQ(std::string(NET_ERROR_TEXT().Data()).substr(0, 2), "8 ");
  EXPECT_EQ(OpenDescriptorCount(), descriptors) << "a refused open leaves no socket behind";

  // A connection that finds no slot is taken and closed again.
  namespace platform = ravelin::platform;
  // This raw socket sits outside the slot table, so the listener gets a connection waiting while
  // no slot is free.
  const platform::SocketHandle caller = platform::OpenStreamSocket();
  ASSERT_TRUE(platform::ConnectSocket(caller, kLoopbackIp, static_cast<std::uint16_t>(port)));
  RtInt peer = 0;
  // The accept takes the waiting connection, closes it, and fails with error 8. It is retried
  // because the connection may not have reached the listener yet.
  EXPECT_TRUE(ravelin::testing::WaitUntil(
      [&] { return NET_TCP_ACCEPT(listener, peer) == -1 && LastError() == 8; },
      std::chrono::seconds(5)));
  char byte = 0;
  EXPECT_NE(platform::ReceiveSome(caller, &byte, 1).result, platform::SocketResult::Done)
      << "the caller sees its connection end";
  platform::CloseSocket(caller);
  // The count matches again because the caller was closed here and the refused connection was
  // closed by the accept.
  EXPECT_EQ(OpenDescriptorCount(), descriptors);

  // A freed slot is the next one taken.
  EXPECT_EQ(NET_CLOSE(517), 1);
  // Slot 517 was filled by the datagram loop. After it is closed it is the only free slot, so the
  // next open must land there.
  EXPECT_EQ(NET_UDP_OPEN(0), 517);
}

TEST_F(NetTest, AcceptWithNothingWaitingFailsAtOnce) {
  int port = 0;
  const RtInt listener = ListenOnFreePort(port);
  ASSERT_GE(listener, 0);
  // The peer starts at a sentinel value to show that a failed accept does not write it. The
  // listener does not block, so an empty queue fails with EAGAIN.
  RtInt peer = 12345;
  EXPECT_EQ(NET_TCP_ACCEPT(listener, peer), -1);
  EXPECT_EQ(LastError(), EAGAIN);
  EXPECT_EQ(peer, 12345) << "no peer reported";
}

TEST_F(NetTest, AcceptOnADatagramSlotFailsWithErrorZero) {
  const RtInt udp = NET_UDP_OPEN(0);
  ASSERT_GE(udp, 0);
  // The last error is preset to a nonzero value, to prove that accept on a datagram slot sets it
  // to 0 rather than leaving it as it was.
  SetLastError(EAGAIN);
  RtInt peer = 0;
  EXPECT_EQ(NET_TCP_ACCEPT(udp, peer), -1);
  EXPECT_EQ(LastError(), 0);
}

TEST_F(NetTest, AcceptReportsThePeerAsAnIpInteger) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  EXPECT_EQ(pair.peerIp, kLoopbackIp);
  EXPECT_EQ(std::string(NET_IP_TO_TEXT(pair.peerIp).Data()), "127.0.0.1");

  int port = 0;
  const RtInt listener = ListenOnFreePort(port);
  ASSERT_GE(NET_TCP_CONNECT("127.0.0.1", port), 0);
  // The accept with an RtNumber peer reports the same address as a double.
  RtNumber peer = 0;
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return NET_TCP_ACCEPT(listener, peer) >= 0; },
                                          std::chrono::seconds(5)));
  EXPECT_EQ(peer, 2130706433.0);
}

TEST_F(NetTest, ReceiveSaysNothingWaitingThenPeerClosed) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  // The string is preset to show that a receive returning -2 or 0 empties it. -2 means nothing is
  // waiting, and 0 means the peer closed.
  RtString text = "left over";
  EXPECT_EQ(NET_RECV(pair.server, text, 100), -2);
  EXPECT_TRUE(text.Empty());

  EXPECT_EQ(NET_CLOSE(pair.client), 1);
  text = "left over";
  RtInt result = -2;
  ravelin::testing::WaitUntil([&] { return (result = NET_RECV(pair.server, text, 100)) != -2; },
                              std::chrono::seconds(5));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(text.Empty());
}

TEST_F(NetTest, ReceiveCountsBytesPastAZeroByte) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  const std::string bytes("ab\0cd", 5);
  ASSERT_EQ(ravelin::net::SendBytes(pair.client, bytes.data(), 5), 5);
  RtString text;
  RtInt result = -2;
  ravelin::testing::WaitUntil([&] { return (result = NET_RECV(pair.server, text, 100)) != -2; },
                              std::chrono::seconds(5));
  // The result counts all 5 bytes received, but the string's data and length stop at the zero
  // byte, leaving "ab".
  EXPECT_EQ(result, 5);
  EXPECT_EQ(std::string(text.Data()), "ab");
  EXPECT_EQ(text.Length(), 2u);
}

TEST_F(NetTest, ReceiveTakesAtMostTheMaximum) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  ASSERT_EQ(NET_SEND(pair.client, "0123456789"), 10);
  RtString text;
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return NET_RECV(pair.server, text, 4) == 4; },
                                          std::chrono::seconds(5)));
  EXPECT_EQ(std::string(text.Data()), "0123");
  EXPECT_EQ(NET_RECV(pair.server, text, 100), 6);
  EXPECT_EQ(std::string(text.Data()), "456789");
  // A maximum of 0 gives -1, because 0 is kept for a closed peer.
  EXPECT_EQ(NET_RECV(pair.server, text, 0), -1) << "a zero maximum would read as a closed peer";
}

TEST_F(NetTest, DatagramSendRules) {
  int port = 0;
  const RtInt receiver = OpenUdpOnFreePort(port);
  ASSERT_GE(receiver, 0);
  const RtInt sender = NET_UDP_OPEN(0);
  ASSERT_GE(sender, 0);

  // A datagram slot has no destination for a plain send, and address 0 with port 0 is refused. An
  // empty datagram returns 0, not -1. The address may also be passed as a double.
  EXPECT_EQ(NET_SEND(sender, "no destination"), -1);
  EXPECT_EQ(NET_UDP_SEND(sender, "nowhere", 0, 0), -1);
  EXPECT_EQ(NET_UDP_SEND(sender, "", kLoopbackIp, port), 0);
  EXPECT_EQ(NET_UDP_SEND(sender, "datagram one", kLoopbackIp, port), 12);
  EXPECT_EQ(NET_UDP_SEND(sender, "datagram two", 2130706433.0, port), 12);

  RtString text;
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return NET_RECV(receiver, text, 100) == 12; },
                                          std::chrono::seconds(5)));
  EXPECT_EQ(std::string(text.Data()), "datagram one");
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return NET_RECV(receiver, text, 100) == 12; },
                                          std::chrono::seconds(5)));
  EXPECT_EQ(std::string(text.Data()), "datagram two");
}

TEST_F(NetTest, StreamSlotIgnoresTheDatagramDestination) {
  const StreamPair pair = ConnectPair();
  ASSERT_GE(pair.server, 0);
  // On a stream slot the destination 0, 0 is ignored and the 10 bytes go to the connected peer.
  EXPECT_EQ(NET_UDP_SEND(pair.client, "via stream", 0, 0), 10);
  EXPECT_EQ(ReceiveAtLeast(pair.server, 10), "via stream");
}

TEST_F(NetTest, UdpPortZeroStaysUnboundUntilItsFirstSend) {
  const RtInt udp = NET_UDP_OPEN(0);
  ASSERT_GE(udp, 0);
  // Opened with port 0, the socket has no port yet. The first send makes the system bind one.
  EXPECT_EQ(PortOfSlot(udp), 0);
  int port = 0;
  const RtInt receiver = OpenUdpOnFreePort(port);
  ASSERT_EQ(NET_UDP_SEND(udp, "x", kLoopbackIp, port), 1);
  EXPECT_NE(PortOfSlot(udp), 0);
  NET_CLOSE(receiver);
}

TEST(NetIpText, IpIntegersRoundTrip) {
  struct Case {
    RtNumber number;
    const char* text;
  };
  const Case cases[] = {
      {192.0 * 16777216 + 168 * 65536 + 1 * 256 + 5, "192.168.1.5"},
      {2130706433.0, "127.0.0.1"},
      {0.0, "0.0.0.0"},
      {4294967295.0, "255.255.255.255"},
      {-1.0, "255.255.255.255"},
      {16909060.0, "1.2.3.4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(NET_IP_TO_TEXT(c.number).Data()), c.text) << c.number;
    // The number goes through int64 to uint32, so -1 and 4,294,967,295 both become the bit pattern
    // 0xFFFFFFFF. The integer overload must then give the same text.
    const auto asInt =
        static_cast<RtInt>(static_cast<std::uint32_t>(static_cast<std::int64_t>(c.number)));
    EXPECT_EQ(std::string(NET_IP_TO_TEXT(asInt).Data()), c.text) << c.number;
  }
}

TEST_F(NetTest, EmptyHostConnectsToThisMachine) {
  // The test runs only inside a private network. Otherwise it hands itself to
  // RunAgainInPrivateNetwork and returns.
  if (!ravelin::testing::InPrivateNetwork()) return ravelin::testing::RunAgainInPrivateNetwork();
  int port = 0;
  const RtInt listener = ListenOnFreePort(port);
  ASSERT_GE(listener, 0);
  const RtInt client = NET_TCP_CONNECT("", port);
  ASSERT_GE(client, 0);
  RtInt peer = 0;
  RtInt server = -1;
  ASSERT_TRUE(ravelin::testing::WaitUntil(
      [&] { return (server = NET_TCP_ACCEPT(listener, peer)) >= 0; }, std::chrono::seconds(5)));
  // This machine's first non-loopback address, or 127.0.0.1 when it has none.
  int count = 0;
  const std::string list = ravelin::net::LocalAddressList("\n", count);
  // The expected peer is the list's first entry, which ends at the first newline separator.
  const std::string expected = count > 0 ? list.substr(0, list.find('\n')) : "127.0.0.1";
  EXPECT_EQ(std::string(NET_IP_TO_TEXT(peer).Data()), expected);
}

TEST_F(NetTest, ConnectFailuresLeaveNoSlotInUse) {
  int port = 0;
  const RtInt listener = ListenOnFreePort(port);
  // The port was chosen by the system, and with its listener closed a connect there is refused
  // with ECONNREFUSED.
  NET_CLOSE(listener);  // nobody listens there now
  const int before = OpenDescriptorCount();
  EXPECT_EQ(NET_TCP_CONNECT("127.0.0.1", port), -1);
  EXPECT_EQ(LastError(), ECONNREFUSED);
  EXPECT_EQ(std::string(NET_ERROR_TEXT().Data()),
            std::to_string(ECONNREFUSED) + " " + ravelin::platform::SystemErrorText(ECONNREFUSED));
  // A name under .invalid never resolves, so this tests failure in lookup rather than in connect.
  EXPECT_EQ(NET_TCP_CONNECT("no-such-host.invalid", port), -1);
  EXPECT_EQ(OpenDescriptorCount(), before);
  // The closed listener freed slot 0. Since neither failed connect kept a slot, slot 0 is still
  // the next one given out.
  EXPECT_EQ(NET_UDP_OPEN(0), 0) << "slot 0 is still free";
}

TEST_F(NetTest, SlotNumbersOutsideTheTableOrFreeAreRefused) {
  // Slot 7 is inside the table but unused. The other cases are negative, exactly one past the last
  // slot, far past it, and the lowest int.
  const RtInt free = 7;  // nothing opened
  for (RtInt slot : {-1, ravelin::net::kSlotCount, 5000, free, INT32_MIN}) {
    // The last error is preset to show that every refusal of a bad slot number leaves it
    // untouched. The text is preset to show that a refused receive empties it.
    SetLastError(1234);
    RtString text = "kept?";
    RtInt peer = 0;
    EXPECT_EQ(NET_SEND(slot, "x"), -1) << slot;
    EXPECT_EQ(NET_UDP_SEND(slot, "x", kLoopbackIp, 9), -1) << slot;
    EXPECT_EQ(NET_RECV(slot, text, 10), -1) << slot;
    EXPECT_TRUE(text.Empty()) << slot;
    EXPECT_EQ(NET_TCP_ACCEPT(slot, peer), -1) << slot;
    EXPECT_EQ(NET_CLOSE(slot), 0) << slot;
    EXPECT_EQ(LastError(), 1234) << "slot " << slot << " changed the last error";
  }
}

TEST_F(NetTest, ClosedDatagramSlotReleasesItsSocketAtOnce) {
  const int before = OpenDescriptorCount();
  const RtInt udp = NET_UDP_OPEN(0);
  ASSERT_GE(udp, 0);
  // A datagram open creates its socket at once, one descriptor, even with no port bound.
  EXPECT_EQ(OpenDescriptorCount(), before + 1);
  EXPECT_EQ(NET_CLOSE(udp), 1);
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(NET_CLOSE(udp), 0) << "closing twice";
}

TEST_F(NetTest, ListenOnAPortInUseFails) {
  int port = 0;
  const RtInt first = ListenOnFreePort(port);
  ASSERT_GE(first, 0);
  // The port is already held by the first listener, so a second listen on it fails with
  // EADDRINUSE.
  EXPECT_EQ(NET_TCP_LISTEN(port), -1);
  EXPECT_EQ(LastError(), EADDRINUSE);
}

TEST(NetAddressList, JoinsNonLoopbackAddressesWithinTheBufferLimit) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> addresses;
    const char* separator;
    std::string list;
    int count;
  };
  // 15-character addresses plus a one-byte separator: 16 bytes each, so 127
  // of them fill 2,032 bytes and the 128th would pass 2,047.
  std::vector<std::uint32_t> many(130, 0xC0A8FAFA);  // "192.168.250.250"
  std::string manyList;
  // Each of the 127 expected entries carries a trailing separator, and the count stops at 127 even
  // though 130 addresses are given.
  for (int i = 0; i < 127; ++i) manyList += "192.168.250.250|";
  // Every address in 127.x.x.x is skipped, for example 0x7F350101, not only 127.0.0.1. Each kept
  // address, including the last, is followed by the separator.
  const Case cases[] = {
      {"loopback only", {0x7F000001}, "|", "", 0},
      {"none", {}, "|", "", 0},
      {"loopback skipped", {0x7F000001, 0x0A000002, 0xC0A80105}, "|", "10.0.0.2|192.168.1.5|", 2},
      {"other loopback", {0x7F350101, 0x0A000002}, "\n", "10.0.0.2\n", 1},
      {"limit", many, "|", manyList, 127},
  };
  for (const Case& c : cases) {
    int count = -1;
    EXPECT_EQ(ravelin::net::JoinAddressList(c.addresses, c.separator, count), c.list) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
  }
}

TEST_F(NetTest, LocalIpsListsNoLoopbackAndLeavesTheLayerAsItWas) {
  const std::string list = NET_LOCAL_IPS().Data();
  // The list is split on '|' to check that no entry starts with "127.". Unlike JoinAddressList's
  // output, the list must not end with a separator.
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find('|', start), list.size());
    EXPECT_NE(list.substr(start, 4), "127.") << list;
    start = end + 1;
  }
  EXPECT_TRUE(list.empty() || list.back() != '|');
  // Only the fixture's init remains, so NET_LOCAL_IPS leaves the layer's user count where it found
  // it.
  EXPECT_EQ(ravelin::net::LayerUsers(), 1);
}

}  // namespace
