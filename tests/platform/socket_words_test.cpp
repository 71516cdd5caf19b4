// The words the socket calls answer in, and the readiness watch a session
// host sleeps on, over real connections on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/readiness_watch.h"
#include "platform/socket_wait.h"
#include "platform/sockets.h"

namespace {

namespace platform = ravelin::platform;
using platform::SocketHandle;
using platform::SocketResult;

constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr int kPatienceMs = 5000;  // only a bound for a wait that ends at once

// A connected pair of stream sockets; every socket is closed at the end.
class StreamPair : public ::testing::Test {
 protected:
  void SetUp() override {
    listener_ = platform::OpenStreamSocket();
    std::uint16_t port = 0;
    ASSERT_TRUE(platform::BindSocket(listener_, kLoopback, 0));
    ASSERT_TRUE(platform::ListenSocket(listener_, 1));
    ASSERT_TRUE(platform::LocalPort(listener_, port));
    caller_ = platform::OpenStreamSocket();
    ASSERT_TRUE(platform::ConnectSocket(caller_, kLoopback, port));
    std::uint32_t peerAddress = 0;
    std::uint16_t peerPort = 0;
    answerer_ = platform::AcceptSocket(listener_, peerAddress, peerPort);
    ASSERT_NE(answerer_, platform::kNoSocket);
  }
  void TearDown() override {
    for (SocketHandle socket : {listener_, caller_, answerer_}) {
      if (socket != platform::kNoSocket) platform::CloseSocket(socket);
    }
  }
  void CloseAnswerer() {
    platform::CloseSocket(answerer_);
    answerer_ = platform::kNoSocket;
  }

  SocketHandle listener_ = platform::kNoSocket;
  SocketHandle caller_ = platform::kNoSocket;
  SocketHandle answerer_ = platform::kNoSocket;
};

TEST_F(StreamPair, BytesAndAnEmptyNonBlockingSocketAnswerDoneAndWouldBlock) {
  ASSERT_TRUE(platform::SetNonBlocking(caller_, true));
  char buffer[8] = {};
  const platform::SocketOutcome empty = platform::ReceiveSome(caller_, buffer, sizeof buffer);
  EXPECT_EQ(empty.result, SocketResult::WouldBlock);
  EXPECT_EQ(empty.bytes, 0u);
  EXPECT_NE(empty.systemCode, 0) << "a code to report";

  const platform::SocketOutcome sent = platform::SendSome(answerer_, "abc", 3);
  EXPECT_EQ(sent.result, SocketResult::Done);
  EXPECT_EQ(sent.bytes, 3u);
  EXPECT_EQ(sent.systemCode, 0);
  ASSERT_EQ(platform::WaitReadable(caller_, kPatienceMs).result, SocketResult::Done);
  const platform::SocketOutcome received = platform::ReceiveSome(caller_, buffer, sizeof buffer);
  EXPECT_EQ(received.result, SocketResult::Done);
  EXPECT_EQ(std::string(buffer, received.bytes), "abc");
}

TEST_F(StreamPair, AnOrderlyCloseAnswersClosedWithoutACode) {
  CloseAnswerer();
  char byte = 0;
  const platform::SocketOutcome received = platform::ReceiveSome(caller_, &byte, 1);
  EXPECT_EQ(received.result, SocketResult::Closed);
  EXPECT_EQ(received.systemCode, 0);
}

TEST_F(StreamPair, AClosedPeerWithUnreadBytesAnswersReset) {
  // Closing with bytes left unread makes the system reset the connection.
  ASSERT_EQ(platform::SendSome(caller_, "unread", 6).result, SocketResult::Done);
  ASSERT_EQ(platform::WaitReadable(answerer_, kPatienceMs).result, SocketResult::Done);
  CloseAnswerer();
  ASSERT_EQ(platform::WaitReadable(caller_, kPatienceMs).result, SocketResult::Done);
  char byte = 0;
  const platform::SocketOutcome received = platform::ReceiveSome(caller_, &byte, 1);
  EXPECT_EQ(received.result, SocketResult::Reset);
  EXPECT_FALSE(platform::SystemErrorText(received.systemCode).empty());
}

TEST_F(StreamPair, AWaitWithNothingToReadAnswersTimedOut) {
  const platform::SocketOutcome waited = platform::WaitReadable(caller_, 0);
  EXPECT_EQ(waited.result, SocketResult::TimedOut);
  EXPECT_FALSE(platform::SystemErrorText(waited.systemCode).empty());
  EXPECT_EQ(platform::WaitAnyReady({caller_}, {}, 0), SocketResult::TimedOut);
  EXPECT_EQ(platform::WaitAnyReady({caller_}, {caller_}, kPatienceMs), SocketResult::Done)
      << "a fresh connection can take bytes";
}

// Bytes that came before a socket was watched (as on a connection the host
// accepts while its peer is already talking) are reported by the next wait;
// once read, the socket is quiet again; room is reported only when asked for.
TEST_F(StreamPair, AWatchReportsBytesThatCameBeforeItAndRoomOnlyWhenAsked) {
  platform::ReadinessWatch watch;
  ASSERT_TRUE(watch.Usable());
  ASSERT_EQ(platform::SendSome(answerer_, "abc", 3).result, SocketResult::Done);
  ASSERT_TRUE(watch.Watch(caller_, 7, true, false));
  std::vector<platform::ReadyEvent> ready;
  ASSERT_EQ(watch.Wait(ready, kPatienceMs), SocketResult::Done);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].key, 7);
  EXPECT_TRUE(ready[0].readable);
  EXPECT_FALSE(ready[0].writable) << "room was not asked for";

  char buffer[8];
  ASSERT_EQ(platform::ReceiveSome(caller_, buffer, sizeof buffer).bytes, 3u);
  EXPECT_EQ(watch.Wait(ready, 0), SocketResult::TimedOut);
  EXPECT_TRUE(ready.empty());

  ASSERT_TRUE(watch.Watch(caller_, 7, true, true));
  ASSERT_EQ(watch.Wait(ready, kPatienceMs), SocketResult::Done);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_TRUE(ready[0].writable);
  EXPECT_FALSE(ready[0].readable);
}

