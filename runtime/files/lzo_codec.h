// LZO1X packing (for the pack tool and tests) and bounds-checked unpacking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ravelin::files {

// Packs bytes with LZO1X-1 into packed (replacing its contents).
bool LzoPack(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>& packed);
// Unpacks a whole LZO1X stream into exactly `size` bytes at out. False when
// the stream is damaged, does not end where the input ends, or yields any
// other number of bytes than it claims; out is never written past `size`.
bool LzoUnpack(const std::uint8_t* packed, std::size_t packedCount, std::uint8_t* out,
               std::size_t size);
// The most bytes an LZO1X stream of packedCount bytes can unpack to: a claim
// above it is a lie, refused before anything is allocated.
std::uint64_t LzoMaxUnpackedSize(std::size_t packedCount);
// Unpacks a whole LZO1X stream that claims to hold `size` bytes into out
// (replacing its contents). Memory follows what the stream really produces,
// not the claim: a lying claim costs at most about twice the stream's true
// output before it is refused. False as for LzoUnpack.
bool LzoUnpackClaimed(const std::uint8_t* packed, std::size_t packedCount, std::size_t size,
                      std::vector<std::uint8_t>& out);

}  // namespace ravelin::files
