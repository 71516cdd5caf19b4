/*
 * Parses the frames option, decides which frame indices it keeps, names their files and writes one
 * frame as a PNG. ParseFramesOption splits the folder off at the first comma, then reads the
 * comma-separated key=value items into a FramesOption. For each frame, FrameWanted decides whether
 * to save it and FrameFileName names the file. SaveDrawnFrame grabs the window picture, encodes it
 * and replaces the file.
 */
#include "gfx2d/frame_files.h"

#include <GL/gl.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "gfx2d/picture_save.h"
#include "gfx2d/picture_writers.h"
#include "gfx2d/renderer2d.h"
#include "gfx2d/window_grab.h"
#include "platform/files.h"

namespace ravelin {

namespace {
// Upper bound on every numeric option; it has 13 digits, the length WholeNumber accepts.
constexpr std::int64_t kFrameOptionLimit = 1'000'000'000'000;

bool WholeNumber(std::string_view text, std::int64_t low, std::int64_t& value) {
  // Refusing text longer than 13 characters keeps from_chars far from int64 overflow; a leading
  // '+' or a space fails, since from_chars accepts neither.
  if (text.empty() || text.size() > 13) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used: "12x" reads 12, but end stops short and the value is refused.
  return error == std::errc() && end == text.data() + text.size() && value >= low &&
         value <= kFrameOptionLimit;
}
}  // namespace

FramesOptionParse ParseFramesOption(std::string_view text) {
  FramesOptionParse result;
  std::size_t comma = text.find(',');
  result.option.folder = std::string(text.substr(0, comma));
  if (result.option.folder.empty()) {
    result.error = "no folder before the options";
    return result;
  }
  bool seenEvery = false, seenFrom = false, seenCount = false;
  // Each pass drops the item just read; after the last item comma is npos, which ends the loop.
  while (comma != std::string_view::npos) {
    text.remove_prefix(comma + 1);
    comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t equals = item.find('=');
    const std::string_view key = item.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
    std::int64_t* target = nullptr;
    bool* seen = nullptr;
    std::int64_t low = 0;
    if (key == "every") {
      target = &result.option.every, seen = &seenEvery, low = 1;
    } else if (key == "from") {
      target = &result.option.from, seen = &seenFrom, low = 0;
    } else if (key == "count") {
      target = &result.option.count, seen = &seenCount, low = 1;
    } else {
      // An empty item, left by a trailing or doubled comma, also ends up here.
      result.error = "unknown option '" + std::string(item.substr(0, 40)) + "' (every=, from=, count=)";
      return result;
    }
    if (*seen) {
      result.error = "'" + std::string(key) + "' given twice";
      return result;
    }
    *seen = true;
    if (equals == std::string_view::npos || !WholeNumber(value, low, *target)) {
      result.error = "'" + std::string(key) + "' needs a whole number of at least " + std::to_string(low) +
                     ", not '" + std::string(value.substr(0, 40)) + "'";
      return result;
    }
  }
  result.ok = true;
  return result;
}

bool FrameWanted(const FramesOption& option, std::int64_t frame) {
  // An every below 1 keeps nothing and keeps the modulo below from dividing by zero.
  if (frame < option.from || option.every < 1) return false;
  const std::int64_t step = frame - option.from;
  if (step % option.every != 0) return false;
  // With from=10, every=5 and count=3 the kept frames are 10, 15 and 20; frame 25 gives step 15,
  // and 15 / 5 = 3 is not below 3.
  return option.count < 0 || step / option.every < option.count;
}

std::string FrameFileName(std::int64_t frame) {
  char name[40];
  // %06lld pads to six digits; a larger index such as 1234567 prints all its digits and still fits
  // the buffer.
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
  return name;
}

bool SaveDrawnFrame(Renderer2D& renderer, const std::string& path) {
  BgrPicture picture;
  std::vector<std::uint8_t> rows;
  if (!ReadWindowPicture(renderer, rows, picture)) return false;
  std::vector<std::uint8_t> png;
  if (!EncodePng(picture, std::nullopt, png)) return false;
  platform::ProgramFile file;
  if (!file.Open(path, platform::ProgramFile::Mode::ReplaceAndOpen)) return false;
  // A short write counts as a failure.
  return file.Write(png.data(), png.size()) == png.size();
}

}  // namespace ravelin
