// Input scripts: a run's input written down as it arrives (recording) and fed
// back at the same frames in place of the devices (replay).
//
// The format is text, one entry a line, '\n' or "\r\n" ending each line:
//
//   ravelin-replay 1                 the first line: the format and its version
//   # anything                       a comment; blank lines are skipped too
//   <frame> <what> [numbers...]      an entry, frames never decreasing
//
// <frame> is the number of frames shown when the entry arrived (0 up). Events:
//   key-down <key> [repeat]   key-up <key>      classic key numbers 1 … 255
//   text <hex>                UTF-8 typed, 1 … 31 bytes as hex digits
//   motion <x> <y> <dx> <dy>  button-down <b> <x> <y>   button-up <b> <x> <y>
//   wheel <steps>             focus-lost   focus-gained   close
//   end                       the recorded run stopped: a replay closes the window
// Queue passes: the program may empty the event queue more than once in a
// frame (start-up, pauses, commands with a loop of their own). A replay
// hands out a frame's entries pass by pass as they came:
//   pass <n>                  the entries below came n passes later in this frame
// Polled state, where it differs from what the events before it imply:
//   mouse <x> <y> <buttons>   buttons: 1 left + 2 right + 4 middle
//   keys [<key>...]           every key held (none: all up)
//   focus <0|1>
//   joystick <index> <x> <y> <z> <rx> <ry> <rz> <pov> <buttons>
//                             pov in hundredths of a degree (4294967295: centred),
//                             buttons a 32-bit mask, bit 0 the first button
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/files.h"
#include "platform/input_stand_in.h"

namespace ravelin {

inline constexpr std::string_view kInputScriptHeader = "ravelin-replay 1";
inline constexpr std::size_t kInputScriptLineLimit = 4096;             // bytes a line, ending excluded
inline constexpr std::uint64_t kInputScriptSizeLimit = 64u << 20;  // bytes a file
// Entries a file: each takes some 200 bytes once read, so a file of short
// lines cannot claim gigabytes. A million is hours of input at 60 frames a second.
inline constexpr std::size_t kInputScriptEntryLimit = 1'000'000;
inline constexpr std::int64_t kInputScriptFrameLimit = 1'000'000'000'000;

enum class ScriptEntryKind {
  Event,     // `event` holds it
  Mouse,     // polled state: mouse position and buttons
  Keys,      // polled state: the keys held
  Focus,     // polled state: the focus
  Joystick,  // polled state: one joystick's reading
  Pass,      // later passes of the frame's queue
  End,
};

struct ScriptEntry {
  std::int64_t frame = 0;
  std::size_t line = 0;  // where the file had it
  int pass = 0;  // the queue pass of the frame it came in; the count of a Pass entry
  ScriptEntryKind kind = ScriptEntryKind::Event;
  platform::Event event;
  platform::MouseReading mouse;
  std::vector<std::uint8_t> keysHeld;  // Keys: key numbers
  bool focus = false;
  int joystick = 0;
  platform::JoystickReading reading;
};

struct ParsedScript {
  bool ok = false;
  std::string error;  // when not ok: "line N: what is wrong"
  std::vector<ScriptEntry> entries;
};

// Reads a whole script; the first fault stops it with the line it is on.
ParsedScript ParseInputScript(std::string_view text);
// The line an entry is written as, without its ending.
std::string FormatScriptEntry(const ScriptEntry& entry);
// What an entry does to the polled state (events as the devices would take them).
void ApplyToPolled(const ScriptEntry& entry, platform::PolledInput& state);

// A replay: hands out the script's entries once their frame has come.
class InputPlayer : public platform::InputStandIn {
 public:
  InputPlayer(std::vector<ScriptEntry> entries, std::function<std::int64_t()> frameNow);
  bool EventWaiting() override;
  bool NextEvent(platform::Event& event) override;
  const platform::PolledInput& Polled() const override { return state_; }
  void TakeRelativeMotion(int& dx, int& dy) override;
  // Whether entries of this frame (or an earlier one) are still to come.
  bool EntriesLeftFor(std::int64_t frame) const;
  // The file line of the last entry handed out or taken in; 0 before any.
  std::size_t LastLine() const { return next_ > 0 ? entries_[next_ - 1].line : 0; }

 private:
  // Takes in the state entries that are due up to the next due event; true
  // when one waits. False ends the program's pass over the queue.
  bool AdvanceToEvent();
  bool Due(std::size_t index, std::int64_t now) const;

  std::vector<ScriptEntry> entries_;
  std::vector<int> passOf_;  // per entry: the pass of its frame it is due in
  std::size_t next_ = 0;
  std::function<std::int64_t()> frameNow_;
  std::int64_t passFrame_ = -1;  // the frame passInFrame_ counts in
  int passInFrame_ = 0;
  platform::PolledInput state_;
  int relativeX_ = 0, relativeY_ = 0;
};

// A recording: writes each event the program is handed, and the polled
// state wherever it differs from what the events imply.
class InputRecorder : public platform::InputListener {
 public:
  InputRecorder(std::function<std::int64_t()> frameNow);
  // False when the file cannot be made.
  bool Open(const std::string& path);
  void EventDelivered(const platform::Event& event) override;
  void QueueDrained(const platform::PolledInput& state) override;
  // Writes the end entry and closes the file.
  void Finish();

 private:
  void Write(const ScriptEntry& entry);

  std::function<std::int64_t()> frameNow_;
  platform::ProgramFile file_;
  platform::PolledInput model_;
  std::int64_t passFrame_ = -1;  // the frame pass_ counts in
  int pass_ = 0;                 // passes over the queue ended in that frame
  std::int64_t writtenFrame_ = -1;  // frame and pass of the last entry written
  int writtenPass_ = 0;
};

// Reads a replay file (at most kInputScriptSizeLimit bytes); errors name the file.
ParsedScript LoadInputScript(const std::string& path);

}  // namespace ravelin
