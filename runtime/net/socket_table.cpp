#include "net/socket_table.h"

#include <array>
#include <atomic>
#include <mutex>

namespace ravelin::net {

namespace {
// A claimed slot holds this until its socket is set up: not free, not usable.
constexpr platform::SocketHandle kClaimed = -2;

struct SocketTable {
  std::mutex lock;
  std::array<SlotView, kSlotCount> slots{};  // handle kNoSocket = free
  int users = 0;
};

SocketTable& Table() {
  static SocketTable& table = *new SocketTable;  // never destroyed: the stop closes its sockets
  return table;
}

std::atomic<int> lastError{0};
thread_local bool recordsErrors = true;  // false on background threads, whose failures are not the program's

// An open slot's contents, and with `free` the slot freed; false for a number
// outside the table, a free slot or one still being opened.
bool CopySlot(int slot, SlotView& view, bool free) {
  if (slot < 0 || slot >= kSlotCount) return false;
  SocketTable& table = Table();
  std::lock_guard guard(table.lock);
  if (table.slots[slot].handle < 0) return false;
  view = table.slots[slot];
  if (free) table.slots[slot] = SlotView{};
  return true;
}

// Empties the table under the caller's lock; the sockets are closed after it.
std::array<SlotView, kSlotCount> EmptyTable(SocketTable& table) {
  std::array<SlotView, kSlotCount> taken = table.slots;
  table.slots.fill(SlotView{});
  return taken;
}

void CloseAll(const std::array<SlotView, kSlotCount>& taken) {
  for (const SlotView& view : taken) {
    if (view.handle >= 0) CloseSlotSocket(view);
  }
}
}  // namespace

bool CloseSlotSocket(const SlotView& view) {
  // Streams end at once and without lingering: the peer sees a reset rather
  // than the process waiting on unsent bytes. Datagram sockets just close.
  if (!view.datagram) {
    platform::SetLingerOff(view.handle);
    platform::ShutdownBoth(view.handle);
  }
  return platform::CloseSocket(view.handle);
}

bool StartLayer() {
  SocketTable& table = Table();
  std::lock_guard guard(table.lock);
  ++table.users;
  return true;
}

void StopLayer() {
  SocketTable& table = Table();
  std::array<SlotView, kSlotCount> taken;
  {
    std::lock_guard guard(table.lock);
    if (--table.users > 0) return;
    table.users = 0;
    taken = EmptyTable(table);
  }
  CloseAll(taken);
}

void CloseEverySlot() {
  SocketTable& table = Table();
  std::array<SlotView, kSlotCount> taken;
  {
    std::lock_guard guard(table.lock);
    table.users = 0;
    taken = EmptyTable(table);
  }
  CloseAll(taken);
}

int LayerUsers() {
  SocketTable& table = Table();
  std::lock_guard guard(table.lock);
  return table.users;
}

int LastError() { return lastError.load(std::memory_order_relaxed); }
void SetLastError(int code) {
  if (recordsErrors) lastError.store(code, std::memory_order_relaxed);
}
void KeepLastErrorForProgram() { recordsErrors = false; }

bool LookUpSlot(int slot, SlotView& view) { return CopySlot(slot, view, false); }

int ClaimSlot() {
  SocketTable& table = Table();
  std::lock_guard guard(table.lock);
  // Without a NET_INIT nothing would ever close the socket: the layer must be up.
  if (table.users <= 0) {
    SetLastError(platform::SystemCodeFor(platform::LayerFailure::NetworkDown));
    return -1;
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (table.slots[slot].handle == platform::kNoSocket) {
      table.slots[slot] = SlotView{};
      table.slots[slot].handle = kClaimed;
      return slot;
    }
  }
  SetLastError(kNoFreeSlotError);
  return -1;
}

bool FillSlot(int slot, const SlotView& view) {
  SocketTable& table = Table();
  std::lock_guard guard(table.lock);
  if (table.slots[slot].handle != kClaimed) return false;
  table.slots[slot] = view;
  return true;
}

void ReleaseClaim(int slot) {
  SocketTable& table = Table();
  std::lock_guard guard(table.lock);
  if (table.slots[slot].handle == kClaimed) table.slots[slot] = SlotView{};
}

bool TakeSlot(int slot, SlotView& view) { return CopySlot(slot, view, true); }

}  // namespace ravelin::net
