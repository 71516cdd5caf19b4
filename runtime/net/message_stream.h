// Cuts a byte stream into session messages. Bytes arrive in whatever pieces
// the network delivers, so a header or payload split anywhere is gathered
// until it is whole. Messages beyond the format (a length over 1,024 bytes)
// and of unknown types are skipped whole, so the stream stays in step and a
// broken peer costs only its own messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/session_message.h"

namespace ravelin::net {

class MessageStream {
 public:
  // Consumes every byte; appends each complete message of a known type to `out`.
  void Feed(const char* bytes, std::size_t count, std::vector<SessionMessage>& out);

  std::uint64_t DroppedMessages() const { return dropped_; }
  bool MidMessage() const { return headerFill_ > 0 || inPayload_ || skipRemaining_ > 0; }

 private:
  unsigned char header_[kHeaderBytes] = {};
  std::size_t headerFill_ = 0;
  bool inPayload_ = false;
  std::size_t payloadFill_ = 0;
  std::size_t skipRemaining_ = 0;  // payload bytes of a dropped message still to pass over
  SessionMessage current_;
  std::uint64_t dropped_ = 0;
};

}  // namespace ravelin::net
