// Pieces of PLATFORM_INFO that tests check on their own: hex formatting, the
// machine identifier and the language tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine_info.h"

namespace ravelin::files {

// Volume serial used when the machine has no readable machine id.
constexpr std::uint32_t kDefaultVolumeSerial = 0x00FA17EDu;

// Upper-case hex of the bytes in memory order, two digits per byte.
std::string BytesToHex(const void* bytes, std::size_t count);
// The 8-character machine identifier for a volume serial.
std::string MachineIdentifier(std::uint32_t volumeSerial);
// Windows language identifier for a POSIX locale such as "de_AT.UTF-8"; 0 when unknown.
std::uint16_t LanguageIdFromLocale(std::string_view locale);
// Two lower-case letters for a Windows language identifier ("us" when unknown).
std::string LanguageCode(std::uint16_t languageId);
// "YYYY-MM-DD HH:MM:SS".
std::string FormatDateTime(const platform::LocalDateTime& time);

}  // namespace ravelin::files
