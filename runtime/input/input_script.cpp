/*
 * Parses a line-based input script and writes entries back in the same syntax, then replays or
 * records such scripts. ParseInputScript checks the header, the size limits and the printable
 * bytes, and turns each remaining line into a ScriptEntry whose frame numbers never decrease.
 * InputPlayer hands entries out by frame and by pass over the program's event queue. ApplyToPolled
 * folds state entries into a polled-input snapshot, while events and the end entry go back to the
 * caller. InputRecorder works the other way: it writes the events it is given and, each time the
 * queue is drained, the differences between the polled state and its model. Before each written
 * entry it adds a pass entry, so replay releases the entry on the same pass.
 */
#include "input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace ravelin {

namespace {

using platform::EventKind;

struct EventName {
  EventKind kind;
  std::string_view name;
};
// Both parsing and formatting search this table in a linear scan. A kind missing from it cannot be
// parsed, and FormatScriptEntry writes no name for it.
constexpr EventName kEventNames[] = {
    {EventKind::KeyDown, "key-down"},         {EventKind::KeyUp, "key-up"},
    {EventKind::Text, "text"},                {EventKind::MouseMotion, "motion"},
    {EventKind::MouseButtonDown, "button-down"}, {EventKind::MouseButtonUp, "button-up"},
    {EventKind::MouseWheel, "wheel"},         {EventKind::FocusLost, "focus-lost"},
    {EventKind::FocusGained, "focus-gained"}, {EventKind::Close, "close"},
};

// Positions and motion are window pixels; this is far beyond any window, and
// keeps every sum of them inside an int.
constexpr std::int64_t kCoordinateLimit = 1'000'000;

// Runs of spaces and tabs act as one separator and no empty word is produced, so "  12\tkey-down
// 5 " gives "12", "key-down", "5".
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A whole decimal word in [low, high]; no sign but '-', no blanks, no overflow.
bool Number(std::string_view word, std::int64_t low, std::int64_t high, std::int64_t& value) {
  // The longest int64 value, -9223372036854775808, is 20 characters, so this cap rejects only
  // words that could never convert.
  if (word.empty() || word.size() > 20) return false;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  auto [end, error] = std::from_chars(first, last, value);
  // from_chars takes a leading '-' but not '+' or blanks, and end == last rejects trailing
  // characters, as in "12x".
  return error == std::errc() && end == last && value >= low && value <= high;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class LineParser {
 public:
  // Index 0 holds the frame and index 1 the entry name, so every `at` argument counts from the
  // first number (words_[at + 2]). Messages go into the caller's string by reference, so that
  // string must outlive the parser.
  LineParser(std::vector<std::string_view> words, std::string& error)
      : words_(std::move(words)), error_(error) {}

  bool Count(std::size_t low, std::size_t high) {
    // Count(1, 2) accepts three or four words in all; the message names the entry word, as in
    // "'key-up' takes 1 numbers".
    if (words_.size() < low + 2 || words_.size() > high + 2) {
      error_ = "'" + std::string(words_[1]) + "' takes " +
               (low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high)) +
               " numbers";
      return false;
    }
    return true;
  }
  bool Int(std::size_t at, std::int64_t low, std::int64_t high, int& out, const char* what) {
    std::int64_t value = 0;
    if (!Number(words_[at + 2], low, high, value)) {
      error_ = std::string("bad ") + what + " '" + Printable(words_[at + 2]) + "' (" +
               std::to_string(low) + " to " + std::to_string(high) + ")";
      return false;
    }
    // Every caller passes bounds that fit an int, so the narrowing keeps the value.
    out = static_cast<int>(value);
    return true;
  }
  bool Coordinate(std::size_t at, int& out, const char* what) {
    return Int(at, -kCoordinateLimit, kCoordinateLimit, out, what);
  }
  // This relies on the line having at least two words, which ParseEntry checks before building the
  // parser.
  std::size_t Size() const { return words_.size() - 2; }
  std::string_view Word(std::size_t at) const { return words_[at + 2]; }

  static std::string Printable(std::string_view word) {
    // Error messages quote at most 40 bytes of a word and add "..." when it was cut.
    return std::string(word.substr(0, 40)) + (word.size() > 40 ? "..." : "");
  }

 private:
  std::vector<std::string_view> words_;
  std::string& error_;
};

// Only entry.event is filled in here. Each case checks the argument count before reading any word,
// because Int and Word index the words unchecked.
bool ParseEvent(EventKind kind, LineParser& p, ScriptEntry& entry, std::string& error) {
  platform::Event& e = entry.event;
  e.kind = kind;
  switch (kind) {
    case EventKind::KeyDown:
      // A key is 1 to kKeyCount-1, and the only second word allowed is "repeat".
      if (!p.Count(1, 2) || !p.Int(0, 1, platform::kKeyCount - 1, e.key, "key")) return false;
      if (p.Size() == 2) {
        if (p.Word(1) != "repeat") {
          error = "expected 'repeat' after the key, found '" + LineParser::Printable(p.Word(1)) + "'";
          return false;
        }
        e.repeat = true;
      }
      return true;
    case EventKind::KeyUp:
      return p.Count(1, 1) && p.Int(0, 1, platform::kKeyCount - 1, e.key, "key");
    case EventKind::Text: {
      if (!p.Count(1, 1)) return false;
      std::string_view hex = p.Word(0);
      // The byte count must stay below sizeof e.text, so a terminating zero always fits; "6869"
      // gives the two bytes 0x68 and 0x69.
      if (hex.size() % 2 != 0 || hex.empty() || hex.size() / 2 >= sizeof e.text) {
        error = "text takes 1 to " + std::to_string(sizeof e.text - 1) + " bytes as pairs of hex digits";
        return false;
      }
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        // A zero byte is refused because Hex stops at the first zero, so such text could not be
        // written back in full.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
          error = "text holds something other than hex digits of non-zero bytes";
          return false;
        }
        e.text[i / 2] = static_cast<char>(high * 16 + low);
      }
      return true;
    }
    case EventKind::MouseMotion:
      return p.Count(4, 4) && p.Coordinate(0, e.x, "x") && p.Coordinate(1, e.y, "y") &&
             p.Coordinate(2, e.dx, "dx") && p.Coordinate(3, e.dy, "dy");
    case EventKind::MouseButtonDown:
    case EventKind::MouseButtonUp:
      return p.Count(3, 3) && p.Int(0, 1, 255, e.button, "button") && p.Coordinate(1, e.x, "x") &&
             p.Coordinate(2, e.y, "y");
    case EventKind::MouseWheel:
      // Wheel steps are stored in dy, which is also where FormatScriptEntry reads them.
      return p.Count(1, 1) && p.Int(0, -kCoordinateLimit, kCoordinateLimit, e.dy, "steps");
    default:
      // This covers focus-lost, focus-gained and close, which take no numbers.
      return p.Count(0, 0);
  }
}

