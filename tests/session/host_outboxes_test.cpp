// The host's outboxes: what waits for slow readers stays within a limit per
// connection and one over all of them, the largest backlogs being closed
// first, and bytes go out oldest first in the pieces a socket takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/host_outboxes.h"
#include "net/session_link.h"

namespace ravelin::net {
namespace {

// A socket that takes at most `room` bytes, then has no room.
struct FakeSocket {
  std::size_t room = 0;
  std::string taken;
  long operator()(const char* bytes, std::size_t count) {
    const std::size_t n = std::min(room, count);
    if (n == 0) return link::kWouldBlock;
    taken.append(bytes, n);
    room -= n;
    return static_cast<long>(n);
  }
};

TEST(HostOutboxes, ManySlowReadersTogetherStayWithinTheTotalLargestClosedFirst) {
  HostOutboxes boxes(1000, 2500);  // per connection, total
  for (int slot = 1; slot <= 5; ++slot) boxes.Open(slot);
  std::vector<int> closed;
  // Slot 1 falls behind fastest, then 2; 3, 4 and 5 lag a little.
  const std::pair<int, std::size_t> queued[] = {{1, 900}, {2, 700}, {3, 300}, {4, 300}, {5, 300}};
  for (auto [slot, bytes] : queued) boxes.Queue(slot, std::string(bytes, 'x'), closed);
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(boxes.TotalQueued(), 2500u);
  boxes.Queue(5, "y", closed);
  EXPECT_EQ(closed, (std::vector<int>{1}));
  EXPECT_EQ(boxes.TotalQueued(), 1601u);
  EXPECT_EQ(boxes.Backlog(1), 0u);
  boxes.Queue(1, "late", closed);  // closed: dropped
  EXPECT_EQ(boxes.Backlog(1), 0u);
  // Over the per-connection limit: that connection alone goes.
  closed.clear();
  boxes.Queue(3, std::string(701, 'z'), closed);
  EXPECT_EQ(closed, (std::vector<int>{3}));
  EXPECT_EQ(boxes.TotalQueued(), 1301u);
  // Whatever is queued, the total never passes its limit.
  for (int round = 0; round < 100; ++round) {
    boxes.Open(10 + round % 20);
    boxes.Queue(10 + round % 20, std::string(97, 'w'), closed);
    ASSERT_LE(boxes.TotalQueued(), 2500u);
  }
}

TEST(HostOutboxes, BytesGoOutOldestFirstInWhateverPiecesTheSocketTakes) {
  HostOutboxes boxes;
  boxes.Open(7);
  std::vector<int> closed;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string message = "message " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 50), '.');
    boxes.Queue(7, message, closed);
    expected += message;
  }
  EXPECT_EQ(boxes.TotalQueued(), expected.size());
  FakeSocket socket;
  bool failed = true;
  for (std::size_t room : {1u, 6u, 65535u, 70000u, 3u, 1000000u}) {
    socket.room = room;
    boxes.Flush(7, std::ref(socket), failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(boxes.Backlog(7) + socket.taken.size(), expected.size());
  }
  EXPECT_EQ(socket.taken, expected);
  EXPECT_EQ(boxes.TotalQueued(), 0u);
  boxes.Queue(7, "again", closed);
  EXPECT_EQ(boxes.Flush(7, [](const char*, std::size_t) { return -1L; }, failed), 0u);
  EXPECT_TRUE(failed);
  boxes.Close(7);
  EXPECT_EQ(boxes.TotalQueued(), 0u);
  EXPECT_TRUE(closed.empty());
}

}  // namespace
}  // namespace ravelin::net
