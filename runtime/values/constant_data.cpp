// Reading the program's constant data lists one item at a time.
#include "ravelin.h"
#include "values/decimal_text.h"
#include "values/int_truncation.h"

static_assert(sizeof(DataItem) == 16, "a data item is a number and a text pointer");

namespace {

DataBlock* currentBlock = nullptr;

// The next item of the current block; none left ends the program with error 20.
const DataItem& NextItem() {
  DataBlock* block = currentBlock;
  // A block whose index or count was corrupted reads as exhausted rather than out of bounds.
  if (block == nullptr || block->items == nullptr || block->readIndex < 0 ||
      block->readIndex >= block->count) {
    ravelin::FatalError(ravelin::kErrorOutOfData);
  }
  return block->items[block->readIndex++];
}

}  // namespace

void DATA_RESTORE(DataBlock& block) {
  currentBlock = &block;
  block.readIndex = 0;
}

RtString DATA_READ_STRING() {
  const DataItem& item = NextItem();
  return item.text != nullptr ? RtString(item.text) : NumberToText(item.number);
}

RtNumber DATA_READ_NUMBER() {
  const DataItem& item = NextItem();
  return item.text != nullptr ? ravelin::ReadDecimalNumber(item.text) : item.number;
}

RtInt DATA_READ_INT() { return ravelin::TruncateToInt32(DATA_READ_NUMBER()); }
