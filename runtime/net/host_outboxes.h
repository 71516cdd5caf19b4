// What the host has encoded for each connection and the socket has not taken
// yet. Peers that stop reading must not make the host's memory grow without
// end, so the backlog has two limits: one per connection, and one over all of
// them together, which a crowd of slow readers would otherwise reach long
// before each of them reached its own. A connection over a limit is to be
// closed; over the total, the largest backlogs go first, so the readers that
// keep up keep their connections.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ravelin::net {

constexpr std::size_t kMaxOutboxPerConnection = 8 << 20;
constexpr std::size_t kMaxOutboxTotal = 64 << 20;

class HostOutboxes {
 public:
  explicit HostOutboxes(std::size_t perConnection = kMaxOutboxPerConnection,
                        std::size_t total = kMaxOutboxTotal);

  void Open(int slot);   // a new connection, with nothing queued
  void Close(int slot);  // forgets the connection and everything queued for it

  // Queues bytes for an open connection. Appends to `toClose` each connection
  // that must be closed to stay within the limits; those are forgotten here
  // already. Bytes for a slot not open are dropped.
  void Queue(int slot, std::string_view bytes, std::vector<int>& toClose);

  // Offers the queued bytes, oldest first, to `send`, which answers as
  // link::SendSome: bytes taken, link::kWouldBlock when there is no room now,
  // -1 on failure. Returns the bytes taken; `failed` is set on failure.
  using SendFunction = std::function<long(const char*, std::size_t)>;
  std::size_t Flush(int slot, const SendFunction& send, bool& failed);

  std::size_t Backlog(int slot) const;
  std::size_t TotalQueued() const { return total_; }

 private:
  struct Outbox {
    bool open = false;
    std::deque<std::string> chunks;  // bounded pieces, so sent bytes are freed as they go
    std::size_t sentOfFront = 0;
    std::size_t backlog = 0;
  };
  Outbox* Find(int slot);
  void Forget(Outbox& box);
  int LargestBacklog() const;

  std::size_t perConnection_;
  std::size_t totalLimit_;
  std::size_t total_ = 0;
  std::vector<Outbox> boxes_;  // by slot number
};

}  // namespace ravelin::net
