#include "net/host_outboxes.h"

#include <algorithm>

#include "net/session_link.h"
#include "net/socket_table.h"

namespace ravelin::net {

namespace {
// Sent bytes are given back a chunk at a time; a chunk never holds more than
// this beyond the message that started it.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kFirstChunkBytes = 1024;
constexpr std::size_t kKeptChunkBytes = 4096;  // an emptied chunk up to this size stays for reuse
}  // namespace

HostOutboxes::HostOutboxes(std::size_t perConnection, std::size_t total)
    : perConnection_(perConnection), totalLimit_(total), boxes_(kSlotCount) {}

HostOutboxes::Outbox* HostOutboxes::Find(int slot) {
  if (slot < 0 || slot >= static_cast<int>(boxes_.size())) return nullptr;
  Outbox& box = boxes_[static_cast<std::size_t>(slot)];
  return box.open ? &box : nullptr;
}

void HostOutboxes::Open(int slot) {
  if (slot < 0 || slot >= static_cast<int>(boxes_.size())) return;
  Outbox& box = boxes_[static_cast<std::size_t>(slot)];
  Forget(box);
  box.open = true;
}

void HostOutboxes::Close(int slot) {
  if (Outbox* box = Find(slot)) Forget(*box);
}

void HostOutboxes::Forget(Outbox& box) {
  total_ -= box.backlog;
  box = Outbox{};
}

int HostOutboxes::LargestBacklog() const {
  int largest = -1;
  for (std::size_t slot = 0; slot < boxes_.size(); ++slot) {
    const Outbox& box = boxes_[slot];
    if (box.open && box.backlog > 0 &&
        (largest < 0 || box.backlog > boxes_[static_cast<std::size_t>(largest)].backlog)) {
      largest = static_cast<int>(slot);
    }
  }
  return largest;
}

void HostOutboxes::Queue(int slot, std::string_view bytes, std::vector<int>& toClose) {
  Outbox* box = Find(slot);
  if (box == nullptr || bytes.empty()) return;
  if (box->chunks.empty() || box->chunks.back().size() >= kChunkBytes) box->chunks.emplace_back();
  std::string& chunk = box->chunks.back();
  const std::size_t needed = chunk.size() + bytes.size();
  if (needed > chunk.capacity()) {
    // A pass usually leaves a connection a few texts, so a chunk starts small
    // and doubles up to the chunk size; a whole chunk up front for each of a
    // hundred connections each pass would keep the allocator mapping memory.
    chunk.reserve(std::max(needed, std::min(kChunkBytes, std::max(kFirstChunkBytes, 2 * chunk.capacity()))));
  }
  chunk.append(bytes);
  box->backlog += bytes.size();
  total_ += bytes.size();
  if (box->backlog > perConnection_) {
    Forget(*box);
    toClose.push_back(slot);
  }
  while (total_ > totalLimit_) {
    const int largest = LargestBacklog();
    if (largest < 0) break;
    Forget(boxes_[static_cast<std::size_t>(largest)]);
    toClose.push_back(largest);
  }
}

std::size_t HostOutboxes::Flush(int slot, const SendFunction& send, bool& failed) {
  failed = false;
  Outbox* box = Find(slot);
  if (box == nullptr) return 0;
  std::size_t moved = 0;
  while (box->backlog > 0) {
    const std::string& front = box->chunks.front();
    const long n = send(front.data() + box->sentOfFront, front.size() - box->sentOfFront);
    if (n < 0) {
      failed = n != link::kWouldBlock;
      break;
    }
    const auto taken = static_cast<std::size_t>(n);
    moved += taken;
    box->sentOfFront += taken;
    box->backlog -= taken;
    total_ -= taken;
    if (box->sentOfFront == front.size()) {
      box->sentOfFront = 0;
      if (box->chunks.size() == 1 && front.capacity() <= kKeptChunkBytes) {
        box->chunks.front().clear();  // kept for the next pass's few texts: no allocation each pass
      } else {
        box->chunks.pop_front();
      }
    } else if (taken == 0) {
      break;
    }
  }
  return moved;
}

std::size_t HostOutboxes::Backlog(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(boxes_.size())) return 0;
  return boxes_[static_cast<std::size_t>(slot)].backlog;
}

}  // namespace ravelin::net
