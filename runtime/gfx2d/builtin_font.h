#pragma once

#include "gfx2d/image_buffer.h"

namespace ravelin {

// The font every program has without files: 128 x 64 pixels, 8 x 8 cells
// for codes 0 … 127, white 5 x 6 glyphs with a dark outline.
void BuildBuiltinFont(ImageBuffer& out);

}  // namespace ravelin
