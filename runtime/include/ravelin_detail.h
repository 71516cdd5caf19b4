// Ravelin: class internals behind ravelin.h. Programs include ravelin.h, which
// includes this header near its top, after RtNumber, RtInt and the error codes
// it relies on.
//
// Here are the complete definitions of the value classes (RtString, the
// arrays and their shared shape, the library-call types): every member,
// their private data and inline accessors, and the array template the
// runtime compiles for both number types.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace ravelin {
// Declared with the error state in ravelin.h; the array accessors end through it.
[[noreturn]] void FatalError(int code);
}  // namespace ravelin

// Growable NUL-terminated byte string that owns its buffer. Every empty string
// points at one shared static text, so creating and clearing never allocate.
class RtString {
 public:
  static constexpr char sharedEmptyText[1] = {};  // the text every empty string points at

  RtString() noexcept = default;                   // empty string, no allocation
  RtString(const char* text);                      // copy of a NUL-terminated text; null is ""
  RtString(const RtString& other);                 // copy by length, embedded NULs included
  RtString(RtString&& other) noexcept;             // takes the buffer; other becomes empty
  ~RtString();                                     // frees an owned buffer

  RtString& operator=(const char* text);           // exact-size copy of a text (null reads as "")
  RtString& operator=(const RtString& other);      // exact-size copy by length
  RtString& operator=(RtString&& other) noexcept;  // takes the buffer; other becomes empty
  void Swap(RtString& other) noexcept;             // exchanges buffers, capacities and lengths

  const char* Data() const { return data_; }             // NUL-terminated bytes, never null
  std::uint32_t Capacity() const { return capacity_; }   // bytes owned; 0 on the shared empty text
  std::uint32_t Length() const { return length_; }       // bytes before the terminator
  bool Empty() const { return length_ == 0; }            // whether the length is 0

  void Reserve(std::uint32_t n, bool keep);  // room for n characters; keep=false drops the contents
  char* WritableBuffer(std::uint32_t n);     // room for n characters, contents kept, to write into
  void Remeasure();                          // length = bytes before the first NUL (after writing)
  void Truncate(std::int64_t n);             // length = n, NUL written there, if 0 <= n < capacity
  void Clear();                              // frees the buffer, back to the shared empty text

  RtString& operator+=(const RtString& tail);  // appends the bytes of tail (by length)
  RtString& operator+=(const char* tail);      // appends a NUL-terminated text
  RtString& operator+=(RtNumber value);        // appends NumberToText(value)
  RtString& operator+=(float value);           // appends NumberToText(value)
  RtString& operator+=(RtInt value);           // appends IntToText(value)
  RtString& operator+=(char) = delete;         // a char would append its code as a number

 private:
  bool OwnsBuffer() const { return data_ != sharedEmptyText; }
  void AssignExact(const char* bytes, std::uint32_t count);
  void Append(const char* bytes, std::uint32_t count);

  char* data_ = const_cast<char*>(sharedEmptyText);  // never written while shared
  std::uint32_t capacity_ = 0;
  std::uint32_t length_ = 0;
};

namespace ravelin {
// Extents, strides and rank shared by every array kind (up to four dimensions).
class ArrayShape {
 public:
  std::int32_t Dim1() const { return dim1_; }          // first extent as requested
  std::int32_t Dim2() const { return dim2_; }          // second extent, 0 when unused
  std::int32_t Dim3() const { return dim3_; }          // third extent, 0 when unused
  std::int32_t Dim4() const { return dim4_; }          // fourth extent, 0 when unused
  std::int32_t Rank() const { return rank_; }          // last non-zero extent (1..4), 0 when none
  std::int32_t Count1() const { return count1_; }      // stride of the second index
  std::int32_t Count12() const { return count12_; }    // stride of the third index
  std::int32_t Count123() const { return count123_; }  // stride of the fourth index

  // Elements that extents describe; beyond INT32_MAX when they do not fit a 32-bit count.
  static std::int64_t ElementCount(std::int32_t d1, std::int32_t d2, std::int32_t d3,
                                   std::int32_t d4);

  // Element offset, or -1 when the indices lie outside the shape (a negative first
  // index counts from the end).
  std::int64_t OffsetOf(std::int32_t i1, std::int32_t i2, std::int32_t i3, std::int32_t i4) const {
    if (i1 < 0) i1 += dim1_;
    if (i1 < 0 || i1 >= dim1_ || !IndexFits(i2, dim2_) || !IndexFits(i3, dim3_) ||
        !IndexFits(i4, dim4_)) {
      return -1;
    }
    return std::int64_t{i1} + std::int64_t{i2} * count1_ + std::int64_t{i3} * count12_ +
           std::int64_t{i4} * count123_;
  }

