// The host's bookkeeping without sockets: connections are just numbers here.
#include <gtest/gtest.h>

#include <vector>

#include "net/client_dispatch.h"
#include "net/host_registry.h"

namespace ravelin::net {
namespace {

// Drives the host's message handling directly with connection numbers as slots; each test gets a
// fresh SessionState, so ids start over in every test.
class HostRegistryTest : public ::testing::Test {
 protected:
  // Registers a player through connection `slot` and returns the id it was given.
  std::uint16_t Register(int slot, const std::string& name, std::uint8_t hidden = 0) {
    std::vector<Outgoing> out;
    // Sends a registration from slot with from and to both 0; the expected answer is a single
    // kIdAssigned from 0 back to the same slot, and its to field carries the new id.
    Handle(*MakeMessage(kRegister, 0, 0, *EncodeRegistration({-1, kIdWaiting, hidden, name})), slot, out);
    // No reply at all, as when the host is not accepting, yields 0, which the refused-registration
    // test relies on.
    if (out.size() != 1) return 0;
    EXPECT_EQ(out[0].slot, slot);
    EXPECT_EQ(out[0].message.type, kIdAssigned);
    EXPECT_EQ(out[0].message.from, 0);
    return out[0].message.to;
  }
  void Handle(const SessionMessage& message, int slot, std::vector<Outgoing>& out) {
    // HostHandleMessage runs with session_.lock held, the same lock the departures test takes
    // around HostDropConnection.
    RtMutexHold hold(session_.lock);
    HostHandleMessage(session_, message, slot, out);
  }
  std::vector<Outgoing> Ask(std::uint8_t type, std::uint16_t from, int slot, std::string_view payload = {}) {
    std::vector<Outgoing> out;
    Handle(*MakeMessage(type, 0, from, payload), slot, out);
    return out;
  }
  // Two bytes, low byte first: 500 (0x01F4) becomes 0xF4 then 0x01, the payload form that the
  // index and name queries read.
  static std::string Word(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

  SessionState session_;
};

// Ids follow registration order across connections, and a hidden player uses one up like any
// other.
TEST_F(HostRegistryTest, IdsCountFrom101InRegistrationOrder) {
  EXPECT_EQ(Register(5, "query", 1), 101);
  EXPECT_EQ(Register(5, "ann"), 102);
  EXPECT_EQ(Register(6, "bob"), 103);
}

// query and ann share slot 5, so the broadcast from ann skips ann as the sender and query as
// hidden; only bob and cid get a copy, in registration order, each addressed to its own receiver.
TEST_F(HostRegistryTest, BroadcastReachesEveryVisiblePlayerButTheSenderEachAddressedToItsReceiver) {
  const auto query = Register(5, "query", 1);
  const auto ann = Register(5, "ann");
  const auto bob = Register(6, "bob");
  const auto cid = Register(7, "cid");
  std::vector<Outgoing> out;
  Handle(*MakeMessage(kText, kToEveryone, ann, "hello all"), 5, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].slot, 6);
  EXPECT_EQ(out[0].message.to, bob);
  EXPECT_EQ(out[1].slot, 7);
  EXPECT_EQ(out[1].message.to, cid);
  for (const Outgoing& o : out) {
    EXPECT_EQ(o.message.from, ann);
    EXPECT_EQ(o.message.Text(), "hello all");
    EXPECT_NE(o.message.to, query);
  }
  out.clear();
  Handle(*MakeMessage(kText, cid, bob, "just you"), 6, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].slot, 7);
  EXPECT_EQ(out[0].message.to, cid);
  out.clear();
  Handle(*MakeMessage(kText, 999, bob, "nobody"), 6, out);
  EXPECT_TRUE(out.empty());
}

// One hidden query player is registered per slot, so the visible count is 2 and the index list
// holds only ann and bob.
TEST_F(HostRegistryTest, QueriesCountAndListOnlyVisiblePlayersAndNameUnknownIdsNoData) {
  const auto query = Register(5, "query", 1);
  const auto ann = Register(5, "ann");
  Register(6, "query", 1);
  const auto bob = Register(6, "bob");

  auto out = Ask(kCountQuery, query, 5);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message.type, kCountQuery);
  EXPECT_EQ(out[0].message.to, query);
  EXPECT_EQ(out[0].message.Word(), 2);

