// Session messages as they travel between machines: a 7-byte little-endian
// header (type, payload length, to, from) followed by the payload. Builds on
// other machines read the same bytes, so every field is written byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ravelin::net {

constexpr std::size_t kHeaderBytes = 7;
constexpr std::size_t kMaxPayloadBytes = 1024;
constexpr std::size_t kRegistrationBytes = 148;  // a player record without its list links
constexpr std::size_t kNameBytes = 128;          // zero-terminated, so 127 characters at most
constexpr std::size_t kMaxNameChars = kNameBytes - 1;

constexpr std::uint16_t kToHost = 0;
constexpr std::uint16_t kToEveryone = 0xFFFF;
constexpr std::uint16_t kFirstPlayerId = 101;
constexpr std::uint16_t kLastRealId = 0xFEFF;
constexpr std::uint16_t kIdNew = 0xFF00;
constexpr std::uint16_t kIdWaiting = 0xFFFE;       // waiting to be registered
constexpr std::uint16_t kIdRegistering = 0xFFFC;   // registration sent, no answer yet

inline bool IsRealId(std::uint32_t id) { return id >= 1 && id <= kLastRealId; }

enum MessageType : std::uint8_t {
  kRegister = 1,
  kIdAssigned = 2,
  kText = 3,
  kUnregister = 4,
  kCountQuery = 101,   // 'e'
  kIdByIndex = 102,    // 'f'
  kNameQuery = 103,    // 'g'
  kHello = 104,        // 'h'
};
bool IsKnownType(std::uint8_t type);

struct SessionMessage {
  std::uint8_t type = 0;
  std::uint16_t length = 0;  // payload bytes, at most kMaxPayloadBytes
  std::uint16_t to = 0;
  std::uint16_t from = 0;
  // Exactly `length` bytes; a zero byte follows them, so a text payload reads
  // as a zero-terminated string. Only as big as the payload: the host copies
  // a broadcast once per receiver.
  std::string payload;

  std::string_view Text() const { return payload; }
  std::uint16_t Word() const;  // the 16-bit little-endian payload value; 0 when shorter
};

// A message, or nothing when the payload does not fit the format.
std::optional<SessionMessage> MakeMessage(std::uint8_t type, std::uint16_t to, std::uint16_t from,
                                          std::string_view payload = {});
SessionMessage MakeWordMessage(std::uint8_t type, std::uint16_t to, std::uint16_t from, std::uint16_t value);

std::string EncodeMessage(const SessionMessage& message);  // exactly 7 + length bytes

struct Header {
  std::uint8_t type;
  std::uint16_t length;
  std::uint16_t to;
  std::uint16_t from;
};
Header DecodeHeader(const unsigned char* bytes);  // reads kHeaderBytes

// The registration payload: slot (32-bit), id, hidden, a zero byte, the
// 128-byte name and 12 bytes where the record's inbox list sits (sent as zeros).
struct Registration {
  std::int32_t slot = -1;
  std::uint16_t id = 0;
  std::uint8_t hidden = 0;
  std::string name;  // at most 127 characters
};
std::optional<std::string> EncodeRegistration(const Registration& record);  // none when the name is too long
// None when the payload is not 148 bytes or its name has no terminator.
std::optional<Registration> DecodeRegistration(std::string_view payload);

}  // namespace ravelin::net
