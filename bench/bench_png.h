// PNG files for the benchmarks, read and written with libpng directly: the
// pictures the comparison programs draw, and large test pictures made on the fly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// 8-bit RGBA, rows top to bottom; any PNG libpng reads is converted to it.
bool ReadPngRgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
bool WritePngRgba(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace bench