// This runs for entry words that are not event names, and it sets entry.kind for every word it
// accepts.
bool ParseState(std::string_view what, LineParser& p, ScriptEntry& entry, std::string& error) {
  if (what == "mouse") {
    entry.kind = ScriptEntryKind::Mouse;
    int buttons = 0;
    if (!p.Count(3, 3) || !p.Coordinate(0, entry.mouse.x, "x") || !p.Coordinate(1, entry.mouse.y, "y") ||
        !p.Int(2, 0, 7, buttons, "buttons")) {
      return false;
    }
    // Bit 1 is left, 2 is right and 4 is middle, so 5 means left and middle; ButtonMask builds the
    // same mask.
    entry.mouse.left = (buttons & 1) != 0;
    entry.mouse.right = (buttons & 2) != 0;
    entry.mouse.middle = (buttons & 4) != 0;
    return true;
  }
  if (what == "keys") {
    entry.kind = ScriptEntryKind::Keys;
    // Zero keys is allowed and means none are held; duplicate keys are accepted.
    if (!p.Count(0, platform::kKeyCount - 1)) return false;
    for (std::size_t i = 0; i < p.Size(); ++i) {
      int key = 0;
      if (!p.Int(i, 1, platform::kKeyCount - 1, key, "key")) return false;
      entry.keysHeld.push_back(static_cast<std::uint8_t>(key));
    }
    return true;
  }
  if (what == "focus") {
    entry.kind = ScriptEntryKind::Focus;
    int focus = 0;
    if (!p.Count(1, 1) || !p.Int(0, 0, 1, focus, "focus")) return false;
    entry.focus = focus != 0;
    return true;
  }
  if (what == "joystick") {
    entry.kind = ScriptEntryKind::Joystick;
    // Nine numbers: the joystick index, six axes, the pov and a 32-bit button mask.
    if (!p.Count(9, 9) || !p.Int(0, 0, platform::kMaxJoysticks - 1, entry.joystick, "joystick")) {
      return false;
    }
    for (std::size_t a = 0; a < 6; ++a) {
      int value = 0;
      if (!p.Int(1 + a, -32768, 32767, value, "axis")) return false;
      entry.reading.axes[a] = value;
    }
    std::int64_t pov = 0, buttons = 0;
    // The pov must be 0 to 35999 or exactly kHatCentred; anything else fails.
    if (!Number(p.Word(7), 0, 0xFFFFFFFF, pov) || (pov > 35999 && pov != platform::kHatCentred)) {
      error = "bad pov '" + LineParser::Printable(p.Word(7)) + "' (0 to 35999, or 4294967295)";
      return false;
    }
    if (!Number(p.Word(8), 0, 0xFFFFFFFF, buttons)) {
      error = "bad buttons '" + LineParser::Printable(p.Word(8)) + "' (a 32-bit mask)";
      return false;
    }
    entry.reading.pov = static_cast<std::uint32_t>(pov);
    // Bit b of the mask sets buttons[b] to 0x80 and a clear bit sets it to 0; SameReading and
    // FormatScriptEntry read a button as pressed when it is non-zero.
    for (int b = 0; b < 32; ++b) entry.reading.buttons[b] = ((buttons >> b) & 1) != 0 ? 0x80 : 0;
    return true;
  }
  if (what == "pass") {
    entry.kind = ScriptEntryKind::Pass;
    return p.Count(1, 1) && p.Int(0, 1, 1'000'000, entry.pass, "pass count");
  }
  if (what == "end") {
    entry.kind = ScriptEntryKind::End;
    return p.Count(0, 0);
  }
  error = "unknown entry '" + LineParser::Printable(what) + "'";
  return false;
}

