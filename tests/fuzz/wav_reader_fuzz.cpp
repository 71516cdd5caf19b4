// libFuzzer target: any bytes as a WAV file. The layout found must lie inside
// the bytes, and the sample data is touched end to end so a wrong offset or
// length shows under AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy: a read one past the end is caught.
  const std::vector<std::uint8_t> file(data, data + size);
  const std::optional<ravelin::sound::WavLayout> layout = ravelin::sound::ReadWavLayout(file);
  if (!layout) return 0;
  if (layout->dataOffset + layout->dataBytes > file.size() || layout->Frames() == 0 ||
      layout->dataBytes % static_cast<std::size_t>(layout->blockAlign) != 0) {
    std::abort();
  }
  unsigned sum = 0;
  for (std::size_t i = 0; i < layout->dataBytes; ++i) sum += file[layout->dataOffset + i];
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
