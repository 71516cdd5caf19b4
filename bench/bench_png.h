// PNG files for the benchmarks, read and written with libpng directly: the
// pictures the comparison programs draw, and large test pictures made on the fly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// 8-bit RGBA, rows top to bottom; any PNG libpng reads is converted to it.
// Through libpng's simplified API (png_image).
bool ReadPngRgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
// The same through libpng's row API with its own transforms to RGBA; `rows`
// is scratch kept by the caller between reads.
bool ReadPngRgbaRows(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::vector<std::uint8_t*>& rows);
bool WritePngRgba(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// 8-bit pixels of 1 (grey), 3 (RGB) or 4 (RGBA) channels, rows top to bottom.
bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

}  // namespace bench