// One entry line (not blank, not a comment); false with `error` set.
bool ParseEntry(std::string_view line, std::int64_t previousFrame, ScriptEntry& entry, std::string& error) {
  // Leading blanks are fine here, because Words skips them.
  std::vector<std::string_view> words = Words(line);
  if (words.size() < 2) {
    error = "expected a frame number and an entry";
    return false;
  }
  if (!Number(words[0], 0, kInputScriptFrameLimit, entry.frame)) {
    error = "bad frame number '" + LineParser::Printable(words[0]) + "'";
    return false;
  }
  // Equal frames are allowed, so one frame can hold many entries.
  if (entry.frame < previousFrame) {
    error = "frame " + std::to_string(entry.frame) + " comes after frame " + std::to_string(previousFrame);
    return false;
  }
  // The views point into `line`, not into the vector, so `what` stays valid after the words are
  // moved into the parser.
  const std::string_view what = words[1];
  LineParser parser(std::move(words), error);
  for (const EventName& name : kEventNames) {
    if (name.name == what) return ParseEvent(name.kind, parser, entry, error);
  }
  return ParseState(what, parser, entry, error);
}

// Writes two lowercase hex digits per byte and stops at the first zero byte.
std::string Hex(const char* text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

int ButtonMask(const platform::MouseReading& m) {
  return (m.left ? 1 : 0) | (m.right ? 2 : 0) | (m.middle ? 4 : 0);
}

bool SameReading(const platform::JoystickReading& a, const platform::JoystickReading& b) {
  // Axes and pov must match exactly, but buttons count only as pressed or not, so 0x80 and 0x01
  // compare equal.
  return std::equal(std::begin(a.axes), std::end(a.axes), std::begin(b.axes)) && a.pov == b.pov &&
         std::equal(std::begin(a.buttons), std::end(a.buttons), std::begin(b.buttons),
                    [](std::uint8_t x, std::uint8_t y) { return (x != 0) == (y != 0); });
}

}  // namespace

