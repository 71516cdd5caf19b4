// A string value's bytes as a std::string, for comparing in the value tests.
#pragma once

#include <string>

#include "ravelin.h"

inline std::string Text(const RtString& s) { return std::string(s.Data(), s.Length()); }
