// C function declarations as DECLARE may be given them: "float scale(float x, int n)".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foreign_call.h"

namespace ravelin::files {

struct CDeclaration {
  std::string name;  // the function's symbol
  platform::CType result = platform::CType::kVoid;
  std::vector<platform::CType> parameters;
  bool variadic = false;  // the list ends in "..."
};

// Whether a DECLARE name is meant as a declaration rather than a bare symbol.
inline bool IsCDeclaration(std::string_view text) { return text.find('(') != std::string_view::npos; }

// Reads the declaration of a function that takes and returns scalars: integers
// of every width (long, size_t and the <stdint.h> names as this machine has
// them), float, double, and pointers to anything (struct and unknown type names
// only behind a '*'). Parameter names, const and volatile are allowed and
// ignored; an array parameter is a pointer; "(void)" and "()" take nothing;
// "..." ends a list of at least one parameter. Nullopt for anything else:
// structs by value, long double, function pointers, or more parameters than
// a call may have.
std::optional<CDeclaration> ParseCDeclaration(std::string_view text);

}  // namespace ravelin::files