// Lines split at '\n' and a trailing '\r' is dropped. Any failure clears the entries and leaves ok
// false, with the error prefixed "line N: ".
ParsedScript ParseInputScript(std::string_view text) {
  ParsedScript result;
  std::size_t lineNumber = 0;
  std::size_t at = 0;
  std::int64_t previousFrame = 0;
  bool headerSeen = false;
  while (at < text.size()) {
    ++lineNumber;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The lambda returns a copy of result, so each failing path returns at once.
    auto fail = [&](const std::string& what) {
      result.error = "line " + std::to_string(lineNumber) + ": " + what;
      result.entries.clear();
      return result;
    };
    if (line.size() > kInputScriptLineLimit) {
      return fail("longer than " + std::to_string(kInputScriptLineLimit) + " bytes");
    }
    for (char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      // Only tab and the bytes 0x20 to 0x7E are accepted.
      if ((byte < 0x20 && c != '\t') || byte >= 0x7F) return fail("a byte that is not printable text");
    }
    if (!headerSeen) {
      // The first line must be the header exactly; not even a blank or comment line may come
      // before it.
      if (line != kInputScriptHeader) {
        return fail("expected \"" + std::string(kInputScriptHeader) + "\" as the first line");
      }
      headerSeen = true;
      continue;
    }
    std::size_t first = line.find_first_not_of(" \t");
    // Lines that are blank, hold only blanks or start with '#' are skipped but still counted in
    // line numbers.
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (result.entries.size() >= kInputScriptEntryLimit) {
      return fail("more than " + std::to_string(kInputScriptEntryLimit) + " entries");
    }
    ScriptEntry entry;
    entry.line = lineNumber;
    std::string error;
    if (!ParseEntry(line, previousFrame, entry, error)) return fail(error);
    previousFrame = entry.frame;
    result.entries.push_back(std::move(entry));
  }
  // Empty text fails here with the same message a wrong first line gets.
  if (!headerSeen) {
    result.error = "line 1: expected \"" + std::string(kInputScriptHeader) + "\" as the first line";
    return result;
  }
  result.ok = true;
  return result;
}

// Produces one line with no newline in the parser's syntax; the frame 12 key-down of key 30 with
// repeat gives "12 key-down 30 repeat", because `add` puts a space before each number.
std::string FormatScriptEntry(const ScriptEntry& entry) {
  std::string line = std::to_string(entry.frame) + " ";
  auto add = [&line](long long value) { line += " " + std::to_string(value); };
  switch (entry.kind) {
    case ScriptEntryKind::Event: {
      const platform::Event& e = entry.event;
      for (const EventName& name : kEventNames) {
        if (name.kind == e.kind) line += name.name;
      }
      switch (e.kind) {
        case EventKind::KeyDown:
          add(e.key);
          if (e.repeat) line += " repeat";
          break;
        case EventKind::KeyUp: add(e.key); break;
        case EventKind::Text: line += " " + Hex(e.text); break;
        case EventKind::MouseMotion: add(e.x), add(e.y), add(e.dx), add(e.dy); break;
        case EventKind::MouseButtonDown:
        case EventKind::MouseButtonUp: add(e.button), add(e.x), add(e.y); break;
        case EventKind::MouseWheel: add(e.dy); break;
        default: break;
      }
      break;
    }
    case ScriptEntryKind::Mouse:
      line += "mouse";
      add(entry.mouse.x), add(entry.mouse.y), add(ButtonMask(entry.mouse));
      break;
    case ScriptEntryKind::Keys:
      line += "keys";
      for (std::uint8_t key : entry.keysHeld) add(key);
      break;
    case ScriptEntryKind::Focus:
      line += "focus";
      add(entry.focus ? 1 : 0);
      break;
    case ScriptEntryKind::Joystick: {
      line += "joystick";
      add(entry.joystick);
      for (std::int32_t axis : entry.reading.axes) add(axis);
      add(entry.reading.pov);
      long long buttons = 0;
      // The buttons are folded back into the same 32-bit mask the parser reads.
      for (int b = 0; b < 32; ++b) buttons |= entry.reading.buttons[b] != 0 ? (1LL << b) : 0;
      add(buttons);
      break;
    }
    case ScriptEntryKind::Pass:
      line += "pass";
      add(entry.pass);
      break;
    case ScriptEntryKind::End: line += "end"; break;
  }
  return line;
}

