// How the 2D commands reach the Renderer and their files.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx2d/renderer2d.h"
#include "ravelin.h"

namespace ravelin {

// The 2D layer for the frame's own steps (showing a frame, setting up the
// next), which are not the program's drawing; null as below.
Renderer2D* FrameLayer();

// The Renderer's 2D layer while it can draw (context alive), else null:
// commands called before start-up or after shutdown do nothing. Queued
// sprite quads are drawn first, so the caller may change GL state, draw, or
// read the frame.
Renderer2D* DrawingRenderer();
// The same layer with queued sprite quads left queued: for sprite draws that
// join the queue and for commands that touch only the layer's own fields.
Renderer2D* QueueingRenderer();

// Reads a picture file (disk, pack or memory file) whole; false when it
// cannot be found or read.
bool ReadPictureFile(const RtString& name, std::vector<std::uint8_t>& bytes);

// Loads a picture file into any slot of the table, sprites and fonts alike;
// records error 3 and leaves the slot empty on failure.
bool LoadSlot(int slot, const RtString& file, std::int32_t colourKey, bool normalMap);

// Whether a picture file can be found (disk, pack or memory file).
bool PictureFileExists(const RtString& name);

// Colour integer to bytes; alpha 0 for the sprite colour key, else 255 x global alpha.
void SetPrimitiveColour(const Renderer2D& renderer, RtInt colour);

}  // namespace ravelin
