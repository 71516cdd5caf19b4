// Typed characters.
#include "input/text_entry.h"
#include "ravelin.h"

RtString KEY_CHAR() {
  ravelin::InputState* input = ravelin::ActiveInput();
  if (input == nullptr) return {};
  const int c = ravelin::NextTypedCharacter(*input);
  return c != 0 ? ravelin::CharacterText(c) : RtString();
}

RtInt KEY_TO_CHAR(RtInt key) { return ravelin::KeyCharacter(key); }
