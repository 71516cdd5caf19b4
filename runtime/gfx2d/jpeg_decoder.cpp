// JPEG through libjpeg, decoded from memory. No colour key: lossy pictures
// rarely hit a key colour exactly, so one is never applied.
#include <cstdio>  // jpeglib.h needs FILE
#include <csetjmp>

#include <jpeglib.h>

#include "gfx2d/image_buffer.h"

namespace ravelin {

namespace {
struct ErrorTrap {
  jpeg_error_mgr manager;  // first: libjpeg hands the trap back as its error manager
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr) {}

// libjpeg calls this before each piece of input it consumes, so a file with
// endless scans is stopped at the first one past the limit.
void OnProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) OnError(info);
}
}  // namespace

bool DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, ImageBuffer& out) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = OnError;
  trap.manager.output_message = OnMessage;
  std::vector<std::uint8_t> row;
  bool ok = false;
  if (setjmp(trap.jump) == 0) {
    jpeg_create_decompress(&info);
    // libjpeg's own buffers (the whole-picture coefficients of a progressive
    // file) stay within the same budget; a request past it fails the decode.
    info.mem->max_memory_to_use = static_cast<long>(limits.memoryBudget);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.num_components == 3) info.out_color_space = JCS_RGB;
    // Size and components are known from the header: refuse before
    // jpeg_start_decompress allocates and reads the scans.
    jpeg_calc_output_dimensions(&info);
    const int components = info.out_color_components;
    if ((components == 1 || components == 3) &&
        FitsDecodeLimits(info.output_width, info.output_height, limits)) {
      jpeg_start_decompress(&info);
      out.Reset(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
      row.resize(static_cast<std::size_t>(info.output_width) * components);
      while (info.output_scanline < info.output_height) {
        int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < out.width; ++x) {
          std::uint8_t* p = out.Pixel(x, y);
          const std::uint8_t* src = row.data() + x * components;
          p[0] = src[0];
          p[1] = components == 3 ? src[1] : src[0];
          p[2] = components == 3 ? src[2] : src[0];
          p[3] = 255;
        }
      }
      jpeg_finish_decompress(&info);
      ok = true;
    }
  }
  jpeg_destroy_decompress(&info);
  return ok;
}

}  // namespace ravelin