 protected:
  // Stores extents, strides and rank; the element count must fit in 32 bits.
  void SetShape(std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4);
  void ClearShape() { *this = ArrayShape(); }  // no extents, rank 0

 private:
  static bool IndexFits(std::int32_t index, std::int32_t dim) {
    return dim != 0 ? index >= 0 && index < dim : index == 0;
  }

  std::int32_t count1_ = 0;
  std::int32_t count12_ = 0;
  std::int32_t count123_ = 0;
  std::int32_t dim1_ = 0;
  std::int32_t dim2_ = 0;
  std::int32_t dim3_ = 0;
  std::int32_t dim4_ = 0;
  std::int32_t rank_ = 0;
};

// Number array of up to four dimensions with a few elements stored inline.
// InlineLimit is the largest capacity that still uses the inline block.
template <typename T, int InlineSlots, int InlineLimit>
class NumberArray : public ArrayShape {
  static_assert(InlineLimit <= InlineSlots);

 public:
  NumberArray() noexcept = default;                  // no storage; any access is out of bounds
  NumberArray(const NumberArray& other);             // same extents and elements
  NumberArray(NumberArray&& other) noexcept;         // takes the storage; other has none after
  ~NumberArray();                                    // frees a heap block
  NumberArray& operator=(const NumberArray& other);  // redim to other's extents, copy elements
  NumberArray& operator=(NumberArray&& other) noexcept;  // takes the storage; other has none after

  // New extents with every element 0; d1 < 1 gives an empty array.
  void Redim(std::int32_t d1, std::int32_t d2 = 0, std::int32_t d3 = 0, std::int32_t d4 = 0);
  // New extents keeping each element whose index exists in both shapes.
  void RedimKeep(std::int32_t d1, std::int32_t d2 = 0, std::int32_t d3 = 0, std::int32_t d4 = 0);
  void Assign(std::initializer_list<T> values);      // Redim(values.size()) and store them
  void Assign(const T* values, std::int64_t count);  // Redim(count) and store values[0..count)

  // Element at (i1, i2, i3, i4); out of bounds ends the program with error 9.
  T& operator()(std::int32_t i1, std::int32_t i2 = 0, std::int32_t i3 = 0, std::int32_t i4 = 0) {
    return data_[CheckedOffset(i1, i2, i3, i4)];
  }
  // Element at (i1, i2, i3, i4); out of bounds ends the program with error 9.
  const T& operator()(std::int32_t i1, std::int32_t i2 = 0, std::int32_t i3 = 0,
                      std::int32_t i4 = 0) const {
    return data_[CheckedOffset(i1, i2, i3, i4)];
  }

  std::int32_t Capacity() const { return capacity_; }          // elements the storage holds
  const T* Elements() const { return data_; }                  // the storage, null when none
  bool UsesInlineStorage() const { return data_ == inline_; }  // whether no heap block is used

 private:
  std::int64_t CheckedOffset(std::int32_t i1, std::int32_t i2, std::int32_t i3,
                             std::int32_t i4) const {
    const std::int64_t offset = OffsetOf(i1, i2, i3, i4);
    if (offset < 0 || data_ == nullptr) FatalError(kErrorOutOfBounds);
    return offset;
  }
  void ReleaseStorage() noexcept;
  void TakeStorage(NumberArray& other) noexcept;

  T* data_ = nullptr;
  alignas(8) T inline_[InlineSlots] = {};
  std::int32_t capacity_ = 0;
};

// Both element types are compiled once, in the runtime library.
extern template class NumberArray<RtNumber, 16, 16>;
extern template class NumberArray<RtInt, 16, 8>;
}  // namespace ravelin

// Array of RtNumber elements; up to 16 elements live inside the record.
class RtArray final : public ravelin::NumberArray<RtNumber, 16, 16> {
 public:
  using NumberArray::NumberArray;
};

// Array of RtInt elements; the record holds 16 of them, used while the capacity is at most 8.
class RtIntArray final : public ravelin::NumberArray<RtInt, 16, 8> {
 public:
  using NumberArray::NumberArray;
};

