// Colour integers the 2D drawing tests draw with and look for.
#pragma once

#include "ravelin.h"

inline constexpr RtInt kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
inline constexpr RtInt kKey = 0x8000FF;  // the transparent key colour
