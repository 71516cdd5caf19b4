// A Ravelin program for the text-entry tests, driven by real X key events.
//   --edit TEXT   paints the window blue with a red square, opens the line
//                 editor on TEXT at (100, 120) and prints what it held after Enter
//   --edit-on-enter TEXT  the same, opened once Enter is held (read with KEY_STATE,
//                 so every key typed before stays queued)
//   --poll        prints every character KEY_CHAR reports, once per frame, until Enter
//   --keys        prints KEY_TO_CHAR of a table of key numbers
// Everything goes to standard output, one line each, flushed at once.
#include <cstdio>
#include <cstring>

#include "ravelin.h"

namespace {
const char* mode = "";
const char* initialText = "";

void Settings(AppSettings& settings) {
  settings.appName = "text_entry_probe";
  settings.screenWidth = 320;
  settings.screenHeight = 240;
  settings.frameRate = 60;
}

void Say(const char* format, long long value, const char* text = "") {
  std::printf(format, value, text);
  std::fflush(stdout);
}

void Edit() {
  RtInt cellWidth = 0, cellHeight = 0;
  FONT_SIZE(cellWidth, cellHeight);
  Say("cell %lld%s\n", cellWidth * 1000 + cellHeight);
  // Two frames, so the editor opens on a picture that was also on show before.
  for (int frame = 0; frame < 2; ++frame) {
    RECT_FILL(0, 0, 320, 240, 255 * 65536);  // blue
    RECT_FILL(10, 10, 20, 20, 255);          // red
    FRAME_SHOW();
  }
  RECT_FILL(0, 0, 320, 240, 255 * 65536);
  RECT_FILL(10, 10, 20, 20, 255);
  if (std::strcmp(mode, "--edit-on-enter") == 0) {
    bool said = false;
    while (KEY_STATE(28) == 0) {
      RECT_FILL(0, 0, 320, 240, 255 * 65536);
      RECT_FILL(10, 10, 20, 20, 255);
      FRAME_SHOW();
      if (!said) LOG_APPEND("waiting for Enter");  // a frame of the loop is on show
      said = true;
    }
  }
  RtString text = initialText;
  LOG_APPEND("editor open");
  TEXT_INPUT(text, 100, 120);
  Say("text %lld[%s]\n", text.Length(), text.Data());
}

void Poll() {
  FRAME_SHOW();  // a frame is on show before the test is told to type
  LOG_APPEND("polling");
  for (;;) {
    RtString c = KEY_CHAR();
    if (c.Length() > 0) Say("char %lld\n", static_cast<unsigned char>(c.Data()[0]));
    if (c == "\n") return;
    FRAME_SHOW();
  }
}

void Keys() {
  for (RtInt key : {30, 2, 21, 44, 28, 156, 14, 42, 54, 29, 56, 57, 59, 1, 15, 12, 83, 79, 200, 255, 256, -1, 100000,
                   55, 74, 78, 181, 82, 71}) {
    Say("key %lld=%s\n", key, IntToText(KEY_TO_CHAR(key)).Data());
  }
}

void Main() {
  if (std::strcmp(mode, "--edit") == 0 || std::strcmp(mode, "--edit-on-enter") == 0) Edit();
  if (std::strcmp(mode, "--poll") == 0) Poll();
  if (std::strcmp(mode, "--keys") == 0) Keys();
  APP_END();
}

const FunctionNameEntry kTable[] = {{nullptr, nullptr}};
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) mode = argv[1];
  if (argc > 2) initialText = argv[2];
  ravelin::RunProgram(argc, argv, Settings, Main, kTable);
}
