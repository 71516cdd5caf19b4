// PLATFORM_INFO: answers about the machine and the build, by key.
#include "files/platform_info.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/machine_info.h"
#include "platform/window.h"
#include "ravelin.h"

namespace ravelin::files {

namespace {

// Any fixed value does: the identifier only has to be stable per machine.
constexpr std::uint32_t kMachineMask = 0x5EB1D4C3u;

// The ids array is as long as the longest row, 19 ids. Shorter rows are zero-filled by aggregate
// initialization, which gives LanguageCode its stop mark.
struct LanguageRow {
  const char* code;
  std::uint16_t ids[19];  // ends at the first 0
};

// Upper-case code by language identifier. US English (0x0409) answers like
// every other English ("EN", shown as "us"): grouping it with Ukrainian under
// "UK" would send an American user's program to its Ukrainian texts.
constexpr LanguageRow kLanguages[] = {
    {"AF", {0x0436}},
    {"AR", {0x0401, 0x0801, 0x0C01, 0x1001, 0x1401, 0x1801, 0x1C01, 0x2001, 0x2401, 0x2801,
            0x2C01, 0x3001, 0x3401, 0x3801, 0x3C01, 0x4001}},
    {"AS", {0x044D}},
    {"AZ", {0x042C, 0x082C}},
    {"BE", {0x0423, 0x0445}},
    {"BG", {0x0402}},
    {"CA", {0x0403}},
    {"CH", {0x0404, 0x0804}},
    {"CS", {0x0405}},
    {"DA", {0x0406}},
    {"DE", {0x0407, 0x0807, 0x0C07, 0x1007, 0x1407}},
    {"DI", {0x0465}},
    {"EL", {0x0408}},
    {"EN", {0x0409, 0x0809, 0x0C09, 0x1009, 0x1409, 0x1809, 0x1C09, 0x2009, 0x2409, 0x2809,
            0x2C09, 0x3009, 0x3409}},
    {"ES", {0x040A, 0x080A, 0x0C0A, 0x100A, 0x140A, 0x180A, 0x1C0A, 0x200A, 0x240A, 0x280A,
            0x2C0A, 0x300A, 0x340A, 0x380A, 0x3C0A, 0x400A, 0x440A, 0x480A, 0x4C0A}},
    {"ET", {0x0425}},
    {"EU", {0x042D}},
    {"FA", {0x0429}},
    {"FI", {0x040B}},
    {"FO", {0x0438}},
    {"FR", {0x040C, 0x080C, 0x0C0C, 0x100C, 0x140C, 0x180C}},
    {"GL", {0x0456}},
    {"GU", {0x0447}},
    {"HE", {0x040D}},
    {"HI", {0x0439}},
    {"HR", {0x041A}},
    {"HU", {0x040E}},
    {"HY", {0x042B}},
    {"IN", {0x0421}},
    {"IS", {0x040F}},
    {"IT", {0x0410, 0x0810}},
    {"JP", {0x0411}},
    {"KA", {0x0437, 0x044B}},
    {"KK", {0x043F}},
    {"KN", {0x0457}},
    {"KO", {0x0412}},
    {"KY", {0x0440}},
    {"LT", {0x0427, 0x0827}},
    {"LV", {0x0426}},
    {"MA", {0x044C, 0x044E}},
    {"MK", {0x042F}},
    {"MO", {0x0450}},
    {"MS", {0x043E, 0x083E}},
    {"NL", {0x0413, 0x0813}},
    {"NO", {0x0414, 0x0814}},
    {"OR", {0x0448}},
    {"PA", {0x0446}},
    {"PL", {0x0415}},
    {"PT", {0x0416, 0x0816}},
    {"RO", {0x0418}},
    {"RU", {0x0419}},
    {"SA", {0x044F}},
    {"SK", {0x041B}},
    {"SL", {0x0424}},
    {"SQ", {0x041C}},
    {"SR", {0x081A, 0x0C1A}},
    {"SV", {0x041D, 0x081D}},
    {"SW", {0x0441}},
    {"SY", {0x045A}},
    {"TA", {0x0449}},
    {"TE", {0x044A}},
    {"TH", {0x041E}},
    {"TR", {0x041F}},
    {"TT", {0x0444}},
    {"UK", {0x0422}},
    {"UR", {0x0420, 0x0820}},
    {"UZ", {0x0443, 0x0843}},
    {"VI", {0x042A}},
    {"ZH", {0x0C04, 0x1004, 0x1404}},
};

struct LocaleRow {
  const char* language;   // ISO 639 code as locale names spell it
  const char* territory;  // ISO 3166 code; the first row of a language is its default
  std::uint16_t id;
};

// Read by LanguageIdFromLocale from top to bottom. An exact language and territory match returns
// at once; otherwise the first row of the language is kept as the answer. Some languages have two
// spellings sharing one identifier, so either spelling reaches the same code.
constexpr LocaleRow kLocales[] = {
    {"af", "ZA", 0x0436},
    {"ar", "SA", 0x0401}, {"ar", "IQ", 0x0801}, {"ar", "EG", 0x0C01}, {"ar", "LY", 0x1001},
    {"ar", "DZ", 0x1401}, {"ar", "MA", 0x1801}, {"ar", "TN", 0x1C01}, {"ar", "OM", 0x2001},
    {"ar", "YE", 0x2401}, {"ar", "SY", 0x2801}, {"ar", "JO", 0x2C01}, {"ar", "LB", 0x3001},
    {"ar", "KW", 0x3401}, {"ar", "AE", 0x3801}, {"ar", "BH", 0x3C01}, {"ar", "QA", 0x4001},
    {"as", "IN", 0x044D},
    {"az", "AZ", 0x042C},
    {"be", "BY", 0x0423},
    {"bn", "IN", 0x0445},
    {"bg", "BG", 0x0402},
    {"ca", "ES", 0x0403},
    {"zh", "TW", 0x0404}, {"zh", "CN", 0x0804}, {"zh", "HK", 0x0C04}, {"zh", "SG", 0x1004},
    {"zh", "MO", 0x1404},
    {"cs", "CZ", 0x0405},
    {"da", "DK", 0x0406},
    {"de", "DE", 0x0407}, {"de", "CH", 0x0807}, {"de", "AT", 0x0C07}, {"de", "LU", 0x1007},
    {"de", "LI", 0x1407},
    {"dv", "MV", 0x0465},
    {"el", "GR", 0x0408},
    {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009},
    {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"en", "ZA", 0x1C09}, {"en", "JM", 0x2009},
    {"en", "BZ", 0x2809}, {"en", "TT", 0x2C09}, {"en", "ZW", 0x3009}, {"en", "PH", 0x3409},
    {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"es", "GT", 0x100A}, {"es", "CR", 0x140A},
    {"es", "PA", 0x180A}, {"es", "DO", 0x1C0A}, {"es", "VE", 0x200A}, {"es", "CO", 0x240A},
    {"es", "PE", 0x280A}, {"es", "AR", 0x2C0A}, {"es", "EC", 0x300A}, {"es", "CL", 0x340A},
    {"es", "UY", 0x380A}, {"es", "PY", 0x3C0A}, {"es", "BO", 0x400A}, {"es", "SV", 0x440A},
    {"es", "HN", 0x480A}, {"es", "NI", 0x4C0A},
    {"et", "EE", 0x0425},
    {"eu", "ES", 0x042D},
    {"fa", "IR", 0x0429},
    {"fi", "FI", 0x040B},
    {"fo", "FO", 0x0438},
    {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C}, {"fr", "CH", 0x100C},
    {"fr", "LU", 0x140C}, {"fr", "MC", 0x180C},
    {"gl", "ES", 0x0456},
    {"gu", "IN", 0x0447},
    {"he", "IL", 0x040D}, {"iw", "IL", 0x040D},
    {"hi", "IN", 0x0439},
    {"hr", "HR", 0x041A},
    {"hu", "HU", 0x040E},
    {"hy", "AM", 0x042B},
    {"id", "ID", 0x0421}, {"in", "ID", 0x0421},
    {"is", "IS", 0x040F},
    {"it", "IT", 0x0410}, {"it", "CH", 0x0810},
    {"ja", "JP", 0x0411},
    {"ka", "GE", 0x0437},
    {"kn", "IN", 0x044B},
    {"kk", "KZ", 0x043F},
    {"kok", "IN", 0x0457},
    {"ko", "KR", 0x0412},
    {"ky", "KG", 0x0440},
    {"lt", "LT", 0x0427},
    {"lv", "LV", 0x0426},
    {"ml", "IN", 0x044C},
    {"mr", "IN", 0x044E},
    {"mk", "MK", 0x042F},
    {"mn", "MN", 0x0450},
    {"ms", "MY", 0x043E}, {"ms", "BN", 0x083E},
    {"nl", "NL", 0x0413}, {"nl", "BE", 0x0813},
    {"nb", "NO", 0x0414}, {"no", "NO", 0x0414}, {"nn", "NO", 0x0814},
    {"or", "IN", 0x0448},
    {"pa", "IN", 0x0446},
    {"pl", "PL", 0x0415},
    {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816},
    {"ro", "RO", 0x0418},
    {"ru", "RU", 0x0419},
    {"sa", "IN", 0x044F},
    {"sk", "SK", 0x041B},
    {"sl", "SI", 0x0424},
    {"sq", "AL", 0x041C},
    {"sr", "RS", 0x0C1A}, {"sr", "CS", 0x0C1A},
    {"sv", "SE", 0x041D}, {"sv", "FI", 0x081D},
    {"sw", "KE", 0x0441},
    {"syr", "SY", 0x045A},
    {"ta", "IN", 0x0449},
    {"te", "IN", 0x044A},
    {"th", "TH", 0x041E},
    {"tr", "TR", 0x041F},
    {"tt", "RU", 0x0444},
    {"uk", "UA", 0x0422},
    {"ur", "PK", 0x0420}, {"ur", "IN", 0x0820},
    {"uz", "UZ", 0x0443},
    {"vi", "VN", 0x042A},
};

// The build stamp and project identifier the program registered.
struct BuildInfo {
  // Both stay null until SetBuildInfo is called, and BuildText turns a null into an empty string.
  BuildTextFunction buildStamp = nullptr;
  BuildTextFunction projectId = nullptr;
};
// A single record for the whole process, filled by SetBuildInfo and read by PLATFORM_INFO.
BuildInfo& RegisteredBuildInfo() {
  static BuildInfo info;
  return info;
}

// Calls the registered function on each query, so its answer is never cached.
RtString BuildText(BuildTextFunction function) {
  return function != nullptr ? function() : RtString();
}

RtString GlEntryPointAnswer(std::string_view name) {
  // Without the runtime's context there is no driver to ask; a name with a NUL
  // inside would silently be looked up shortened.
  if (!platform::GlContextCurrent()) return RtString("0");
  if (name.find('\0') != std::string_view::npos) return RtString("0");
  // The name is copied into a std::string so the platform gets a NUL-terminated text holding
  // exactly the bytes checked above.
  return RtString(platform::GlEntryPointKnown(std::string(name).c_str()) ? "1" : "0");
}

}  // namespace

// Each byte becomes two upper-case digits, high half first: bytes 0x0A 0xF3 give "0AF3", and zero
// bytes give an empty string.
std::string BytesToHex(const void* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* in = static_cast<const unsigned char*>(bytes);
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[in[i] >> 4];
    text += kDigits[in[i] & 0x0F];
  }
  return text;
}

