/*
 * Loads a multi-part object from an INI-form list. Textures are numbered keys of the "textures"
 * section; each part's .kvx and its two texture numbers come from the "objects" section. All names
 * are relative to the list's folder. Any failure releases the whole slot.
 */
#include "gfx3d/kvw_list_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "files/settings_table.h"
#include "gfx3d/kvx_file.h"
#include "gfx3d/slot_textures.h"
#include "ravelin.h"
#include "values/ascii_case.h"

namespace ravelin::gfx3d {
namespace {

// A number from a value text, as every value of the list is read; a missing
// key reads as "NO_DATA", which is 0.
double NumberOf(const files::SettingsTable& list, std::string_view section, const std::string& key) {
  const std::string* value = list.Find(section, key);
  return TextToNumber(RtString(value != nullptr ? value->c_str() : "NO_DATA"));
}

std::string TextOf(const files::SettingsTable& list, std::string_view section, const std::string& key) {
  const std::string* value = list.Find(section, key);
  return value != nullptr ? *value : "NO_DATA";
}

// A count read from the list, never more than the keys its section has: a
// list cannot name more entries than it holds lines.
std::size_t CountOf(const files::SettingsTable& list, std::string_view section) {
  const double count = NumberOf(list, section, "count");
  std::size_t keys = 0;
  for (const files::SettingsSection& s : list.Sections()) {
    // When several sections match, the last one's keys count.
    if (EqualIgnoringAsciiCase(s.name, section)) keys = s.keys.size();
  }
  // Example: count 5 in a section of 3 keys gives 3, and count 2.7 gives 2. A count of 0.5, a
  // missing count or NaN gives 0. The "count" key is itself among the keys.
  if (!(count >= 1)) return 0;
  return count >= static_cast<double>(keys) ? keys : static_cast<std::size_t>(count);
}

}  // namespace

bool IsObjectList(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), ";KVW", 4) == 0;
}

std::string ListFolder(std::string_view listName) {
  const std::size_t cut = listName.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string() : std::string(listName.substr(0, cut + 1));
}

int StoredTextureNumber(double value) {
  if (std::isnan(value)) return 0;
  // The value is clamped before the conversion so huge values stay in int range. So 3 stores 2, 0
  // stays 0 and -1 stays -1.
  const int number = static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
  return number > 0 ? number - 1 : number;
}

bool LoadObjectList(std::string_view listName, ObjectSlot& slot, VertexBudget budget) {
  files::SettingsTable list;
  list.Load(listName);
  const std::string folder = ListFolder(listName);

  const std::size_t textureCount = CountOf(list, "textures");
  for (std::size_t t = 1; t <= textureCount; ++t) {
    const std::string name = folder + TextOf(list, "textures", std::to_string(t));
    const int sprite = LoadSlotTexture(name);
    if (sprite < 0) {
      LogLoadFailure(LoadFailure::Read, name);
      slot.Release();
      return false;
    }
    slot.textures.push_back(sprite);
  }

  const std::size_t partCount = CountOf(list, "objects");
  if (partCount == 0) {
    LogLoadFailure(LoadFailure::Read, listName);  // a list of no parts is no object
    slot.Release();
    return false;
  }
  slot.parts.resize(partCount);
  // The budget is one copy passed by reference to every part, so each part draws on what earlier
  // parts left.
  for (std::size_t p = 1; p <= partCount; ++p) {
    MeshObjectX& part = slot.parts[p - 1];
    const std::string key = std::to_string(p);
    if (!LoadKvx(folder + TextOf(list, "objects", key), part, budget)) {
      slot.Release();
      return false;
    }
    // Keys "1ta" and "1tb" give part 1's texture numbers; missing ones read 0 and stay 0.
    part.textureA = StoredTextureNumber(NumberOf(list, "objects", key + "ta"));
    part.textureB = StoredTextureNumber(NumberOf(list, "objects", key + "tb"));
  }
  return true;
}

}  // namespace ravelin::gfx3d
