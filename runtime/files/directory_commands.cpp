// The current folder and folder listings.
#include <algorithm>
#include <vector>

#include "files/file_names.h"
#include "files/wildcard.h"
#include "platform/paths.h"
#include "ravelin.h"

RtString DIR_CURRENT() {
  std::string folder = ravelin::platform::CurrentDirectory();
  if (folder.empty()) return {};  // the folder was removed under the process
  if (folder.back() != '/') folder += '/';
  return folder.c_str();
}

RtNumber DIR_SET(const RtString& path) {
  using namespace ravelin;
  Errors().errorCode = 0;
  const std::string_view name = files::TextOf(path);
  if (!files::UsableFileName(name) || !platform::ChangeDirectory(std::string(name))) {
    RecordError(kErrorNoSuchFile);
    return 0;
  }
  return 1;
}

RtNumber DIR_LIST(const RtString& pattern, RtStringArray& names) {
  using namespace ravelin;
  std::vector<platform::DirectoryEntry> entries;
  platform::ListDirectory(".", entries);  // an unreadable folder lists nothing
  std::vector<RtString> folders, files;
  for (const platform::DirectoryEntry& entry : entries) {
    if (entry.isDirectory) {
      folders.emplace_back(entry.name.c_str());  // every folder, "." and ".." too, unfiltered
    } else if (files::WildcardMatch(files::TextOf(pattern), entry.name)) {
      files.emplace_back(entry.name.c_str());
    }
  }
  auto byNameIgnoringCase = [](const RtString& a, const RtString& b) { return STR_COMPARE_NOCASE(a, b) < 0; };
  std::sort(folders.begin(), folders.end(), byNameIgnoringCase);
  std::sort(files.begin(), files.end(), byNameIgnoringCase);
  names.Redim(static_cast<std::int32_t>(folders.size() + files.size()));
  std::int32_t at = 0;
  for (RtString& name : folders) names(at++).Swap(name);
  for (RtString& name : files) names(at++).Swap(name);
  // Each part of the count holds at most 65,535: a bigger part stops there
  // rather than carry into the folders (the list itself stays whole).
  constexpr std::size_t kMostPerPart = 65535;
  return static_cast<RtNumber>(std::min(folders.size(), kMostPerPart)) * 65536.0 +
         static_cast<RtNumber>(std::min(files.size(), kMostPerPart));
}
