// Making off-screen screens and moving drawing between them and the window.
#pragma once

namespace ravelin {

class Renderer2D;

// Makes the sprite slot an empty width x height picture and the screen's
// drawing target, with a framebuffer object where one can be made. A screen
// number outside 0 … 31 does nothing; a slot outside the sprite slots or a
// size no texture can hold records error 9 and changes nothing.
void CreateScreen(Renderer2D& renderer, int screen, int slot, int width, int height);

// Later drawing goes into the screen (a negative number: the window). The
// current screen is left first. A screen never created, or whose sprite slot
// has since been emptied, is not selected and changes nothing.
void UseScreen(Renderer2D& renderer, int screen);

// The window becomes the drawing target again. A screen drawn on the window
// takes its picture into its sprite and, with restoreWindow, gives the window
// back what it covered; without it (the context is going) nothing is drawn.
void LeaveScreen(Renderer2D& renderer, bool restoreWindow);

}  // namespace ravelin