// Folds one entry into the polled snapshot. Text, wheel, close, pass and end leave it unchanged,
// and motion deltas are not stored.
void ApplyToPolled(const ScriptEntry& entry, platform::PolledInput& state) {
  switch (entry.kind) {
    case ScriptEntryKind::Event: {
      const platform::Event& e = entry.event;
      switch (e.kind) {
        case EventKind::KeyDown: state.keys[e.key] = 0x80; break;
        case EventKind::KeyUp: state.keys[e.key] = 0; break;
        case EventKind::MouseMotion:
          state.mouse.x = e.x;
          state.mouse.y = e.y;
          break;
        case EventKind::MouseButtonDown:
        case EventKind::MouseButtonUp: {
          const bool down = e.kind == EventKind::MouseButtonDown;
          state.mouse.x = e.x;
          state.mouse.y = e.y;
          // Event button 2 is middle and 3 is right, while in the state mask 2 is right and 4 is
          // middle; other button numbers only move the position.
          if (e.button == 1) state.mouse.left = down;
          if (e.button == 2) state.mouse.middle = down;
          if (e.button == 3) state.mouse.right = down;
          break;
        }
        case EventKind::FocusLost: state.focus = false; break;
        case EventKind::FocusGained: state.focus = true; break;
        default: break;
      }
      break;
    }
    case ScriptEntryKind::Mouse: state.mouse = entry.mouse; break;
    case ScriptEntryKind::Keys:
      // A keys entry replaces the whole held set rather than adding to it.
      std::memset(state.keys, 0, sizeof state.keys);
      for (std::uint8_t key : entry.keysHeld) state.keys[key] = 0x80;
      break;
    case ScriptEntryKind::Focus: state.focus = entry.focus; break;
    case ScriptEntryKind::Joystick:
      state.joysticks[entry.joystick] = entry.reading;
      // joystickCount grows to cover the highest index seen and never shrinks here.
      state.joystickCount = std::max(state.joystickCount, entry.joystick + 1);
      break;
    case ScriptEntryKind::Pass:
    case ScriptEntryKind::End: break;
  }
}

// ---- Replay ----

