/*
 * Lets the program call Resolver::Resolve and reports whether the name was found.
 */
#include <string_view>

#include "files/resolver.h"
#include "ravelin.h"

bool RESOLVE(ravelin::files::Resolver& resolver, const RtString& name, bool keepInMemory,
             RtString& resolvedName) {
  // Passing the length keeps an embedded NUL, which Resolve then refuses.
  ravelin::files::ResolveResult result =
      resolver.Resolve(std::string_view(name.Data(), name.Length()), keepInMemory);
  resolvedName = result.name.c_str();
  return result.found;
}
