// Frames on file: the frames a run shows, saved as numbered PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravelin {

class Renderer2D;

// "<folder>[,every=N][,from=F][,count=C]": frames F, F+N, F+2N ... (C of them,
// or all) go to <folder>/frame-<index>.png. The folder name holds no comma.
struct FramesOption {
  std::string folder;
  std::int64_t every = 1;
  std::int64_t from = 0;
  std::int64_t count = -1;  // -1: no limit
};

struct FramesOptionParse {
  bool ok = false;
  std::string error;  // when not ok
  FramesOption option;
};

FramesOptionParse ParseFramesOption(std::string_view text);
// Whether the frame of this index is one the option saves.
bool FrameWanted(const FramesOption& option, std::int64_t frame);
// "frame-000123.png": six digits at least, so names sort as frames do.
std::string FrameFileName(std::int64_t frame);
// Writes the window's back buffer as a PNG through the runtime's own writer;
// false when it cannot be read or written.
bool SaveDrawnFrame(Renderer2D& renderer, const std::string& path);

}  // namespace ravelin
