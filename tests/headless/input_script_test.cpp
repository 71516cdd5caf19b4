// Input scripts: the text format read back, damaged files refused with the
// line at fault, and a replay handing out events and polled state at their frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_script.h"

namespace ravelin {
namespace {

using platform::EventKind;

std::string Script(const std::string& body) { return "ravelin-replay 1\n" + body; }

TEST(InputScript, ReadsEveryEntryAndWritesItBackTheSame) {
  // Each string is already in the form FormatScriptEntry writes, so parsing and formatting must
  // give back the same text; the list covers every entry kind, both ends of the joystick axis
  // range and an all-ones 32-bit button mask.
  const std::vector<std::string> lines = {
      "0 focus-gained",           "3 key-down 30",           "3 key-down 30 repeat",
      "4 text 68c3a9",            "4 key-up 30",             "5 motion 10 20 -3 4",
      "5 button-down 1 10 20",    "6 button-up 3 11 21",     "6 wheel -2",
      "7 focus-lost",             "7 mouse 5 6 5",           "7 keys 1 30 57",
      "7 keys",                   "8 focus 1",               "8 joystick 1 -32768 32767 0 1 2 3 9000 5",
      "9 joystick 0 0 0 0 0 0 0 4294967295 0", "9 pass 2", "9 close", "12 end"};
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // The comment line and the blank line ahead of the entries must yield no entries, which the size
  // check below relies on.
  ParsedScript parsed = ParseInputScript(Script("# a comment\n\n" + text));
  ASSERT_TRUE(parsed.ok) << parsed.error;
  ASSERT_EQ(parsed.entries.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(FormatScriptEntry(parsed.entries[i]), lines[i]);
  // Text entries are written as hex byte pairs; the parsed event holds the decoded bytes, here the
  // letter h followed by the two bytes of a UTF-8 character.
  EXPECT_STREQ(parsed.entries[3].event.text, "h\xC3\xA9");
}

TEST(InputScript, DamagedFilesAreRefusedNamingTheLine) {
  struct Case {
    std::string text;
    std::string error;  // the start of the message
  };
  // Sixteen bytes of entry plus 5000 spaces make 5016 bytes, well past the 4096-byte line limit.
  const std::string longLine = "1 motion 1 2 3 4" + std::string(5000, ' ');
  const std::vector<Case> cases = {
      {"", "line 1: expected \"ravelin-replay 1\""},
      {"ravelin-replay 2\n", "line 1: expected"},
      {Script("1 jump 3\n"), "line 2: unknown entry 'jump'"},
      {Script("1 key-down\n"), "line 2: 'key-down' takes 1 to 2 numbers"},
      {Script("1 key-down 0\n"), "line 2: bad key '0'"},
      {Script("1 key-down 256\n"), "line 2: bad key '256'"},
      {Script("1 key-down 30 again\n"), "line 2: expected 'repeat'"},
      {Script("1 key-up 3x\n"), "line 2: bad key '3x'"},
      {Script("1 motion 1 2 3\n"), "line 2: 'motion' takes 4 numbers"},
      {Script("1 motion 1 2 99999999999999999999999 4\n"), "line 2: bad dx"},
      {Script("1 motion 1 2 3 +4\n"), "line 2: bad dy"},
      {Script("1 wheel 2000000\n"), "line 2: bad steps"},
      {Script("-1 close\n"), "line 2: bad frame number '-1'"},
      {Script("x close\n"), "line 2: bad frame number 'x'"},
      {Script("99999999999999999999 close\n"), "line 2: bad frame number"},
      {Script("5 close\n\n4 close\n"), "line 4: frame 4 comes after frame 5"},
      {Script("1 text 6\n"), "line 2: text takes 1 to 31 bytes"},
      {Script("1 text 6g\n"), "line 2: text holds something"},
      {Script("1 text 00\n"), "line 2: text holds something"},
      {Script("1 text " + std::string(64, 'a') + "\n"), "line 2: text takes"},
      {Script("1 close now\n"), "line 2: 'close' takes 0 numbers"},
      {Script("1 mouse 1 2 8\n"), "line 2: bad buttons '8'"},
      {Script("1 focus 2\n"), "line 2: bad focus '2'"},
      {Script("1 joystick 10 0 0 0 0 0 0 0 0\n"), "line 2: bad joystick '10'"},
      {Script("1 joystick 0 0 0 0 0 0 40000 0 0\n"), "line 2: bad axis '40000'"},
      {Script("1 joystick 0 0 0 0 0 0 0 36000 0\n"), "line 2: bad pov '36000'"},
      {Script("1 joystick 0 0 0 0 0 0 0 0 4294967296\n"), "line 2: bad buttons"},
      {Script("1\n"), "line 2: expected a frame number and an entry"},
      {Script("1 close\n" + longLine + "\n"), "line 3: longer than 4096 bytes"},
      {Script(std::string("1 close\n2 cl\0se\n", 16)), "line 3: a byte that is not printable"},
      {Script(std::string("1 motion \xff\xfe 2 3 4\n")), "line 2: a byte that is not printable"},
      {Script("1 button-down 0 1 2\n"), "line 2: bad button '0'"},
      {Script("1 pass 0\n"), "line 2: bad pass count '0'"},
      {[] {
         std::string many = Script("");
         for (std::size_t i = 0; i <= kInputScriptEntryLimit; ++i) many += "0 close\n";
         return many;
       }(),
       "line 1000002: more than 1000000 entries"},
  };
  for (const Case& c : cases) {
    ParsedScript parsed = ParseInputScript(c.text);
    // Only the first 80 bytes of the script are printed, since the entry-limit case is megabytes
    // long.
    EXPECT_FALSE(parsed.ok) << c.text.substr(0, 80);
    // Only the start of each message is compared, so the parser may add detail after it.
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << "got: " << parsed.error;
    // A refused file yields no entries at all, not even those read before the bad line.
    EXPECT_TRUE(parsed.entries.empty());
  }
}

TEST(InputScript, ToleratesCarriageReturnsAndNoLastLineEnd) {
  // Each line ends in CR LF and the last has no line end at all; both must still give the key-down
  // and the end entries.
  ParsedScript parsed = ParseInputScript("ravelin-replay 1\r\n2 key-down 30\r\n3 end");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  ASSERT_EQ(parsed.entries.size(), 2u);
  EXPECT_EQ(parsed.entries[1].kind, ScriptEntryKind::End);
}

TEST(InputScript, ReplayHandsOutEntriesOnceTheirFrameHasCome) {
  ParsedScript parsed = ParseInputScript(Script(
      "1 focus-gained\n1 key-down 30\n1 motion 50 60 5 6\n1 mouse 70 80 1\n"
      "3 motion 52 61 2 1\n3 keys 57\n5 end\n"));
  ASSERT_TRUE(parsed.ok) << parsed.error;
  std::int64_t frame = 0;
  // The player reads the frame through this lambda each time it is asked, so assigning frame below
  // moves the replay along.
  InputPlayer player(parsed.entries, [&frame] { return frame; });
  platform::Event event;
  // At frame 0 the frame-1 entries are not yet due: no event, and polled focus still off.
  EXPECT_FALSE(player.EventWaiting());
  EXPECT_FALSE(player.NextEvent(event));
  EXPECT_FALSE(player.Polled().focus);

  frame = 2;  // frame 1's entries come late, in order
  std::vector<EventKind> kinds;
  while (player.NextEvent(event)) kinds.push_back(event.kind);
  // The mouse entry is state rather than an event, so only three kinds come out.
  EXPECT_EQ(kinds, (std::vector<EventKind>{EventKind::FocusGained, EventKind::KeyDown, EventKind::MouseMotion}));
  EXPECT_TRUE(player.Polled().focus);
  // 0x80 marks key 30 as held by the key-down event.
  EXPECT_EQ(player.Polled().keys[30], 0x80);
  // The state entry after the last event: taken in once the queue runs dry.
  EXPECT_EQ(player.Polled().mouse.x, 70);
  EXPECT_EQ(player.Polled().mouse.y, 80);
  EXPECT_TRUE(player.Polled().mouse.left);
  // The motion entry's last two numbers, 5 and 6, are the relative motion taken here.
  int dx = 0, dy = 0;
  player.TakeRelativeMotion(dx, dy);
  EXPECT_EQ(dx, 5);
  EXPECT_EQ(dy, 6);

  frame = 3;
  ASSERT_TRUE(player.NextEvent(event));
  EXPECT_FALSE(player.NextEvent(event));
  // A keys entry replaces the whole key state: key 30, held since frame 1, now reads 0 and only
  // key 57 is held.
  EXPECT_EQ(player.Polled().keys[30], 0);
  EXPECT_EQ(player.Polled().keys[57], 0x80);
  player.TakeRelativeMotion(dx, dy);
  // The 2 and 1 come from frame 3's motion alone, not added to the 5 and 6 taken earlier.
  EXPECT_EQ(dx, 2);
  EXPECT_EQ(dy, 1);

  frame = 5;  // the recorded run's end closes the window
  // The end entry at frame 5 comes out as a Close event, and nothing follows it.
  ASSERT_TRUE(player.NextEvent(event));
  EXPECT_EQ(event.kind, EventKind::Close);
  EXPECT_FALSE(player.NextEvent(event));
}

TEST(InputScript, ReplayKeepsAFramesQueuePassesApart) {
  // Start-up empties the queue once in frame 1, and the first frame shown
  // again: what came in the second pass must wait for it.
  ParsedScript parsed = ParseInputScript(Script("1 motion 160 120 0 0\n1 pass 1\n1 motion 0 0 -160 -120\n"
                                                "1 pass 2\n1 key-down 30\n2 key-up 30\n"));
  ASSERT_TRUE(parsed.ok) << parsed.error;
  std::int64_t frame = 1;
  InputPlayer player(parsed.entries, [&frame] { return frame; });
  platform::Event event;
  // Drains one pass of the queue the way start-up does, turning each event back into script text.
  auto pass = [&] {
    std::vector<std::string> taken;
    while (player.EventWaiting()) {
      // NextEvent is checked too, so the loop stops even if EventWaiting reports an event that
      // NextEvent does not hand out.
      if (!player.NextEvent(event)) break;
      ScriptEntry entry;
      // Only the event is filled in; the expected strings below show the frame is then written as
      // 0.
      entry.event = event;
      taken.push_back(FormatScriptEntry(entry));
    }
    return taken;
  };
  // pass 1 moves what follows it one pass later, into the second pass; pass 2 moves the key-down
  // two passes further, into the fourth, so the third pass is empty.
  EXPECT_EQ(pass(), std::vector<std::string>{"0 motion 160 120 0 0"});
  // The first pass's motion is already in the polled mouse position before the second pass runs.
  EXPECT_EQ(player.Polled().mouse.x, 160);
  EXPECT_EQ(pass(), std::vector<std::string>{"0 motion 0 0 -160 -120"});
  EXPECT_EQ(pass(), std::vector<std::string>{});
  EXPECT_EQ(pass(), std::vector<std::string>{"0 key-down 30"});
  frame = 3;  // a frame gone by: what is left comes at once
  EXPECT_EQ(pass(), std::vector<std::string>{"0 key-up 30"});
}

}  // namespace
}  // namespace ravelin
