// The shared libraries DECLARE opened, kept open until the end of the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravelin::files {

class ModuleRegistry {
 public:
  // The module registered under exactly this name (names are stored in lower
  // case, so a name with capitals is opened and registered again); otherwise
  // opens it and registers it. Null when it cannot be opened. Names of Windows
  // libraries ("user32.dll") are refused without asking the loader: no such
  // library exists here, and a file of that name is not one we should run.
  void* Open(std::string_view name);
  // Closes every registered module once, in the order they were opened.
  void ReleaseAll();
  // Changes with every ReleaseAll, so addresses found before it are known stale.
  std::uint32_t Generation() const { return generation_; }
  std::size_t Size() const { return handles_.size(); }

 private:
  // Two lists appended together, as the loader's handles and the names they were opened by.
  std::vector<void*> handles_;
  std::vector<std::string> names_;
  std::uint32_t generation_ = 1;
};

ModuleRegistry& LoadedModules();  // the process-wide registry

}  // namespace ravelin::files
