/*
 * Parses the text encoding into a MeshObject in one forward pass. A NumberStream tokenises
 * everything after the first line, skipping blanks and '#' comments, and TextReader pulls from it
 * the version, the texture pair table, the faces and then each frame, in that order. Faces keep
 * only indices and a packed colour. Each frame's vertex list is read whole and then expanded into
 * one MeshVertex per face corner, so every frame has the same record count, and frames × corners
 * records are taken from the VertexBudget before any frame is built.
 */
#include "gfx3d/kvxa_text_reader.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace ravelin::gfx3d {
namespace {

// The number stream after the first line.
class NumberStream {
 public:
  explicit NumberStream(std::string_view text) : text_(text) {}

  // The next number; false at the end, on a token that is not wholly a
  // finite decimal number, or on an infinite or NaN value.
  bool Next(double& value) {
    // Blanks and comments are skipped first, so a token ends only at a separator, a '#' or the end
    // of the text.
    SkipSeparators();
    std::size_t end = at_;
    while (end < text_.size() && !IsSeparator(text_[end]) && text_[end] != '#') ++end;
    if (end == at_) return false;
    const char* first = text_.data() + at_;
    const char* last = text_.data() + end;
    // Only a '+' followed by something other than '-' is dropped: "+5" reads as 5, while "+" and
    // "+-5" stay as they are and fail in from_chars.
    if (*first == '+' && last - first > 1 && first[1] != '-') ++first;  // from_chars takes no '+'
    auto [stop, error] = std::from_chars(first, last, value);
    // The position moves past the token even when it fails; every caller stops at its first false,
    // so nothing is read after an error.
    at_ = end;
    // Checking stop == last refuses a token with trailing characters, such as "1.5x".
    return error == std::errc() && stop == last && std::isfinite(value);
  }
  // A count: truncated, 0 … at most what the rest of the text can hold when
  // each counted item is `numbersEach` numbers of at least one character and a separator.
  bool Count(std::size_t& count, std::size_t numbersEach) {
    double value = 0;
    // Negative values and values of 2^31 or more are refused before the cast; 3.9 gives a count of
    // 3.
    if (!Next(value) || value < 0 || value >= 2147483648.0) return false;
    count = static_cast<std::size_t>(value);
    // Each item needs at least 2 × numbersEach characters, and the last needs no separator after
    // it. With 10 characters left and numbersEach 2, the largest count accepted is 10 / 4 + 1 = 3,
    // so an impossible count fails before anything is resized.
    return count <= (text_.size() - at_) / (2 * numbersEach) + 1;
  }
  // An index, truncated, that must lie below `limit`.
  bool Index(std::size_t& index, std::size_t limit) {
    double value = 0;
    // Values above -1 pass so that -0.5 truncates to index 0; with limit 5, 4.7 gives 4 and 5.0
    // fails.
    if (!Next(value) || value <= -1.0 || value >= static_cast<double>(limit)) return false;
    index = static_cast<std::size_t>(value < 0 ? 0 : value);
    return true;
  }
  bool Float(float& value) {
    double number = 0;
    if (!Next(number)) return false;
    value = static_cast<float>(number);
    return true;
  }