InputPlayer::InputPlayer(std::vector<ScriptEntry> entries, std::function<std::int64_t()> frameNow)
    : entries_(std::move(entries)), frameNow_(std::move(frameNow)) {
  // Records for each entry how many queue passes of its frame must end before it is due. Pass
  // entries add up, and the count resets when the frame changes. At frame 5, the entries mouse,
  // pass 2 and key-down get 0, 2 and 2. The sum is capped so it fits an int.
  std::int64_t frame = -1;
  int pass = 0;
  for (const ScriptEntry& entry : entries_) {
    if (entry.frame != frame) frame = entry.frame, pass = 0;
    if (entry.kind == ScriptEntryKind::Pass) {
      pass = static_cast<int>(std::min<std::int64_t>(std::int64_t{pass} + entry.pass, 1'000'000'000));
    }
    passOf_.push_back(pass);
  }
}

bool InputPlayer::Due(std::size_t index, std::int64_t now) const {
  // Entries of a frame gone by come late rather than never.
  const std::int64_t frame = entries_[index].frame;
  // Entries of an earlier frame are always due; entries of the current frame become due once
  // enough passes have ended.
  return frame < now || (frame == now && passOf_[index] <= passInFrame_);
}

bool InputPlayer::AdvanceToEvent() {
  const std::int64_t now = frameNow_();
  // A new frame restarts the pass count.
  if (now != passFrame_) passFrame_ = now, passInFrame_ = 0;
  while (next_ < entries_.size() && Due(next_, now)) {
    const ScriptEntry& entry = entries_[next_];
    // Events and the end stop the loop without being consumed; only state entries are applied and
    // skipped.
    if (entry.kind == ScriptEntryKind::Event || entry.kind == ScriptEntryKind::End) return true;
    ApplyToPolled(entry, state_);
    ++next_;
  }
  // Only a false return counts as the end of a pass; a true return leaves passInFrame_ unchanged.
  ++passInFrame_;  // the program's pass over the queue ends here
  return false;
}

// This has the same side effects as NextEvent's check: it applies due state entries, and when no
// event is waiting it counts a finished pass.
bool InputPlayer::EventWaiting() { return AdvanceToEvent(); }

bool InputPlayer::NextEvent(platform::Event& event) {
  if (!AdvanceToEvent()) return false;
  const ScriptEntry& entry = entries_[next_++];
  if (entry.kind == ScriptEntryKind::End) {
    // The end entry reaches the program as a Close event with all other fields value-initialised.
    event = platform::Event{};
    event.kind = EventKind::Close;
    return true;
  }
  ApplyToPolled(entry, state_);
  if (entry.event.kind == EventKind::MouseMotion) {
    // Motion deltas add up until TakeRelativeMotion collects them.
    relativeX_ += entry.event.dx;
    relativeY_ += entry.event.dy;
  }
  event = entry.event;
  return true;
}

bool InputPlayer::EntriesLeftFor(std::int64_t frame) const {
  // Entries of earlier frames that are not yet handed out also count.
  return next_ < entries_.size() && entries_[next_].frame <= frame;
}

void InputPlayer::TakeRelativeMotion(int& dx, int& dy) {
  dx = std::exchange(relativeX_, 0);
  dy = std::exchange(relativeY_, 0);
}

// ---- Recording ----

InputRecorder::InputRecorder(std::function<std::int64_t()> frameNow) : frameNow_(std::move(frameNow)) {}

bool InputRecorder::Open(const std::string& path) {
  // Replaces any existing file, then writes the header line; it returns false if either step
  // fails.
  if (!file_.Open(path, platform::ProgramFile::Mode::ReplaceAndOpen)) return false;
  const std::string header = std::string(kInputScriptHeader) + "\n";
  return file_.Write(header.data(), header.size()) == header.size();
}

void InputRecorder::Write(const ScriptEntry& entry) {
  // Nothing is written unless Open succeeded.
  if (!file_.IsOpen()) return;
  std::string lines;
  if (entry.frame != passFrame_) passFrame_ = entry.frame, pass_ = 0;
  const int passesBefore = entry.frame == writtenFrame_ ? writtenPass_ : 0;
  // Writes a pass entry for the passes of this frame that came after the last written entry. If
  // frame 7 was last written at pass 1 and pass_ is now 3, "7 pass 2" comes first.
  if (pass_ > passesBefore) {
    ScriptEntry later;
    later.frame = entry.frame;
    later.kind = ScriptEntryKind::Pass;
    later.pass = pass_ - passesBefore;
    lines = FormatScriptEntry(later) + "\n";
  }
  writtenFrame_ = entry.frame;
  writtenPass_ = pass_;
  lines += FormatScriptEntry(entry) + "\n";
  // The result of the write is not checked.
  file_.Write(lines.data(), lines.size());
}

void InputRecorder::EventDelivered(const platform::Event& event) {
  // Kinds and values the parser would refuse are dropped. model_ takes in the rest, so
  // QueueDrained writes only the state changes that events did not account for.
  ScriptEntry entry;
  entry.frame = frameNow_();
  entry.event = event;
  switch (event.kind) {
    case EventKind::Other: return;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
      if (event.key <= 0 || event.key >= platform::kKeyCount) return;  // no classic number: nothing sees it
      break;
    case EventKind::Text:
      if (event.text[0] == '\0') return;
      break;
    case EventKind::MouseButtonDown:
    case EventKind::MouseButtonUp:
      if (event.button < 1 || event.button > 255) return;
      break;
    default: break;
  }
  ApplyToPolled(entry, model_);
  Write(entry);
}

// Writes a state entry for each difference from the model: mouse, then keys, focus and each
// changed joystick. It then adopts the state as the new model and counts one pass for this frame.
void InputRecorder::QueueDrained(const platform::PolledInput& state) {
  ScriptEntry entry;
  entry.frame = frameNow_();
  const platform::MouseReading& m = state.mouse;
  if (m.x != model_.mouse.x || m.y != model_.mouse.y || ButtonMask(m) != ButtonMask(model_.mouse)) {
    entry.kind = ScriptEntryKind::Mouse;
    entry.mouse = m;
    Write(entry);
  }
  if (std::memcmp(state.keys, model_.keys, sizeof state.keys) != 0) {
    entry.kind = ScriptEntryKind::Keys;
    // Key 0 is never listed, in line with the parser's range of 1 to kKeyCount-1.
    for (int key = 1; key < platform::kKeyCount; ++key) {
      if (state.keys[key] != 0) entry.keysHeld.push_back(static_cast<std::uint8_t>(key));
    }
    Write(entry);
  }
  if (state.focus != model_.focus) {
    entry.kind = ScriptEntryKind::Focus;
    entry.focus = state.focus;
    Write(entry);
  }
  for (int j = 0; j < state.joystickCount && j < platform::kMaxJoysticks; ++j) {
    // A joystick beyond the model's count is always written.
    if (j < model_.joystickCount && SameReading(state.joysticks[j], model_.joysticks[j])) continue;
    entry.kind = ScriptEntryKind::Joystick;
    entry.joystick = j;
    entry.reading = state.joysticks[j];
    Write(entry);
  }
  model_ = state;
  if (entry.frame != passFrame_) passFrame_ = entry.frame, pass_ = 0;
  ++pass_;
}

void InputRecorder::Finish() {
  if (!file_.IsOpen()) return;
  // Writes the end entry and closes the file, so later Write calls do nothing.
  ScriptEntry entry;
  entry.frame = frameNow_();
  entry.kind = ScriptEntryKind::End;
  // A run ended by a signal stops right after a pass over the queue: the end
  // belongs to that pass, not the next.
  if (entry.frame == passFrame_ && pass_ > 0) --pass_;
  Write(entry);
  file_.Close();
}

// Reads the whole file and parses it. Errors from opening, reading and the size limit carry only
// the path, and parse errors are prefixed "path, line N: ".
ParsedScript LoadInputScript(const std::string& path) {
  ParsedScript result;
  platform::ProgramFile file;
  if (!file.Open(path, platform::ProgramFile::Mode::ReadExisting)) {
    result.error = "cannot read " + path;
    return result;
  }
  if (file.Size() > kInputScriptSizeLimit) {
    // The limit is printed in MiB by shifting it right by 20 bits.
    result.error = path + ": larger than " + std::to_string(kInputScriptSizeLimit >> 20) + " MiB";
    return result;
  }
  // The buffer is sized to the file, so a short read counts as a failure.
  std::string text(static_cast<std::size_t>(file.Size()), '\0');
  if (file.Read(text.data(), text.size()) != text.size()) {
    result.error = "cannot read " + path;
    return result;
  }
  result = ParseInputScript(text);
  if (!result.ok) result.error = path + ", " + result.error;
  return result;
}

}  // namespace ravelin
