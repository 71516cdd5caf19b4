// RtString storage: construction, assignment, growth, appending and the buffer
// handed to outside writers.
#include <cstring>
#include <new>
#include <utility>

#include "ravelin.h"

namespace {

// Room for n characters plus the terminator, rounded up past the next multiple
// of 16 so that appending one character at a time reallocates rarely.
std::uint64_t GrownCapacity(std::uint64_t n) { return ((n + 1) & ~std::uint64_t{15}) + 16; }

// String growth has no error result of its own: running out of memory is fatal.
char* AllocateText(std::uint64_t bytes) {
  if (bytes > UINT32_MAX) ravelin::FatalError(ravelin::kErrorOutOfMemory);
  char* buffer = new (std::nothrow) char[bytes];
  if (buffer == nullptr) ravelin::FatalError(ravelin::kErrorOutOfMemory);
  return buffer;
}

std::uint32_t TextLength(const char* text) {
  if (text == nullptr) return 0;
  const std::size_t length = std::strlen(text);
  if (length >= UINT32_MAX) ravelin::FatalError(ravelin::kErrorOutOfMemory);
  return static_cast<std::uint32_t>(length);
}

}  // namespace

RtString::RtString(const char* text) {
  const std::uint32_t length = TextLength(text);
  if (length == 0) return;
  Reserve(length, false);
  std::memcpy(data_, text, length);
  data_[length] = '\0';
  length_ = length;
}

RtString::RtString(const RtString& other) {
  if (other.length_ == 0) return;
  Reserve(other.length_, false);
  std::memcpy(data_, other.data_, other.length_);
  data_[other.length_] = '\0';
  length_ = other.length_;
}

RtString::RtString(RtString&& other) noexcept
    : data_(other.data_), capacity_(other.capacity_), length_(other.length_) {
  other.data_ = const_cast<char*>(sharedEmptyText);
  other.capacity_ = 0;
  other.length_ = 0;
}

RtString::~RtString() {
  if (OwnsBuffer()) delete[] data_;
}

RtString& RtString::operator=(const char* text) {
  AssignExact(text, TextLength(text));
  return *this;
}

RtString& RtString::operator=(const RtString& other) {
  if (this != &other) AssignExact(other.data_, other.length_);
  return *this;
}

RtString& RtString::operator=(RtString&& other) noexcept {
  if (this != &other) {
    RtString taken(std::move(other));
    Swap(taken);
  }
  return *this;
}

void RtString::Swap(RtString& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(capacity_, other.capacity_);
  std::swap(length_, other.length_);
}

// Assignment allocates exactly what the text needs. The new buffer is filled
// before the old one is freed, so the source may lie inside this string.
void RtString::AssignExact(const char* bytes, std::uint32_t count) {
  char* fresh = const_cast<char*>(sharedEmptyText);
  std::uint32_t capacity = 0;
  if (count != 0) {
    fresh = AllocateText(std::uint64_t{count} + 1);
    std::memcpy(fresh, bytes, count);
    fresh[count] = '\0';
    capacity = count + 1;
  }
  if (OwnsBuffer()) delete[] data_;
  data_ = fresh;
  capacity_ = capacity;
  length_ = count;
}

void RtString::Reserve(std::uint32_t n, bool keep) {
  if (n == 0 || capacity_ >= std::uint64_t{n} + 1) return;
  const std::uint64_t capacity = GrownCapacity(n);
  char* fresh = AllocateText(capacity);
  if (keep && length_ > 0) {
    std::memcpy(fresh, data_, length_);
    fresh[length_] = '\0';
  } else {
    // Dropped contents leave an empty string, so the terminator stays at `length`.
    fresh[0] = '\0';
    length_ = 0;
  }
  if (OwnsBuffer()) delete[] data_;
  data_ = fresh;
  capacity_ = static_cast<std::uint32_t>(capacity);
}

char* RtString::WritableBuffer(std::uint32_t n) {
  // Even a request for 0 characters gets an owned buffer: the writer may still
  // store a terminator, and the shared empty text must never be written.
  Reserve(n == 0 ? 1 : n, true);
  return data_;
}

void RtString::Remeasure() {
  if (capacity_ == 0) {
    length_ = 0;
    return;
  }
  const void* terminator = std::memchr(data_, '\0', capacity_);
  if (terminator != nullptr) {
    length_ = static_cast<std::uint32_t>(static_cast<const char*>(terminator) - data_);
  } else {
    length_ = capacity_ - 1;
    data_[length_] = '\0';
  }
}

void RtString::Truncate(std::int64_t n) {
  if (n < 0 || n >= capacity_) return;
  data_[n] = '\0';
  length_ = static_cast<std::uint32_t>(n);
}

void RtString::Clear() {
  if (OwnsBuffer()) delete[] data_;
  data_ = const_cast<char*>(sharedEmptyText);
  capacity_ = 0;
  length_ = 0;
}

// The old buffer is released only after the added bytes are copied, so a
// string may be appended to itself.
void RtString::Append(const char* bytes, std::uint32_t count) {
  if (count == 0) return;
  const std::uint64_t total = std::uint64_t{length_} + count;
  if (total + 1 > capacity_) {
    const std::uint64_t capacity = GrownCapacity(total);
    char* fresh = AllocateText(capacity);
    std::memcpy(fresh, data_, length_);
    std::memcpy(fresh + length_, bytes, count);
    if (OwnsBuffer()) delete[] data_;
    data_ = fresh;
    capacity_ = static_cast<std::uint32_t>(capacity);
  } else {
    std::memmove(data_ + length_, bytes, count);
  }
  data_[total] = '\0';
  length_ = static_cast<std::uint32_t>(total);
}

RtString& RtString::operator+=(const RtString& tail) {
  Append(tail.data_, tail.length_);
  return *this;
}

RtString& RtString::operator+=(const char* tail) {
  Append(tail, TextLength(tail));
  return *this;
}

RtString& RtString::operator+=(RtNumber value) { return *this += NumberToText(value); }
RtString& RtString::operator+=(float value) { return *this += NumberToText(value); }
RtString& RtString::operator+=(RtInt value) { return *this += IntToText(value); }
