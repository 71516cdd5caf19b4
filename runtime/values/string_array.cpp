// String arrays: heap storage of RtString elements, reset to empty on every redimension.
#include <algorithm>
#include <new>
#include <utility>

#include "values/array_layout.h"

namespace {

constexpr std::int64_t kCapacityGranule = 64;

RtString* AllocateStrings(std::int64_t capacity) {
  if (capacity > INT32_MAX) ravelin::FatalError(ravelin::kErrorOutOfMemory);
  RtString* strings = new (std::nothrow) RtString[static_cast<std::size_t>(capacity)];
  if (strings == nullptr) ravelin::FatalError(ravelin::kErrorOutOfMemory);
  return strings;
}

}  // namespace

RtStringArray::RtStringArray(const RtStringArray& other) : ArrayShape() { *this = other; }

RtStringArray::RtStringArray(RtStringArray&& other) noexcept
    : ArrayShape(other), data_(other.data_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.capacity_ = 0;
  other.ClearShape();
}

RtStringArray::~RtStringArray() { delete[] data_; }

RtStringArray& RtStringArray::operator=(const RtStringArray& other) {
  if (this == &other) return *this;
  Redim(other.Dim1(), other.Dim2(), other.Dim3(), other.Dim4());
  const std::int64_t count = ElementCount(Dim1(), Dim2(), Dim3(), Dim4());
  std::copy_n(other.data_, count, data_);
  return *this;
}

RtStringArray& RtStringArray::operator=(RtStringArray&& other) noexcept {
  if (this != &other) {
    RtStringArray taken(std::move(other));
    std::swap(data_, taken.data_);
    std::swap(capacity_, taken.capacity_);
    std::swap(static_cast<ArrayShape&>(*this), static_cast<ArrayShape&>(taken));
  }
  return *this;
}

// Old elements are destroyed before the new block is allocated.
void RtStringArray::ReplaceStorage(std::int64_t capacity) {
  delete[] data_;
  data_ = nullptr;
  capacity_ = 0;
  ClearShape();
  data_ = AllocateStrings(capacity);
  capacity_ = static_cast<std::int32_t>(capacity);
}

void RtStringArray::Redim(std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4) {
  // Without a first extent there are no elements at all, whatever the others say.
  if (d1 < 1) d1 = d2 = d3 = d4 = 0;
  const std::int64_t capacity =
      ravelin::RoundedCapacity(ElementCount(d1, d2, d3, d4), kCapacityGranule);
  if (capacity_ < capacity || d1 == 0) {
    ReplaceStorage(capacity);  // fresh elements are already empty
  } else {
    for (std::int32_t i = 0; i < capacity_; ++i) data_[i].Clear();
  }
  SetShape(d1, d2, d3, d4);
}

void RtStringArray::RedimKeep(std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4) {
  if (d1 < 1) {
    ClearShape();  // the storage stays for a later redimension to reuse
    return;
  }
  RtStringArray resized;
  resized.Redim(d1, d2, d3, d4);
  if (data_ != nullptr) {
    // The old elements are discarded afterwards, so their buffers can move.
    ravelin::ForEachSharedElement(*this, resized, [&](std::int64_t from, std::int64_t to) {
      resized.data_[to] = std::move(data_[from]);
    });
  }
  *this = std::move(resized);
}

void RtStringArray::Assign(std::initializer_list<RtString> values) {
  Redim(static_cast<std::int32_t>(std::min<std::size_t>(values.size(), INT32_MAX)));
  std::copy_n(values.begin(), Dim1(), data_);
}

// Appending grows the storage by half at a time, so splitting a long text into
// many pieces does not move every element on each new one.
void RtStringArray::Append(const RtString& text) {
  if (Rank() > 1) ravelin::FatalError(ravelin::kErrorArrayShape);
  const std::int64_t count = std::int64_t{Dim1()} + 1;
  if (count > capacity_) {
    const std::int64_t wanted = std::max(count, std::int64_t{capacity_} + capacity_ / 2);
    std::int64_t capacity = ravelin::RoundedCapacity(wanted, kCapacityGranule);
    if (capacity > INT32_MAX) capacity = ravelin::RoundedCapacity(count, kCapacityGranule);
    RtString* grown = AllocateStrings(capacity);
    // The text may be one of this array's elements: copy it before moving them.
    grown[count - 1] = text;
    std::move(data_, data_ + Dim1(), grown);
    delete[] data_;
    data_ = grown;
    capacity_ = static_cast<std::int32_t>(capacity);
  } else {
    data_[count - 1] = text;
  }
  SetShape(static_cast<std::int32_t>(count), 0, 0, 0);
}
