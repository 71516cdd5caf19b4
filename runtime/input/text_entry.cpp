#include "input/text_entry.h"

#include "platform/keyboard.h"

namespace ravelin {

namespace {
constexpr int kEnter = 28, kKeypadEnter = 156, kBackspace = 14;
constexpr int kLeftShift = 42, kRightShift = 54;
constexpr int kNoCharacterKeys[] = {29, kLeftShift, kRightShift, 56, 58, 69, 221};  // control, shift, alt, locks, menu

// The keypad's operators give the same character on every layout and whatever
// Num Lock says. Its digits and point give none: with Num Lock off they are
// cursor keys, so a key alone does not tell which they are.
struct KeypadOperator {
  int key;
  int character;
};
constexpr KeypadOperator kKeypadOperators[] = {{181, '/'}, {55, '*'}, {74, '-'}, {78, '+'}};

int Printable(int c) { return c >= 32 && c <= 126 ? c : 0; }

// Text of one press: a single character of 32 … 126, else 0 (accented letters,
// other scripts and several characters at once give nothing).
int TextCharacter(const std::string& text) {
  return text.size() == 1 ? Printable(static_cast<unsigned char>(text[0])) : 0;
}
}  // namespace

int KeyCharacter(int key) {
  if (key == kEnter || key == kKeypadEnter) return 10;
  if (key == kBackspace) return 8;
  for (const KeypadOperator& k : kKeypadOperators) {
    if (key == k.key) return k.character;
  }
  for (int k : kNoCharacterKeys) {
    if (key == k) return 0;
  }
  return Printable(platform::LayoutCharacter(key));
}

int NextTypedCharacter(InputState& input) {
  input.PollKeyboard(input.WindowActive());
  const bool shift = input.KeyDown(kLeftShift) || input.KeyDown(kRightShift);
  TypedInput press;
  while (input.TakeTyped(press)) {
    if (press.key == 0) {
      // Text without a key of ours: an input method's, or a key without a number.
      if (int c = TextCharacter(press.text)) return c;
      continue;
    }
    // The text a press made, if any, is queued right behind it.
    const TypedInput* next = input.PeekTyped();
    const bool madeText = next != nullptr && next->key == 0;
    TypedInput text;
    if (madeText) input.TakeTyped(text);
    if (press.repeat) continue;
    int c = KeyCharacter(press.key);
    if (c == 8 || c == 10) return c;
    if (madeText) {
      c = TextCharacter(text.text);
    } else if (shift && c >= 'a' && c <= 'z') {
      c -= 32;
    }
    if (c != 0) return c;
  }
  return 0;
}

RtString CharacterText(int c) {
  const char text[2] = {static_cast<char>(c), '\0'};
  return text;
}

}  // namespace ravelin
