// Typed characters and the line editor.
#include "gfx2d/gfx2d_access.h"
#include "gfx2d/window_grab.h"
#include "input/text_entry.h"
#include "ravelin.h"

namespace {
RtString CharacterText(int c) {
  const char text[2] = {static_cast<char>(c), '\0'};
  return text;
}
}  // namespace

RtString KEY_CHAR() {
  ravelin::InputState* input = ravelin::ActiveInput();
  if (input == nullptr) return {};
  const int c = ravelin::NextTypedCharacter(*input);
  return c != 0 ? CharacterText(c) : RtString();
}

RtInt KEY_TO_CHAR(RtInt key) { return ravelin::KeyCharacter(key); }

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
