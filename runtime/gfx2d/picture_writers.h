// Saved pictures: BMP (our own writer) and PNG (through libpng), made in
// memory from rows read back from OpenGL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ravelin {

struct RgbColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const RgbColour&) const = default;
};

// A picture as OpenGL reads it back: rows of blue, green, red bytes, the
// bottom row first, each row `stride` bytes apart.
struct BgrPicture {
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
  std::span<const std::uint8_t> rows;  // at least stride x height bytes
};

// The transparency colour in a saved picture: pixels of the colour the
// display stored for the key are written as the exact key, so a file saved
// from a display that quantised the key loads back with the key intact.
struct KeyColours {
  RgbColour stored;
  RgbColour exact;
};

// Whether a saved picture of this name is a PNG: longer than 4 characters and
// ending in ".png", in either case. Every other name is saved as a BMP.
bool SavesAsPng(std::string_view name);

// A 24-bit BMP: 54-byte header, rows bottom-up padded to 4 bytes.
std::vector<std::uint8_t> EncodeBmp(const BgrPicture& picture, const std::optional<KeyColours>& key);

// An 8-bit RGBA PNG, rows top-down, opaque except for key pixels, which get
// alpha 0 so the transparency survives a load of the file. False when libpng fails.
bool EncodePng(const BgrPicture& picture, const std::optional<KeyColours>& key, std::vector<std::uint8_t>& out);

}  // namespace ravelin
