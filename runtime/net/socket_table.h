// The process-wide table of 1,024 socket slots, the layer's start/stop count
// and its last error. Programs know sockets by slot number; every slot number
// that comes from outside is checked here before a handle is used.
//
// The table is shared by the program's thread and the session layer's thread,
// so each look-up, claim and release happens under one lock. The lock is never
// held across a socket call: a slot's handle is read out, then used.
#pragma once

#include <cstdint>

#include "net/net_address.h"
#include "platform/sockets.h"

namespace ravelin::net {

inline constexpr int kSlotCount = 1024;
inline constexpr int kNoFreeSlotError = 8;  // the last error when every slot is taken

// One slot's contents, copied out of the table.
struct SlotView {
  platform::SocketHandle handle = platform::kNoSocket;
  NetAddress address;     // datagram: the local address it was bound to; stream: for information
  bool datagram = false;  // UDP slot
};

// NET_INIT: starts the layer or counts one more user. Always succeeds on this system.
bool StartLayer();
// NET_SHUTDOWN: counts one user less; the last one closes every socket and frees every slot.
void StopLayer();
// Program end: closes every socket and frees every slot whatever the count.
void CloseEverySlot();
int LayerUsers();  // outstanding NET_INIT calls

int LastError();  // the code NET_ERROR_TEXT reports
// Records the system's code for a failure (or 8 for a full table), as the program will read it.
void SetLastError(int code);
// Called once by a background thread (the session thread): its socket calls'
// results are its own to handle and never replace the error the program last
// saw through NET_ERROR_TEXT.
void KeepLastErrorForProgram();

// The open slot's contents; false for numbers outside 0 … 1023 and for free
// or half-opened slots (the last error is left alone).
bool LookUpSlot(int slot, SlotView& view);
// Claims the first free slot from 0 upwards for a socket being opened; -1
// with error 8 when the table is full, or with the system's "network is down"
// code while the layer is down.
int ClaimSlot();
// The claimed slot becomes open; false when a final NET_SHUTDOWN emptied the
// table meanwhile (the caller then closes the socket itself).
bool FillSlot(int slot, const SlotView& view);
void ReleaseClaim(int slot);  // the claimed slot is free again
// Frees an open slot and hands back what it held; false as LookUpSlot.
bool TakeSlot(int slot, SlotView& view);
// Closes a slot's socket (a stream with linger off, shut down both ways); false when close failed.
bool CloseSlotSocket(const SlotView& view);

}  // namespace ravelin::net
