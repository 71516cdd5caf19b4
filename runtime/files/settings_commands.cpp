// The program's settings-file commands over the process-wide settings table.
#include "files/file_names.h"
#include "files/settings_table.h"
#include "ravelin.h"

namespace {
// Settings are text: like the file they come from, they end at a NUL.
std::string_view TextUpToNul(const RtString& text) { return text.Data(); }
}  // namespace

void INI_OPEN(const RtString& name) { ravelin::files::Settings().Open(ravelin::files::TextOf(name)); }

RtString INI_GET(const RtString& section, const RtString& key) {
  const std::string* value =
      ravelin::files::Settings().Find(TextUpToNul(section), TextUpToNul(key));
  return value == nullptr ? RtString("NO_DATA") : RtString(value->c_str());
}

void INI_PUT(const RtString& section, const RtString& key, const RtString& value) {
  ravelin::files::Settings().Put(TextUpToNul(section), TextUpToNul(key), TextUpToNul(value));
}
