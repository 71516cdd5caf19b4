// Number arrays (RtNumber and RtInt elements) with a small inline block.
#include <algorithm>
#include <functional>
#include <new>

#include "values/array_layout.h"

namespace ravelin {

namespace {
// Capacities step in eights and always leave room above the count: 0 or 5 elements get 8, and 8
// elements get 16.
constexpr std::int64_t kCapacityGranule = 8;
}  // namespace

// Copying goes through copy assignment, so the new array gets its own storage, sized by Redim.
template <typename T, int InlineSlots, int InlineLimit>
NumberArray<T, InlineSlots, InlineLimit>::NumberArray(const NumberArray& other) : ArrayShape() {
  *this = other;
}

template <typename T, int InlineSlots, int InlineLimit>
NumberArray<T, InlineSlots, InlineLimit>::NumberArray(NumberArray&& other) noexcept : ArrayShape() {
  TakeStorage(other);
}

template <typename T, int InlineSlots, int InlineLimit>
NumberArray<T, InlineSlots, InlineLimit>::~NumberArray() {
  ReleaseStorage();
}

template <typename T, int InlineSlots, int InlineLimit>
NumberArray<T, InlineSlots, InlineLimit>& NumberArray<T, InlineSlots, InlineLimit>::operator=(
    const NumberArray& other) {
  // Self-assignment must stop here, because Redim zero-fills the same storage the elements would
  // be copied from.
  if (this == &other) return *this;
  Redim(other.Dim1(), other.Dim2(), other.Dim3(), other.Dim4());
  const std::int64_t count = ElementCount(Dim1(), Dim2(), Dim3(), Dim4());
  std::copy_n(other.data_, count, data_);
  return *this;
}

template <typename T, int InlineSlots, int InlineLimit>
NumberArray<T, InlineSlots, InlineLimit>& NumberArray<T, InlineSlots, InlineLimit>::operator=(
    NumberArray&& other) noexcept {
  if (this != &other) {
    ReleaseStorage();
    TakeStorage(other);
  }
  return *this;
}

template <typename T, int InlineSlots, int InlineLimit>
void NumberArray<T, InlineSlots, InlineLimit>::ReleaseStorage() noexcept {
  // The inline block belongs to the object itself and is never deleted.
  if (data_ != inline_) delete[] data_;
  data_ = nullptr;
  capacity_ = 0;
  ClearShape();
}

// Expects this array to hold no storage; leaves `other` without storage.
template <typename T, int InlineSlots, int InlineLimit>
void NumberArray<T, InlineSlots, InlineLimit>::TakeStorage(NumberArray& other) noexcept {
  // Inline elements are copied, since a pointer into the other object's block would dangle once
  // that object is gone. Heap storage just changes hands.
  if (other.data_ == other.inline_) {
    std::copy_n(other.inline_, InlineSlots, inline_);
    data_ = inline_;
  } else {
    data_ = other.data_;
  }
  capacity_ = other.capacity_;
  ArrayShape::operator=(other);
  other.data_ = nullptr;
  other.capacity_ = 0;
  other.ClearShape();
}

template <typename T, int InlineSlots, int InlineLimit>
void NumberArray<T, InlineSlots, InlineLimit>::Redim(std::int32_t d1, std::int32_t d2,
                                                     std::int32_t d3, std::int32_t d4) {
  // Without a first extent there are no elements at all, whatever the others say.
  if (d1 < 1) d1 = d2 = d3 = d4 = 0;
  const std::int64_t capacity = RoundedCapacity(ElementCount(d1, d2, d3, d4), kCapacityGranule);
  // ElementCount reports any overflow as INT32_MAX + 1, so every oversized request lands here; the
  // old storage is released before the fatal error.
  if (capacity > INT32_MAX) {
    ReleaseStorage();
    FatalError(kErrorOutOfMemory);
  }
  // Large enough storage is reused. An empty array always drops back to the inline block, since
  // its capacity of 8 is within both inline limits.
  if (capacity_ < capacity || d1 == 0) {
    ReleaseStorage();
    // For RtNumber arrays (limit 16), 10 elements round to 16 and stay inline; 16 elements round
    // to 24 and go to the heap.
    if (capacity <= InlineLimit) {
      data_ = inline_;
    } else {
      data_ = new (std::nothrow) T[static_cast<std::size_t>(capacity)];
      if (data_ == nullptr) FatalError(kErrorOutOfMemory);
    }
    capacity_ = static_cast<std::int32_t>(capacity);
  }
  // The whole capacity is zeroed, so Redim never keeps old contents.
  std::fill_n(data_, capacity_, T{});
  SetShape(d1, d2, d3, d4);
}

template <typename T, int InlineSlots, int InlineLimit>
void NumberArray<T, InlineSlots, InlineLimit>::RedimKeep(std::int32_t d1, std::int32_t d2,
                                                         std::int32_t d3, std::int32_t d4) {
  if (d1 < 1) {
    ClearShape();  // the storage stays for a later redimension to reuse
    return;
  }
  // Because Redim clears, the kept elements go into a separate array, which then replaces this one
  // by move and frees the old storage.
  NumberArray resized;
  resized.Redim(d1, d2, d3, d4);
  if (data_ != nullptr) {
    ForEachSharedElement(*this, resized, [&](std::int64_t from, std::int64_t to) {
      resized.data_[to] = data_[from];
    });
  }
  *this = std::move(resized);
}

template <typename T, int InlineSlots, int InlineLimit>
void NumberArray<T, InlineSlots, InlineLimit>::Assign(std::initializer_list<T> values) {
  Assign(values.begin(), static_cast<std::int64_t>(values.size()));
}

template <typename T, int InlineSlots, int InlineLimit>
void NumberArray<T, InlineSlots, InlineLimit>::Assign(const T* values, std::int64_t count) {
  if (count > INT32_MAX) FatalError(kErrorOutOfMemory);
  // std::less orders any two pointers, so the test is defined even when values point into an
  // unrelated array.
  const bool fromOwnStorage = data_ != nullptr && count > 0 &&
                              !std::less<const T*>()(values, data_) &&
                              std::less<const T*>()(values, data_ + capacity_);
  if (fromOwnStorage) {
    // Redimensioning clears the storage first, so copy the values out before.
    NumberArray copy;
    copy.Assign(values, count);
    *this = std::move(copy);
    return;
  }
  // A negative count is treated as 0, giving an empty array.
  Redim(static_cast<std::int32_t>(std::max<std::int64_t>(count, 0)));
  if (count > 0) std::copy_n(values, count, data_);
}

// The member definitions above exist only for these two instantiations.
template class NumberArray<RtNumber, 16, 16>;
template class NumberArray<RtInt, 16, 8>;

}  // namespace ravelin
