// Facts about the machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravelin::platform {

// ---- Machine information (machine_info.cpp) ----
// System files are read under `root` ("/" on a live system) so tests can give
// a folder of their own.
// The first 32 bits of <root>etc/machine-id (its first 8 hex digits); false when missing or malformed.
bool MachineIdPrefix(std::uint32_t& value, const std::string& root = "/");
// Charge in percent (0..100) of the first of <root>sys/class/power_supply/BAT* that reports one, else 255.
int BatteryPercent(const std::string& root = "/");
// The locale naming the user-interface language: first non-empty of LC_ALL, LC_MESSAGES, LANG; "" when none.
std::string UiLocaleName();
// XDG_DOCUMENTS_DIR from the user-dirs file, else $HOME/Documents; false without either.
bool DocumentsFolder(std::string& path);
struct LocalDateTime {
  std::int64_t year = 0;
  int month = 0, day = 0, hour = 0, minute = 0, second = 0;  // month and day from 1
};
bool LocalTimeNow(LocalDateTime& now);  // false when the clock cannot be read or converted
// Whether the current GL driver offers the named entry point (not merely a dispatch stub).
bool GlEntryPointKnown(const char* name);

}  // namespace ravelin::platform
