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
    table.Load(MemoryFileName(static_cast<std::uint32_t>(size), id));
    for (const SettingsSection& section : table.Sections()) {
      for (const SettingsKey& key : section.keys) table.Find(section.name, key.key);
    }
    table.Put("video", "width", "1024");
    table.Put("video", "", "");
    table.Find("VIDEO", "WIDTH");
  }
  ReleaseMemoryBlock(id);
  return 0;
}
