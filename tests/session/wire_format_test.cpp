// The session's bytes on the wire, checked against bytes written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/message_stream.h"
#include "net/session_message.h"
#include "support/session_peers.h"

namespace ravelin::net {
namespace {

// Each int is cut to one char, so 0xFF becomes the byte 255 and values above 255 keep only their
// low byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// The expected bytes show the header layout: type, then three little-endian 16-bit fields (length,
// to, from). For example, to 0x0165 is written 0x65, 0x01. A word payload 0x0203 is also
// little-endian (3, 2), and a message with no payload is just the 7 header bytes.
TEST(SessionWire, HeaderIsSevenLittleEndianBytesThenThePayload) {
  const auto message = MakeMessage(kText, 0x0165, 0xFFFF, "hi");
  ASSERT_TRUE(message);
  EXPECT_EQ(EncodeMessage(*message), Bytes({3, 2, 0, 0x65, 0x01, 0xFF, 0xFF, 'h', 'i'}));
  EXPECT_EQ(EncodeMessage(MakeWordMessage(kCountQuery, 101, 0, 0x0203)), Bytes({'e', 2, 0, 101, 0, 0, 0, 3, 2}));
  EXPECT_EQ(EncodeMessage(*MakeMessage(kHello, 0, 0x1234)), Bytes({'h', 0, 0, 0, 0, 0x34, 0x12}));
}

// 1024 payload bytes is the largest that MakeMessage accepts; one more is refused.
TEST(SessionWire, PayloadsBeyondTheFormatAreRefused) {
  EXPECT_TRUE(MakeMessage(kText, 1, 2, std::string(1024, 'a')));
  EXPECT_FALSE(MakeMessage(kText, 1, 2, std::string(1025, 'a')));
}

// The layout is: slot -1 in four bytes, kIdWaiting in two, hidden at byte 6, byte 7 zero, and the
// name from byte 8. Every other byte up to 148 is zero.
TEST(SessionWire, RegistrationIs148BytesWithHiddenAtSixAndNameAtEight) {
  const auto payload = EncodeRegistration({-1, kIdWaiting, 1, "query"});
  ASSERT_TRUE(payload);
  ASSERT_EQ(payload->size(), 148u);
  std::string expected(148, '\0');
  expected.replace(0, 7, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 1}));
  expected.replace(8, 5, "query");
  EXPECT_EQ(*payload, expected);
  // The test's own hand-built registration carries the same bytes.
  EXPECT_EQ(testing::WireRegistration("query", 1), EncodeMessage(*MakeMessage(kRegister, 0, 0, expected)));

  const auto back = DecodeRegistration(*payload);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->slot, -1);
  EXPECT_EQ(back->id, kIdWaiting);
  EXPECT_EQ(back->hidden, 1);
  EXPECT_EQ(back->name, "query");
}

// A 127-character name still leaves room at byte 135 for its terminating zero; 128 does not.
// Decoding refuses an unterminated name and any size other than 148.
TEST(SessionWire, NamesOfMoreThan127CharactersAreRefusedBothWays) {
  EXPECT_TRUE(EncodeRegistration({-1, kIdWaiting, 0, std::string(127, 'n')}));
  EXPECT_FALSE(EncodeRegistration({-1, kIdWaiting, 0, std::string(128, 'n')}));
  std::string unterminated(148, '\0');
  unterminated.replace(8, 128, std::string(128, 'n'));
  EXPECT_FALSE(DecodeRegistration(unterminated));
  EXPECT_FALSE(DecodeRegistration(std::string(147, '\0')));
  EXPECT_FALSE(DecodeRegistration(std::string(149, '\0')));
}

std::string TwoMessages() {
  return EncodeMessage(*MakeMessage(kText, 101, 102, "first text")) +
         EncodeMessage(MakeWordMessage(kIdByIndex, 0, 103, 7));
}

// The payload holds a zero just past its length, so Text() can read it as a C string.
void ExpectTwoMessages(const std::vector<SessionMessage>& got) {
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, kText);
  EXPECT_EQ(got[0].to, 101);
  EXPECT_EQ(got[0].from, 102);
  EXPECT_EQ(got[0].Text(), "first text");
  EXPECT_EQ(got[0].payload[got[0].length], '\0');
  EXPECT_EQ(got[1].type, kIdByIndex);
  EXPECT_EQ(got[1].Word(), 7);
}

// Cuts run from 0 to the full size, so empty feeds at either end are tried too. MidMessage must be
// false once every byte is in.
TEST(SessionStream, AStreamSplitAtAnyByteStillParses) {
  const std::string bytes = TwoMessages();
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    MessageStream stream;
    std::vector<SessionMessage> got;
    stream.Feed(bytes.data(), cut, got);
    stream.Feed(bytes.data() + cut, bytes.size() - cut, got);
    SCOPED_TRACE(cut);
    ExpectTwoMessages(got);
    EXPECT_FALSE(stream.MidMessage());
  }
  MessageStream byteByByte;
  std::vector<SessionMessage> got;
  for (char c : bytes) byteByByte.Feed(&c, 1, got);
  ExpectTwoMessages(got);
}

// Each bad message comes before the two good ones, and the bytes are fed 333 at a time. A single
// bad message therefore spans many feeds. It must still be skipped as one, counted once, leaving
// the stream aligned on the next header.
TEST(SessionStream, MessagesBeyondTheFormatOrOfUnknownTypesAreSkippedWhole) {
  struct Case {
    const char* what;
    std::string bad;
  } cases[] = {
      {"length over 1024", testing::WireMessage(3, 101, 102, std::string(1025, 'z'))},
      {"length 65535", testing::WireMessage(3, 101, 102, std::string(65535, 'z'))},
      {"unknown type", testing::WireMessage(77, 0, 0, std::string(300, '\x03'))},
      {"type 0", testing::WireMessage(0, 0, 0, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.bad + TwoMessages();
    MessageStream stream;
    std::vector<SessionMessage> got;
    for (std::size_t at = 0; at < bytes.size(); at += 333) {
      stream.Feed(bytes.data() + at, std::min<std::size_t>(333, bytes.size() - at), got);
    }
    ExpectTwoMessages(got);
    EXPECT_EQ(stream.DroppedMessages(), 1u);
  }
}

// This is a fixed linear congruential sequence, so the 200000 bytes are the same on every run.
// Only the top byte of each state is kept.
TEST(SessionStream, GarbageNeverYieldsMoreThanTheFormatAllows) {
  std::string garbage;
  std::uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    x = x * 1664525u + 1013904223u;
    garbage += static_cast<char>(x >> 24);
  }
  MessageStream stream;
  std::vector<SessionMessage> got;
  stream.Feed(garbage.data(), garbage.size(), got);
  for (const SessionMessage& m : got) {
    EXPECT_TRUE(IsKnownType(m.type));
    EXPECT_LE(m.length, kMaxPayloadBytes);
  }
}

}  // namespace
}  // namespace ravelin::net