  // Indexes past the last visible player answer id 0, whether just past (2) or far past (500).
  const std::pair<int, std::uint16_t> byIndex[] = {{0, ann}, {1, bob}, {2, 0}, {500, 0}};
  for (auto [index, id] : byIndex) {
    out = Ask(kIdByIndex, query, 5, Word(static_cast<std::uint16_t>(index)));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message.Word(), id) << index;
  }
  // An id with no player answers the text NO_DATA rather than no reply.
  const std::pair<std::uint16_t, const char*> names[] = {{ann, "ann"}, {bob, "bob"}, {4000, "NO_DATA"}};
  for (auto [id, name] : names) {
    out = Ask(kNameQuery, query, 5, Word(id));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message.Text(), name);
  }
  out = Ask(kHello, query, 5);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message.Word(), 1);
}

// Dropping slot 5 records a leave for each of its three players in the order q, a, b and removes
// them, while slot 6's player stays registered.
TEST_F(HostRegistryTest, DeparturesAreRecordedPerPlayerAndClosingLeavesOthersAlone) {
  const auto q = Register(5, "query", 1);
  const auto a = Register(5, "a");
  const auto b = Register(5, "b");
  const auto other = Register(6, "other");
  {
    RtMutexHold hold(session_.lock);
    HostDropConnection(session_, 5);
  }
  EXPECT_EQ(session_.leaveEvents, (std::vector<std::uint16_t>{q, a, b}));
  EXPECT_EQ(session_.registry.size(), 1u);
  EXPECT_EQ(session_.registry.front().id, other);
  // Unregistering through its own slot removes the last player and appends its id to the same
  // leave list.
  Ask(kUnregister, other, 6);
  EXPECT_TRUE(session_.registry.empty());
  EXPECT_EQ(session_.leaveEvents.back(), other);
}

// ann was registered through slot 5, so slot 6 claiming to be ann is refused for text, unregister
// and queries alike: there is no output, and both players remain.
TEST_F(HostRegistryTest, APeerCannotSpeakAskOrUnregisterForAPlayerOfAnotherConnection) {
  const auto ann = Register(5, "ann");
  const auto bob = Register(6, "bob");
  std::vector<Outgoing> out;
  Handle(*MakeMessage(kText, bob, ann, "forged"), 6, out);
  EXPECT_TRUE(Ask(kUnregister, ann, 6).empty());
  EXPECT_TRUE(Ask(kCountQuery, ann, 6).empty());
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(session_.registry.size(), 2u);
}

// Neither a closed session nor a malformed payload uses up an id: once registration is open again,
// the first valid registration still gets 101.
TEST_F(HostRegistryTest, RegistrationsAreIgnoredWhileNotAcceptingOrWhenMalformed) {
  session_.accepting = false;
  EXPECT_EQ(Register(5, "late"), 0);
  session_.accepting = true;
  std::vector<Outgoing> out;
  // A 148-byte payload with 128 name bytes from offset 8, then a 5-byte payload, are both ignored
  // without a reply.
  std::string longName(148, '\0');
  longName.replace(8, 128, std::string(128, 'n'));
  Handle(*MakeMessage(kRegister, 0, 0, longName), 5, out);
  Handle(*MakeMessage(kRegister, 0, 0, "short"), 5, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(session_.registry.empty());
  EXPECT_EQ(Register(5, "first"), 101);
}

// On the client side, a record marked kIdRegistering takes the id from kIdAssigned, texts go to
// the inbox of the local player they name, and word replies count only when sent from id 0.
TEST(ClientDispatch, TextsGoToTheNamedLocalPlayerIdsToTheWaitingRegistrationAnswersToReplies) {
  SessionState session;
  RtMutexHold hold(session.lock);
  PlayerRecord waiting;
  waiting.id = kIdRegistering;
  session.localPlayers.push_back(waiting);
  ClientHandleMessage(session, *MakeMessage(kIdAssigned, 104, 0));
  EXPECT_EQ(session.localPlayers.front().id, 104);
  ClientHandleMessage(session, *MakeMessage(kText, 104, 101, "one"));
  ClientHandleMessage(session, *MakeMessage(kText, 104, 102, "two"));
  // Addressed to 777, which no local player holds, so it lands in no inbox.
  ClientHandleMessage(session, *MakeMessage(kText, 777, 102, "lost"));
  ClientHandleMessage(session, MakeWordMessage(kCountQuery, 104, 0, 3));
  ClientHandleMessage(session, MakeWordMessage(kCountQuery, 104, 101, 3));  // not from the host
  const auto& inbox = session.localPlayers.front().inbox;
  ASSERT_EQ(inbox.size(), 2u);
  EXPECT_EQ(inbox[0].text, "one");
  EXPECT_EQ(inbox[0].from, 101);
  EXPECT_EQ(inbox[1].text, "two");
  ASSERT_EQ(session.replies.size(), 1u);
  EXPECT_EQ(session.replies.front().Word(), 3);
}

}  // namespace
}  // namespace ravelin::net
