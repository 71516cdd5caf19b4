/*
 * Gathers pieces through three states kept between calls to Feed: skipping a dropped payload,
 * filling the fixed header, then filling the payload.
 */
#include "net/message_stream.h"

#include <algorithm>
#include <cstring>

namespace ravelin::net {

void MessageStream::Feed(const char* bytes, std::size_t count, std::vector<SessionMessage>& out) {
  std::size_t at = 0;
  while (at < count) {
    if (skipRemaining_ > 0) {
      const std::size_t take = std::min(skipRemaining_, count - at);
      skipRemaining_ -= take;
      at += take;
      continue;
    }
    if (!inPayload_) {
      const std::size_t take = std::min(kHeaderBytes - headerFill_, count - at);
      std::memcpy(header_ + headerFill_, bytes + at, take);
      headerFill_ += take;
      at += take;
      // A header cut off by the end of the piece waits in header_ for the next call.
      if (headerFill_ < kHeaderBytes) break;
      headerFill_ = 0;
      const Header header = DecodeHeader(header_);
      if (header.length > kMaxPayloadBytes || !IsKnownType(header.type)) {
        ++dropped_;
        // Skipping the declared length keeps the next header in step; a length of 0 skips nothing.
        skipRemaining_ = header.length;
        continue;
      }
      current_.type = header.type;
      current_.length = header.length;
      current_.to = header.to;
      current_.from = header.from;
      current_.payload.resize(header.length);
      payloadFill_ = 0;
      inPayload_ = true;
    }
    const std::size_t take = std::min<std::size_t>(current_.length - payloadFill_, count - at);
    current_.payload.replace(payloadFill_, take, bytes + at, take);
    payloadFill_ += take;
    at += take;
    // A zero-length payload is emitted at once, with a take of 0.
    if (payloadFill_ == current_.length) {
      out.push_back(current_);
      inPayload_ = false;
    }
  }
}

}  // namespace ravelin::net
