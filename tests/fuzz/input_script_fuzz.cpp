// libFuzzer target: any bytes as a replay file. Never a crash, never a read
// past the data; what is read writes back to text that reads the same, and
// plays through a replay frame by frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravelin;
  ParsedScript parsed = ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok) {
    if (parsed.error.rfind("line ", 0) != 0) std::abort();  // every refusal names its line
    return 0;
  }
  std::string text = std::string(kInputScriptHeader) + "\n";
  for (const ScriptEntry& entry : parsed.entries) text += FormatScriptEntry(entry) + "\n";
  ParsedScript again = ParseInputScript(text);
  if (!again.ok || again.entries.size() != parsed.entries.size()) std::abort();
  for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
    if (FormatScriptEntry(again.entries[i]) != FormatScriptEntry(parsed.entries[i])) std::abort();
  }
  std::int64_t frame = 0;
  InputPlayer player(parsed.entries, [&frame] { return frame; });
  platform::Event event;
  for (int step = 0; step < 64; ++step, frame += 1 + step * step) {
    while (player.EventWaiting() && player.NextEvent(event)) {
    }
    int dx = 0, dy = 0;
    player.TakeRelativeMotion(dx, dy);
  }
  return 0;
}