 private:
  static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void SkipSeparators() {
    while (at_ < text_.size()) {
      if (IsSeparator(text_[at_])) {
        ++at_;
      } else if (text_[at_] == '#') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else {
        break;
      }
    }
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

// colour packs the three channels as red + green × 256 + blue × 65536; vertices and textures hold
// one index per corner and always have the same length.
struct TextFace {
  std::uint32_t colour = 0;
  std::vector<std::size_t> vertices;
  std::vector<std::size_t> textures;
};

// Normals stay 0 unless the file's version is the newest.
struct TextVertex {
  float x = 0, y = 0, z = 0, nx = 0, ny = 0, nz = 0;
};

struct TexturePair {
  float u = 0, v = 0;
};

// Length of the first line without its line end, or npos when it ends the text unterminated.
std::size_t FirstLineEnd(std::string_view text) {
  const std::size_t newline = text.find('\n');
  return newline == std::string_view::npos ? text.size() : newline;
}

class TextReader {
 public:
  TextReader(std::string_view text, MeshObject& object, VertexBudget& budget) : object_(object), budget_(budget) {
    const std::size_t end = FirstLineEnd(text);
    // The numbers start after the first newline; a text with no newline gives an empty stream, so
    // Read fails on the version.
    numbers_ = NumberStream(end < text.size() ? text.substr(end + 1) : std::string_view());
  }

  LoadFailure Read() {
    double version = 0;
    if (!numbers_.Next(version)) return LoadFailure::Read;
    if (version > kKvxaNewestVersion) return LoadFailure::Version;
    // Higher versions were refused just above, so only a version equal to kKvxaNewestVersion reads
    // normals.
    withNormals_ = version >= kKvxaNewestVersion;
    if (!ReadTextures() || !ReadFaces()) return LoadFailure::Read;
    std::size_t frameCount = 0;
    if (!numbers_.Count(frameCount, 1)) return LoadFailure::Read;
    // Every frame repeats one record per face corner.
    if (!budget_.Take(corners_, frameCount)) return LoadFailure::Memory;
    object_.frames.reserve(frameCount);
    for (std::size_t f = 0; f < frameCount; ++f) {
      if (!ReadFrame()) return LoadFailure::Read;
    }
    return LoadFailure::None;
  }

 private:
  bool ReadTextures() {
    std::size_t count = 0;
    if (!numbers_.Count(count, 2)) return false;
    textures_.resize(count);
    for (TexturePair& pair : textures_) {
      if (!numbers_.Float(pair.u) || !numbers_.Float(pair.v)) return false;
    }
    return true;
  }

  bool ReadFaces() {
    std::size_t count = 0;
    // A face is at least three channels and a corner count, which is four numbers.
    if (!numbers_.Count(count, 4)) return false;
    faces_.resize(count);
    for (TextFace& face : faces_) {
      double channel[3];
      for (double& value : channel) {
        if (!numbers_.Next(value)) return false;
        // For example, 300 becomes 255, -4 becomes 0 and 12.7 becomes 12.
        value = value < 0 ? 0 : value > 255 ? 255 : std::trunc(value);  // a channel holds 0 … 255
      }
      // Channels 255, 128 and 0 give 255 + 128 × 256 = 33023, never more than 0xFFFFFF, so text
      // faces are always below kNoColour.
      face.colour = static_cast<std::uint32_t>(channel[0]) + static_cast<std::uint32_t>(channel[1]) * 256 +
                    static_cast<std::uint32_t>(channel[2]) * 65536;
      std::size_t corners = 0;
      if (!numbers_.Count(corners, 2)) return false;
      // corners_ totals every face's corners and stays within kMaxLoadedVertices; the test is a
      // subtraction so the sum cannot wrap.
      if (corners > kMaxLoadedVertices - corners_) return false;
      corners_ += corners;
      face.vertices.resize(corners);
      face.textures.resize(corners);
      // Vertex indices are checked against each frame once its vertices are known.
      for (std::size_t& index : face.vertices) {
        if (!numbers_.Index(index, kMaxLoadedVertices)) return false;
      }
      // Without texture coordinates the indices are read and not used.
      for (std::size_t& index : face.textures) {
        // With no texture pairs the bound is the loaded-vertex ceiling, so the indices are still
        // range-checked but are never looked up.
        if (!numbers_.Index(index, textures_.empty() ? kMaxLoadedVertices : textures_.size())) return false;
      }
    }
    return true;
  }

  bool ReadFrame() {
    std::size_t count = 0;
    if (!numbers_.Count(count, withNormals_ ? 6 : 3)) return false;
    // vertices_ is reused frame after frame; each frame's list may have a different length.
    vertices_.resize(count);
    for (TextVertex& v : vertices_) {
      if (!numbers_.Float(v.x) || !numbers_.Float(v.y) || !numbers_.Float(v.z)) return false;
      if (withNormals_ && (!numbers_.Float(v.nx) || !numbers_.Float(v.ny) || !numbers_.Float(v.nz))) return false;
    }
    MeshFrame& frame = object_.frames.emplace_back();
    // Every frame gets exactly corners_ records, one per face corner in face order.
    frame.vertices.reserve(corners_);
    for (const TextFace& face : faces_) {
      for (std::size_t corner = 0; corner < face.vertices.size(); ++corner) {
        // A face index past this frame's vertex count fails the whole load.
        if (face.vertices[corner] >= vertices_.size()) return false;
        const TextVertex& from = vertices_[face.vertices[corner]];
        MeshVertex& out = frame.vertices.emplace_back();
        out.x = from.x;
        out.y = from.y;
        out.z = from.z;
        out.nx = from.nx;
        out.ny = from.ny;
        out.nz = from.nz;
        if (!textures_.empty()) {
          out.u = textures_[face.textures[corner]].u;
          out.v = -textures_[face.textures[corner]].v;  // stored upside down
        }
        SetVertexColour(out, face.colour);
      }
    }
    return true;
  }

  // Starts over an empty view and is replaced in the constructor once the first line is found.
  NumberStream numbers_{std::string_view()};
  MeshObject& object_;
  bool withNormals_ = false;
  std::vector<TexturePair> textures_;
  std::vector<TextFace> faces_;
  std::vector<TextVertex> vertices_;
  // The record count of every frame: the sum of all faces' corner counts.
  std::size_t corners_ = 0;
  VertexBudget& budget_;
};

}  // namespace

bool HasKvxaFirstLine(std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string_view line = text.substr(0, FirstLineEnd(text));
  // A first line longer than kKvxaMaxFirstLine is refused before comparing.
  if (line.size() > kKvxaMaxFirstLine) return false;
  // A trailing '\r' is dropped so files with CRLF line ends match.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line == "KVXA";
}

LoadFailure ReadTextKvx(std::span<const std::uint8_t> bytes, MeshObject& object, VertexBudget& budget) {
  if (!HasKvxaFirstLine(bytes)) {
    // A wrong first line empties the object without running the reader.
    object.Clear();
    return LoadFailure::Read;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return ReadInto(object, [&] { return TextReader(text, object, budget).Read(); });
}

LoadFailure ReadTextKvx(std::span<const std::uint8_t> bytes, MeshObject& object) {
  // A fresh budget holds kMaxLoadedVertices records for this one load.
  VertexBudget budget;
  return ReadTextKvx(bytes, object, budget);
}

}  // namespace ravelin::gfx3d