std::string MachineIdentifier(std::uint32_t volumeSerial) {
  // Example: if the XOR gives 0x12345678, the bytes are 78 56 34 12 and the answer is "78563412",
  // always eight upper-case hex digits.
  std::uint32_t value = volumeSerial ^ kMachineMask;
  // Least significant byte first, whatever the host's byte order.
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return BytesToHex(bytes, sizeof bytes);
}

// Returns 0 when the language is in no row. "de_AT.UTF-8" gives language "de" and territory "AT",
// an exact match. "fr_XX" has no territory match and falls back to the first fr row, while "C"
// matches nothing.
std::uint16_t LanguageIdFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::size_t languageEnd = locale.find_first_of("_.@");
  std::string_view language = locale.substr(0, languageEnd);
  std::string_view territory;
  // A territory is read only when an underscore ends the language. "en.UTF-8" or "en@euro" leave
  // it empty, so only the language's first row can answer.
  if (languageEnd != std::string_view::npos && locale[languageEnd] == '_') {
    std::string_view rest = locale.substr(languageEnd + 1);
    territory = rest.substr(0, rest.find_first_of(".@"));
  }
  std::uint16_t fallback = 0;
  for (const LocaleRow& row : kLocales) {
    // The comparison is exact and case-sensitive, so "DE_at" matches no row and gives 0.
    if (language != row.language) continue;
    if (territory == row.territory) return row.id;
    if (fallback == 0) fallback = row.id;
  }
  return fallback;
}

