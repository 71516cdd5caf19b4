// Facts about the machine and the user for platform queries: machine id,
// battery, language, documents folder, local time and GL entry points.
#include <dirent.h>  // Required for: opendir(), readdir(), closedir()
#include <dlfcn.h>   // Required for: dlopen(), dlsym(), dlclose()
#include <fcntl.h>   // Required for: open(), O_NONBLOCK
#include <sys/stat.h>  // Required for: fstat(), S_ISREG
#include <unistd.h>  // Required for: close()

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/descriptor_io.h"
#include "platform/environment.h"
#include "platform/machine_info.h"
#include "platform/window.h"

namespace ravelin::platform {

namespace {

// Whole small regular file, at most maxBytes; pipes and devices are refused so
// a planted FIFO can never block the caller.
bool ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    text.assign(maxBytes, '\0');
    text.resize(ReadFully(fd, text.data(), text.size()));
  }
  close(fd);
  return ok;
}

std::string UnderRoot(const std::string& root, const char* relative) {
  std::string path = root.empty() ? std::string("/") : root;
  if (path.back() != '/') path += '/';
  return path + relative;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal 0..100 with an optional line end; firmware reporting above 100 while
// charging is clamped, anything else unusable gives -1.
int ParseCapacity(const std::string& text) {
  std::size_t end = text.find_first_of("\r\n");
  std::string digits = text.substr(0, end);
  if (digits.empty() || digits.size() > 9) return -1;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return std::min(value, 100);
}

std::string Environment(const char* name) {
  return EnvironmentValue(name).value_or(std::string());
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs file: a quoted text that is
// either absolute or starts with $HOME; backslash escapes the next character.
// The last valid assignment wins, as when the shell sources the file.
bool DocumentsFromUserDirs(const std::string& file, const std::string& home, std::string& path) {
  static constexpr char kKey[] = "XDG_DOCUMENTS_DIR=";
  bool found = false;
  std::size_t lineStart = 0;
  while (lineStart < file.size()) {
    std::size_t lineEnd = file.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = file.size();
    std::string_view line(file.data() + lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(sizeof kKey - 1);
    if (line.empty() || line.front() != '"') continue;
    std::string value;
    bool closed = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed || value.find('\0') != std::string::npos) continue;
    if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    } else if (!value.starts_with("/")) {
      continue;
    }
    path = value;
    found = true;
  }
  return found;
}

}  // namespace

bool MachineIdPrefix(std::uint32_t& value, const std::string& root) {
  std::string text;
  if (!ReadSmallFile(UnderRoot(root, "etc/machine-id"), 64, text) || text.size() < 8) return false;
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    int digit = HexDigitValue(text[static_cast<std::size_t>(i)]);
    if (digit < 0) return false;
    result = (result << 4) | static_cast<std::uint32_t>(digit);
  }
  value = result;
  return true;
}

int BatteryPercent(const std::string& root) {
  std::string folder = UnderRoot(root, "sys/class/power_supply/");
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 255;
  std::vector<std::string> batteries;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.starts_with("BAT")) batteries.push_back(name);
  }
  closedir(dir);
  // Name order, so the answer does not depend on the directory's listing order.
  std::sort(batteries.begin(), batteries.end());
  for (const std::string& name : batteries) {
    std::string text;
    if (!ReadSmallFile(folder + name + "/capacity", 32, text)) continue;
    int percent = ParseCapacity(text);
    if (percent >= 0) return percent;
  }
  return 255;
}

std::string UiLocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = Environment(name);
    if (!value.empty()) return value;
  }
  return {};
}

bool DocumentsFolder(std::string& path) {
  std::string home = Environment("HOME");
  std::string configHome = Environment("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
  if (!configHome.starts_with("/")) configHome = home.empty() ? std::string() : home + "/.config";
  std::string file;
  if (!configHome.empty() &&
      ReadSmallFile(configHome + "/user-dirs.dirs", 64 * 1024, file) &&
      DocumentsFromUserDirs(file, home, path)) {
    return true;
  }
  if (home.empty()) return false;
  path = home + "/Documents";
  return true;
}

bool LocalTimeNow(LocalDateTime& now) {
  std::time_t seconds = std::time(nullptr);
  std::tm parts{};
  if (seconds == static_cast<std::time_t>(-1) || localtime_r(&seconds, &parts) == nullptr) {
    return false;
  }
  now.year = static_cast<std::int64_t>(parts.tm_year) + 1900;
  now.month = parts.tm_mon + 1;
  now.day = parts.tm_mday;
  now.hour = parts.tm_hour;
  now.minute = parts.tm_min;
  now.second = parts.tm_sec;
  return true;
}

bool GlEntryPointKnown(const char* name) {
  if (name == nullptr || name[0] == '\0' || GlProcAddress(name) == nullptr) return false;
  // The GLVND dispatcher hands out a stub for any name at all, so a non-null
  // address alone says nothing. A real entry point is one the GL library
  // itself exports; misspelt or invented names are not.
  void* library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return true;  // another GL library: its answer is all there is
  bool exported = dlsym(library, name) != nullptr;
  dlclose(library);
  return exported;
}

}  // namespace ravelin::platform
