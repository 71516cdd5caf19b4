// Sound effects and music: Space plays a beep panned to where the mouse is
// (left edge: left speaker only, right edge: right only), and a short tune
// loops underneath. Both WAV files are written at start with the file
// commands, so the example needs no media of its own.
#include <cmath>

#include "ravelin.h"

void SETTINGS_APPLY(AppSettings& settings) {
  settings.appName = "sound_board";
  settings.screenWidth = 480;
  settings.screenHeight = 200;
  settings.frameRate = 60;
}

namespace {

constexpr RtInt kRate = 22050;
constexpr RtInt kSpaceKey = 57;

// A 16-bit mono WAV of sine notes, each `noteSeconds` long with a short fade
// so the notes do not click; a frequency of 0 is a rest.
void WriteNotes(const RtString& name, std::initializer_list<double> notes, double noteSeconds) {
  const RtInt frames = static_cast<RtInt>(noteSeconds * kRate);
  const RtInt dataBytes = static_cast<RtInt>(notes.size()) * frames * 2;
  const RtInt ch = FILE_FREE_CHANNEL();
  if (ch < 0 || FILE_OPEN(ch, name, 0) == 0) return;
  FILE_WRITE_STRING(ch, "RIFF");
  FILE_WRITE_LONG(ch, 36 + dataBytes);
  FILE_WRITE_STRING(ch, "WAVEfmt ");
  FILE_WRITE_LONG(ch, 16);
  FILE_WRITE_WORD(ch, 1);          // PCM
  FILE_WRITE_WORD(ch, 1);          // mono
  FILE_WRITE_LONG(ch, kRate);
  FILE_WRITE_LONG(ch, kRate * 2);  // bytes per second
  FILE_WRITE_WORD(ch, 2);          // bytes per frame
  FILE_WRITE_WORD(ch, 16);
  FILE_WRITE_STRING(ch, "data");
  FILE_WRITE_LONG(ch, dataBytes);
  for (double hz : notes) {
    for (RtInt i = 0; i < frames; ++i) {
      const double fade = std::fmin(1.0, std::fmin(i, frames - i) / 200.0);
      FILE_WRITE_WORD(ch, static_cast<RtInt>(12000 * fade * std::sin(2 * M_PI * hz * i / kRate)));
    }
  }
  FILE_CLOSE(ch);
}

}  // namespace

void APP_MAIN() {
  WriteNotes("beep.wav", {880.0}, 0.15);
  WriteNotes("tune.wav", {262.0, 330.0, 392.0, 330.0, 0.0}, 0.25);
  SOUND_LOAD("beep.wav", 0, 4);  // four copies: rapid presses overlap
  MUSIC_PLAY("tune.wav", 1);     // repeat: starts again whenever it has finished
  MUSIC_VOLUME(0.4);

  bool spaceWasDown = false;
  RtInt lastChannel = -1;
  for (;;) {
    RtNumber x = 0, y = 0, b1 = 0, b2 = 0;
    MOUSE_STATE(x, y, b1, b2);
    const RtNumber pan = x / 479.0 * 2.0 - 1.0;  // -1 at the left edge, 1 at the right
    const bool spaceDown = KEY_STATE(kSpaceKey) != 0;
    if (spaceDown && !spaceWasDown) lastChannel = SOUND_PLAY(0, pan, 1.0);
    spaceWasDown = spaceDown;

    TEXT_PRINT("Space: beep, panned by the mouse. Escape ends.", 8, 8);
    TEXT_PRINT(RtString("pan ") + pan, 8, 40);
    TEXT_PRINT(RtString("last channel ") + lastChannel + (SOUND_PLAYING(lastChannel) ? " (sounding)" : ""), 8,
               64);
    LINE_DRAW(x, 100, x, 190, 0x00FF00);
    FRAME_SHOW();
  }
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