// Every row and id is scanned without stopping early, so an id listed in two rows takes the later
// row's code. An id found nowhere, 0 included, keeps "EN".
std::string LanguageCode(std::uint16_t languageId) {
  std::string code = "EN";
  for (const LanguageRow& row : kLanguages) {
    for (std::uint16_t id : row.ids) {
      if (id == 0) break;
      if (id == languageId) code = row.code;
    }
  }
  // Shifting from 'A' to 'a' lowers upper-case letters, and every code in the table is upper case.
  for (char& c : code) c = static_cast<char>(c - 'A' + 'a');
  // Two codes differ from their table spelling: EL answers "gr" and EN answers "us", so every
  // English identifier ends as "us".
  if (code == "el") return "gr";
  if (code == "en") return "us";
  return code;
}

// Gives the year in full, then month, day, hour, minute and second each zero-padded to two digits;
// snprintf cuts anything past the buffer's 63 characters.
std::string FormatDateTime(const platform::LocalDateTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld-%02d-%02d %02d:%02d:%02d",
                static_cast<long long>(time.year), time.month, time.day, time.hour, time.minute,
                time.second);
  return text;
}

}  // namespace ravelin::files

namespace ravelin {
// Replaces both registrations at once. A null for either makes the matching COMPILED or HOSTID
// query answer empty.
void SetBuildInfo(BuildTextFunction buildStamp, BuildTextFunction projectId) {
  files::BuildInfo& info = files::RegisteredBuildInfo();
  info.buildStamp = buildStamp;
  info.projectId = projectId;
}
}  // namespace ravelin