// A socket watched for neither (a peer the host reads no more for now) is off
// the watch: its hang-up does not wake every wait.
TEST_F(StreamPair, ASocketWatchedForNeitherIsNotReportedEvenWhenItsPeerHasGone) {
  platform::ReadinessWatch watch;
  ASSERT_TRUE(watch.Watch(caller_, 1, true, false));
  ASSERT_TRUE(watch.Watch(caller_, 1, false, false));
  CloseAnswerer();
  std::vector<platform::ReadyEvent> ready;
  EXPECT_EQ(watch.Wait(ready, 0), SocketResult::TimedOut);
  EXPECT_TRUE(ready.empty());
  ASSERT_TRUE(watch.Watch(caller_, 1, true, false));
  ASSERT_EQ(watch.Wait(ready, kPatienceMs), SocketResult::Done);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_TRUE(ready[0].readable) << "watched again, the close is there to read";
}

// A wake that comes before the wait still ends it, once, and names no socket.
TEST(ReadinessWatch, AWakeEndsTheNextWaitOnce) {
  platform::ReadinessWatch watch;
  std::vector<platform::ReadyEvent> ready;
  watch.Wake();
  watch.Wake();
  EXPECT_EQ(watch.Wait(ready, kPatienceMs), SocketResult::Done);
  EXPECT_TRUE(ready.empty());
  EXPECT_EQ(watch.Wait(ready, 0), SocketResult::TimedOut);
}

TEST(LayerFailures, EachHasADistinctSystemCodeWithAText) {
  std::set<int> codes;
  for (platform::LayerFailure failure :
       {platform::LayerFailure::NetworkDown, platform::LayerFailure::NoDestination,
        platform::LayerFailure::InvalidArgument, platform::LayerFailure::WriteFailed,
        platform::LayerFailure::TimedOut, platform::LayerFailure::TooLarge,
        platform::LayerFailure::BadResponse}) {
    const int code = platform::SystemCodeFor(failure);
    EXPECT_NE(code, 0);
    EXPECT_FALSE(platform::SystemErrorText(code).empty()) << code;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 7u);
}

}  // namespace
