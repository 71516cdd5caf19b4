// libFuzzer target: any bytes as a settings file, read from a memory block,
// then queried and changed. Never a crash, never a read past the data.
#include <cstddef>
#include <cstdint>

#include "files/memory_file_name.h"
#include "files/settings_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravelin::files;
  MemoryBlockId id = RegisterMemoryBlock(MemoryBlock(data, data + size));
  {
    SettingsTable table;  // a table from a memory name is never written back
    table.load(MemoryFileName(static_cast<std::uint32_t>(size), id));
    for (const SettingsSection& section : table.sections()) {
      for (const SettingsKey& key : section.keys) table.find(section.name, key.key);
    }
    table.put("video", "width", "1024");
    table.put("video", "", "");
    table.find("VIDEO", "WIDTH");
  }
  ReleaseMemoryBlock(id);
  return 0;
}