// Takes the key by reference and upper-cases it in place, so the caller's string is changed by the
// call.
RtString PLATFORM_INFO(RtString& key) {
  using namespace ravelin;
  // The entry-point name keeps the caller's spelling; only the key is upper-cased.
  const std::string asWritten(key.Data(), key.Length());
  STR_UPPER_IN_PLACE(key);
  // Compared by length, so text after an embedded NUL cannot pass for a key.
  const std::string_view k(key.Data(), key.Length());

  // An empty key names the operating system.
  if (k.empty()) return RtString("LINUX");
  // The prefix is matched on the upper-cased key, so "glext:" works as well. The name after its
  // six characters is taken from the original spelling and keeps its case.
  if (k.starts_with("GLEXT:")) {
    return files::GlEntryPointAnswer(std::string_view(asWritten).substr(6));
  }
  if (k == "ID") {
    // The serial starts at kDefaultVolumeSerial and is handed by reference to
    // platform::MachineIdPrefix before it is masked and printed.
    std::uint32_t serial = files::kDefaultVolumeSerial;
    platform::MachineIdPrefix(serial);
    return RtString(files::MachineIdentifier(serial).c_str());
  }
  if (k == "DEVICE") return RtString("DESKTOP");
  if (k == "TIME") {
    platform::LocalDateTime now;
    // A failed clock read answers NO_DATA rather than a made-up time.
    if (!platform::LocalTimeNow(now)) return RtString("NO_DATA");
    return RtString(files::FormatDateTime(now).c_str());
  }
  // The percentage is turned into text by NumberToText, the same as any number the program prints.
  if (k == "BATTERY") return NumberToText(static_cast<RtNumber>(platform::BatteryPercent()));
  // Both build answers call the function registered through SetBuildInfo, and are empty when none
  // was registered.
  if (k == "COMPILED") return files::BuildText(files::RegisteredBuildInfo().buildStamp);
  if (k == "HOSTID") return files::BuildText(files::RegisteredBuildInfo().projectId);
  if (k == "LOCALE") {
    // The UI locale name is mapped to an identifier and then to a lower-case code, so a locale
    // that matches no row answers "us".
    std::uint16_t id = files::LanguageIdFromLocale(platform::UiLocaleName());
    return RtString(files::LanguageCode(id).c_str());
  }
  if (k == "DOCUMENTS") {
    std::string folder;
    // A folder the platform cannot find answers NO_DATA, the same as an unknown key.
    if (!platform::DocumentsFolder(folder)) return RtString("NO_DATA");
    return RtString(folder.c_str());
  }
  // Keys are compared whole, so one that only starts like a known key, such as "IDX", also ends
  // here.
  return RtString("NO_DATA");
}
