// The shared libraries DECLARE opened, kept open until the end of the run, and
// the C declarations of the functions found in them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/c_declaration.h"

namespace ravelin::files {

class ModuleRegistry {
 public:
  // The module registered under exactly this name (file names differ by
  // case here, so "LIBX.so" and "libx.so" are two modules); otherwise opens
  // it and registers it. Null when it cannot be opened. Names of Windows
  // libraries ("user32.dll") are refused without asking the loader: no such
  // library exists here, and a file of that name is not one we should run.
  void* Open(std::string_view name);
  // Closes every registered module once, in the order they were opened, and
  // forgets the declarations.
  void ReleaseAll();
  // A number for this declaration (from 1; the same number for a declaration
  // with the same types), valid until the next ReleaseAll.
  std::uint32_t AddDeclaration(CDeclaration declaration);
  const CDeclaration* Declaration(std::uint32_t number) const;  // null for 0 or an unknown number
  // Changes with every ReleaseAll, so addresses found before it are known stale.
  std::uint32_t Generation() const { return generation_; }
  std::size_t Size() const { return handles_.size(); }

 private:
  // Two lists appended together, as the loader's handles and the names they were opened by.
  std::vector<void*> handles_;
  std::vector<std::string> names_;
  std::vector<CDeclaration> declarations_;  // number n is declarations_[n - 1]
  std::uint32_t generation_ = 1;
};

ModuleRegistry& LoadedModules();  // the process-wide registry

}  // namespace ravelin::files
