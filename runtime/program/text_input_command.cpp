// The line editor: a loop of its own over the program's frames, drawing the
// line over the picture the program left behind it.
#include "gfx2d/gfx2d_access.h"
#include "gfx2d/window_grab.h"
#include "input/text_entry.h"
#include "ravelin.h"

void TEXT_INPUT(RtString& text, RtInt x, RtInt y) {
  using namespace ravelin;
  InputState* input = ActiveInput();
  Renderer2D* drawing = DrawingRenderer();
  if (input == nullptr || drawing == nullptr) return;
  // Keys pressed before the editor was up were meant for something else (the
  // Enter that opened it, say).
  input->DiscardTyped();
  BackgroundSet& behind = drawing->draw.textEntryBackground;
  GrabIntoBackground(*drawing, behind);  // the picture the program drew, kept behind the line
  drawing->ResetViewport();
  drawing->DrawBackground(behind);
  TEXT_PRINT(text, x, y);
  FRAME_SHOW();  // each pass serves one frame; closing the window ends the program here
  constexpr int kBlinkFrames = 20;
  int idleFrames = 0;
  bool cursorShown = false;
  for (;;) {
    const int c = NextTypedCharacter(*input);
    if (c == 0) {
      if (++idleFrames > kBlinkFrames) {
        idleFrames = 0;
        cursorShown = !cursorShown;
      }
    } else if (c == 10) {
      break;
    } else if (c == 8) {
      if (!text.Empty()) text.Truncate(static_cast<std::int64_t>(text.Length()) - 1);
    } else {
      text += CharacterText(c);
    }
    drawing = DrawingRenderer();
    if (drawing == nullptr) return;
    drawing->DrawBackground(behind);
    TEXT_PRINT(cursorShown ? text + "_" : text, x, y);
    FRAME_SHOW();
  }
  if ((drawing = DrawingRenderer()) != nullptr) drawing->FreeBackground(behind);
}
