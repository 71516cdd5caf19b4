#include "files/settings_table.h"

#include <algorithm>

#include "files/memory_file_name.h"
#include "files/resolver.h"
#include "files/text_line_reader.h"
#include "files/virtual_file.h"
#include "files/virtual_file_lines.h"
#include "platform/files.h"
#include "values/ascii_case.h"

namespace ravelin::files {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsName(char c) { return IsBlank(c) || c == '\0' || c == '='; }

std::string_view SkipBlanks(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  return text.substr(at);
}

std::size_t NameLength(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && !EndsName(text[length])) ++length;
  return length;
}

// Removes a key or section by moving the last entry into its place.
template <typename T>
void RemoveByMovingLast(std::vector<T>& list, typename std::vector<T>::iterator at) {
  if (at != list.end() - 1) *at = std::move(list.back());
  list.pop_back();
}

template <typename T, typename Name>
auto FindByName(T& list, std::string_view wanted, Name name) {
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& entry) { return EqualIgnoringAsciiCase(name(entry), wanted); });
}

// Builds sections line by line; keys before the first header belong to a
// section with an empty name, and a header without keys makes no section.
class SettingsReader {
 public:
  explicit SettingsReader(std::vector<SettingsSection>& sections) : sections_(sections) {}

  void Line(std::string_view text) {
    // A NUL ends the line, as it ends the text of a line read by the program.
    text = text.substr(0, text.find('\0'));
    text = SkipBlanks(text);
    if (text.empty() || text.front() == ';') return;
    if (text.front() == '[') {
      Header(text.substr(1));
    } else {
      KeyLine(text);
    }
  }

  void Finish() { Flush(); }

 private:
  void Flush() {
    if (pending_.keys.empty()) return;
    sections_.push_back(pending_);
    pending_.keys.clear();
  }

  void Header(std::string_view text) {
    Flush();
    text = SkipBlanks(text);
    std::string_view name = text.substr(0, NameLength(text));
    if (!name.empty() && name.back() == ']') name.remove_suffix(1);
    if (!name.empty()) pending_.name = name;
  }

  void KeyLine(std::string_view text) {
    const std::size_t keyLength = NameLength(text);
    if (keyLength == text.size()) return;
    const std::string_view key = text.substr(0, keyLength);
    std::string_view rest = text.substr(keyLength);
    if (rest.front() != '=') {
      rest = SkipBlanks(rest);
      if (rest.empty() || rest.front() != '=') return;
    }
    rest = SkipBlanks(rest.substr(1));
    if (rest.empty()) return;
    // Trailing control bytes and bytes of 128 and above go; trailing blanks stay.
    while (!rest.empty() && static_cast<signed char>(rest.back()) < 32) rest.remove_suffix(1);
    pending_.keys.push_back({std::string(key), std::string(rest)});
  }

  std::vector<SettingsSection>& sections_;
  SettingsSection pending_;
};

}  // namespace

void SettingsTable::Open(std::string_view name) {
  WriteBack();
  Load(name);
}

void SettingsTable::Load(std::string_view name) {
  dirty_ = false;
  sections_.clear();
  ResolveResult resolved = GeneralResolver().Resolve(name, true);
  // A file that is nowhere yet is created under the name the program gave,
  // also when the program carries a pack that lacks it.
  fileName_ = resolved.found || !resolved.name.empty() ? resolved.name : std::string(name);
  writeBackPath_ = IsMemoryFileName(fileName_) ? fileName_ : platform::AbsolutePath(fileName_);
  VirtualFile file;
  if (!resolved.found || !file.Open(resolved.name)) return;
  SettingsReader reader(sections_);
  VirtualFileLines lines(file);
  for (std::string text; ReadTextLine(lines, text, kWholeLine);) reader.Line(text);
  reader.Finish();
}

void SettingsTable::WriteBack() {
  if (!dirty_ || fileName_.empty() || IsMemoryFileName(fileName_)) return;
  std::string text;
  for (const SettingsSection& section : sections_) {
    text += "[" + section.name + "]\r\n";
    for (const SettingsKey& key : section.keys) text += key.key + "=" + key.value + "\r\n";
  }
  // Failures are silent: at the end of a run there is no one left to tell.
  platform::ReplaceFileContents(writeBackPath_, text.data(), text.size());
  dirty_ = false;
}

void SettingsTable::Close() {
  WriteBack();
  sections_.clear();
  fileName_.clear();
  writeBackPath_.clear();
}

const std::string* SettingsTable::Find(std::string_view section, std::string_view key) const {
  auto s = FindByName(sections_, section, [](const SettingsSection& e) -> std::string_view { return e.name; });
  if (s == sections_.end()) return nullptr;
  auto k = FindByName(s->keys, key, [](const SettingsKey& e) -> std::string_view { return e.key; });
  return k == s->keys.end() ? nullptr : &k->value;
}

void SettingsTable::Put(std::string_view section, std::string_view key, std::string_view value) {
  auto sectionName = [](const SettingsSection& e) -> std::string_view { return e.name; };
  auto s = FindByName(sections_, section, sectionName);
  if (key.empty()) {
    // A removal is a change like any other: the file must lose the section too.
    if (s != sections_.end()) {
      RemoveByMovingLast(sections_, s);
      dirty_ = true;
    }
    return;
  }
  if (s == sections_.end()) {
    sections_.push_back({std::string(section), {}});
    s = sections_.end() - 1;
  }
  dirty_ = true;
  auto k = FindByName(s->keys, key, [](const SettingsKey& e) -> std::string_view { return e.key; });
  if (k == s->keys.end()) {
    s->keys.push_back({std::string(key), std::string(value)});
  } else if (value.empty()) {
    RemoveByMovingLast(s->keys, k);
  } else {
    k->value = value;
  }
}

SettingsTable& Settings() {
  static SettingsTable& table = *new SettingsTable;  // never destroyed: the files' stop writes it back
  return table;
}

}  // namespace ravelin::files