// Array of RtString elements, always on the heap.
class RtStringArray final : public ravelin::ArrayShape {
 public:
  RtStringArray() noexcept = default;                    // no storage; any access is out of bounds
  RtStringArray(const RtStringArray& other);             // same extents and elements
  RtStringArray(RtStringArray&& other) noexcept;         // takes the storage; other has none after
  ~RtStringArray();                                      // destroys every element
  RtStringArray& operator=(const RtStringArray& other);  // redim to other's extents, copy elements
  RtStringArray& operator=(RtStringArray&& other) noexcept;  // takes the storage from other

  // New extents with every element empty; d1 < 1 gives an empty array.
  void Redim(std::int32_t d1, std::int32_t d2 = 0, std::int32_t d3 = 0, std::int32_t d4 = 0);
  // New extents keeping each element whose index exists in both shapes.
  void RedimKeep(std::int32_t d1, std::int32_t d2 = 0, std::int32_t d3 = 0, std::int32_t d4 = 0);
  void Assign(std::initializer_list<RtString> values);  // Redim(values.size()) and store them
  // Adds a copy of text after the last element; only for one-dimensional arrays (else error 8).
  void Append(const RtString& text);

  // Element at (i1, i2, i3, i4); out of bounds ends the program with error 9.
  RtString& operator()(std::int32_t i1, std::int32_t i2 = 0, std::int32_t i3 = 0,
                       std::int32_t i4 = 0) {
    return data_[CheckedOffset(i1, i2, i3, i4)];
  }
  // Element at (i1, i2, i3, i4); out of bounds ends the program with error 9.
  const RtString& operator()(std::int32_t i1, std::int32_t i2 = 0, std::int32_t i3 = 0,
                             std::int32_t i4 = 0) const {
    return data_[CheckedOffset(i1, i2, i3, i4)];
  }

  std::int32_t Capacity() const { return capacity_; }  // elements the storage holds
  const RtString* Elements() const { return data_; }   // the storage, null when none

 private:
  std::int64_t CheckedOffset(std::int32_t i1, std::int32_t i2, std::int32_t i3,
                             std::int32_t i4) const {
    const std::int64_t offset = OffsetOf(i1, i2, i3, i4);
    if (offset < 0 || data_ == nullptr) ravelin::FatalError(ravelin::kErrorOutOfBounds);
    return offset;
  }
  void ReplaceStorage(std::int64_t capacity);

  RtString* data_ = nullptr;
  std::int32_t capacity_ = 0;
};

namespace ravelin {
struct LibraryCalls;
}  // namespace ravelin

// A function of a shared library, found by DECLARE; empty when it was not found.
class RtLibraryFunction {
 public:
  bool Found() const { return address_ != nullptr; }  // whether DECLARE found it

 private:
  friend struct ravelin::LibraryCalls;
  void* address_ = nullptr;
  // The module list it was found in, so a call after the end is refused.
  std::uint32_t generation_ = 0;
  std::uint32_t declaration_ = 0;  // its C declaration in that list; 0 when found by name alone
};

// One argument of a library call, with the kind it was given as (ravelin.h says
// which values go as which).
class RtCallArgument {
 public:
  enum class Kind : std::uint8_t { kInt, kInt64, kPointer, kNumber };
  RtCallArgument(RtInt value) : kind_(Kind::kInt), integer_(value) {}
  RtCallArgument(long value) : kind_(Kind::kInt64), integer_(value) {}
  RtCallArgument(long long value) : kind_(Kind::kInt64), integer_(value) {}
  RtCallArgument(RtNumber value) : kind_(Kind::kNumber), number_(value) {}
  // its text
  RtCallArgument(const RtString& text)
      : kind_(Kind::kPointer), integer_(reinterpret_cast<std::intptr_t>(text.Data())) {}
  // a text
  RtCallArgument(const char* text)
      : kind_(Kind::kPointer),
        integer_(reinterpret_cast<std::intptr_t>(text != nullptr ? text : "")) {}
  // a buffer or handle
  RtCallArgument(const void* pointer)
      : kind_(Kind::kPointer), integer_(reinterpret_cast<std::intptr_t>(pointer)) {}

  Kind ArgumentKind() const { return kind_; }
  bool IsNumber() const { return kind_ == Kind::kNumber; }
  std::int64_t Integer() const { return integer_; }  // an int sign-extended, or a pointer's address
  RtNumber Number() const { return number_; }

 private:
  Kind kind_;
  std::int64_t integer_ = 0;
  RtNumber number_ = 0.0;
};
