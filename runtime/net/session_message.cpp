/*
 * Turns session messages into bytes and back. The seven-byte header goes out as the type, then
 * three little-endian words for length, to and from, followed by the payload. Registration
 * payloads have their own fixed 148-byte layout, which EncodeRegistration writes and
 * DecodeRegistration checks for exact size and a terminated name.
 */
#include "net/session_message.h"

#include <cstring>

namespace ravelin::net {

namespace {
// Low byte first: 0x1234 goes out as 0x34 then 0x12, and GetWord puts them back in the same order.
void PutWord(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}
std::uint16_t GetWord(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
}  // namespace

// Only these eight types count as known; any other byte, zero included, gives false.
bool IsKnownType(std::uint8_t type) {
  switch (type) {
    case kRegister: case kIdAssigned: case kText: case kUnregister:
    case kCountQuery: case kIdByIndex: case kNameQuery: case kHello:
      return true;
    default:
      return false;
  }
}

std::uint16_t SessionMessage::Word() const {
  // A payload of fewer than two bytes reads as 0. Otherwise only its first two bytes count.
  if (length < 2) return 0;
  return GetWord(reinterpret_cast<const unsigned char*>(payload.data()));
}

std::optional<SessionMessage> MakeMessage(std::uint8_t type, std::uint16_t to, std::uint16_t from,
                                          std::string_view payload) {
  // Payloads over 1024 bytes are refused, so `length` always fits its 16 bits.
  if (payload.size() > kMaxPayloadBytes) return std::nullopt;
  SessionMessage message;
  message.type = type;
  message.length = static_cast<std::uint16_t>(payload.size());
  message.to = to;
  message.from = from;
  message.payload.assign(payload.begin(), payload.end());
  return message;
}

SessionMessage MakeWordMessage(std::uint8_t type, std::uint16_t to, std::uint16_t from, std::uint16_t value) {
  const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  // A two-byte payload is always within kMaxPayloadBytes, so MakeMessage always returns a value
  // here.
  return *MakeMessage(type, to, from, std::string_view(bytes, 2));
}

std::string EncodeMessage(const SessionMessage& message) {
  std::string out;
  // Offsets: type at 0, length at 1–2, to at 3–4, from at 5–6 and the payload from 7, so a 5-byte
  // text encodes to 12 bytes.
  out.reserve(kHeaderBytes + message.length);
  out.push_back(static_cast<char>(message.type));
  PutWord(out, message.length);
  PutWord(out, message.to);
  PutWord(out, message.from);
  out.append(message.payload);
  return out;
}

// The caller must supply at least kHeaderBytes readable bytes, since nothing here checks.
Header DecodeHeader(const unsigned char* bytes) {
  return {bytes[0], GetWord(bytes + 1), GetWord(bytes + 3), GetWord(bytes + 5)};
}

std::optional<std::string> EncodeRegistration(const Registration& record) {
  if (record.name.size() > kMaxNameChars || record.name.find('\0') != std::string::npos) return std::nullopt;
  // Starts all zeros: byte 7, the padding after the name (bytes 8–135) and the last 12 bytes
  // (136–147) stay zero. Because the name holds at most 127 characters, a terminator always
  // follows it.
  std::string out(kRegistrationBytes, '\0');
  const auto slot = static_cast<std::uint32_t>(record.slot);
  // Written low byte first, so slot -1 becomes four 0xFF bytes.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((slot >> (8 * i)) & 0xFF);
  out[4] = static_cast<char>(record.id & 0xFF);
  out[5] = static_cast<char>(record.id >> 8);
  out[6] = static_cast<char>(record.hidden);
  std::memcpy(out.data() + 8, record.name.data(), record.name.size());
  return out;
}

std::optional<Registration> DecodeRegistration(std::string_view payload) {
  if (payload.size() != kRegistrationBytes) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(payload.data());
  const std::string_view nameField = payload.substr(8, kNameBytes);
  const std::size_t end = nameField.find('\0');
  if (end == std::string_view::npos) return std::nullopt;  // a name of 128 characters or more
  Registration record;
  record.slot = static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                          (static_cast<std::uint32_t>(bytes[3]) << 24));
  record.id = GetWord(bytes + 4);
  record.hidden = bytes[6];
  // The name is only the bytes before the first zero in the 128-byte field.
  record.name.assign(nameField.substr(0, end));
  return record;
}

}  // namespace ravelin::net
