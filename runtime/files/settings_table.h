// INI-style settings held in memory: sections of key = value pairs, loaded
// from a file (disk, pack or memory) and written back when changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravelin::files {

struct SettingsKey {
  std::string key;
  std::string value;
};

struct SettingsSection {
  std::string name;
  std::vector<SettingsKey> keys;
};

class SettingsTable {
 public:
  SettingsTable() = default;
  SettingsTable(const SettingsTable&) = delete;
  SettingsTable& operator=(const SettingsTable&) = delete;

  // Writes the current table back, then loads the named file.
  void Open(std::string_view name);
  // Replaces the table with the named file's settings; a file that cannot be
  // found or opened gives an empty table. Also for other readers of the format.
  void Load(std::string_view name);
  // Writes a changed table to the file it came from (never to a "mem://" name).
  void WriteBack();
  // Writes back, then empties the table and forgets its file.
  void Close();

  // First section, then first key matching, ignoring case; null when missing.
  const std::string* Find(std::string_view section, std::string_view key) const;
  // An empty key removes the first matching section; an empty value removes an existing key
  // and stores an empty value for a new one.
  void Put(std::string_view section, std::string_view key, std::string_view value);

  const std::vector<SettingsSection>& Sections() const { return sections_; }
  const std::string& FileName() const { return fileName_; }
  bool Dirty() const { return dirty_; }

 private:
  std::vector<SettingsSection> sections_;
  std::string fileName_;       // the name the table was loaded from
  std::string writeBackPath_;  // the same file, independent of later folder changes
  bool dirty_ = false;
};

// The program's settings table: created empty, written back by StopFiles.
SettingsTable& Settings();

}  // namespace ravelin::files
