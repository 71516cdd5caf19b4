// Saving the window's picture or a sprite's texture to a BMP or PNG file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ravelin {

class Renderer2D;
struct BgrPicture;

// Reads the window as drawn so far (its back buffer) into rows, bottom row
// first, and describes them in picture. False without a live GL context.
bool ReadWindowPicture(Renderer2D& renderer, std::vector<std::uint8_t>& rows, BgrPicture& picture);

// The whole window as drawn so far (its back buffer). False when the file
// cannot be written.
bool SaveWindow(Renderer2D& renderer, std::string_view name);
// The sprite's picture from its texture. False for an empty slot or when the
// file cannot be written.
bool SaveSprite(Renderer2D& renderer, int slot, std::string_view name);

}  // namespace ravelin
