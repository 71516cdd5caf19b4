#!/usr/bin/env python3
"""Writes the small hostile pictures of tests/data/hostile/.

Each file is tiny but declares a picture that would take gigabytes, or asks
for minutes of work, if a decoder believed it. The loaders must refuse every
one of them before allocating for it. Only the standard library is used, so
the files can be remade anywhere:

    tools/make-hostile-pictures.py [output folder]
"""
import os
import struct
import sys
import zlib


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def jpeg_tables():
    # One quantisation table of ones, and Huffman tables where the single
    # 1-bit code 0 means "no difference" (DC) or "end of block" (AC).
    dqt = segment(0xDB, bytes([0x00]) + bytes([1] * 64))
    dc = bytes([0x00]) + bytes([1] + [0] * 15) + bytes([0])
    ac = bytes([0x10]) + bytes([1] + [0] * 15) + bytes([0])
    return dqt + segment(0xC4, dc) + segment(0xC4, ac)


def frame(marker, width, height, components):
    payload = struct.pack(">BHHB", 8, height, width, components)
    for c in range(components):
        payload += bytes([c + 1, 0x11, 0])
    return segment(marker, payload)


def scan(components, spectral_end=0):
    payload = bytes([components])
    for c in range(components):
        payload += bytes([c + 1, 0x00])
    return segment(0xDA, payload + bytes([0, spectral_end, 0]))


def progressive_jpeg(width, height, components, scans, entropy=b"\x00\x00", end=True):
    """A progressive JPEG of `scans` DC scans, each a few zero bytes long; the
    decoder runs out of data in each scan and takes the rest as zeros."""
    data = b"\xFF\xD8" + jpeg_tables() + frame(0xC2, width, height, components)
    for _ in range(scans):
        data += scan(components) + entropy
    return data + (b"\xFF\xD9" if end else b"")


def baseline_jpeg(width, height):
    """A baseline JPEG cut off after its first entropy bytes."""
    return (b"\xFF\xD8" + jpeg_tables() + frame(0xC0, width, height, 3) + scan(3, 63) + b"\x00" * 8)


def png_chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))


def png(width, height, colour_type, channels, rows=None, cut=None):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
    if rows is None:
        # Whole rows of zeros, compressed: kilobytes for a picture of hundreds of megabytes.
        compressor = zlib.compressobj(9)
        row = b"\x00" * (1 + width * channels)
        idat = b"".join(compressor.compress(row) for _ in range(height)) + compressor.flush()
    else:
        idat = zlib.compress(rows)
    data += png_chunk(b"IDAT", idat) + png_chunk(b"IEND", b"")
    return data[:cut] if cut is not None else data


def bmp_header(width, height, bits, pixel_bytes):
    offset = 14 + 40 + (8 if bits == 1 else 0)
    file_header = b"BM" + struct.pack("<IHHI", offset + pixel_bytes, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, pixel_bytes, 2835, 2835, 0, 0)
    palette = b"\x00\x00\x00\x00\xFF\xFF\xFF\x00" if bits == 1 else b""
    return file_header + info + palette


PICTURES = {
    # Progressive coefficient buffers of 1.5 GB, and of 25 GB.
    "progressive-16384.jpg": progressive_jpeg(16384, 16384, 3, 1),
    "progressive-65500.jpg": progressive_jpeg(65500, 65500, 3, 1),
    # A cut baseline stream whose picture alone would be 256 MB.
    "baseline-8000-cut.jpg": baseline_jpeg(8000, 8000),
    # A PNG cut inside its first IDAT chunk, declaring 8000 x 8000 RGB.
    "png-8000-cut.png": png(8000, 8000, 2, 3, rows=b"\x00" * 64, cut=69),
    # A complete grey PNG of 4,097 x 16,000 (65 megapixels): 262 MB of
    # picture, and a 8,192 x 16,384 padded texture with its mip chain.
    "png-4097x16000.png": png(4097, 16000, 0, 1),
    # 1,000 scans over a 2048 x 2048 picture: each scan is a pass over all of it.
    "progressive-1000-scans.jpg": progressive_jpeg(2048, 2048, 1, 1000),
    # The scan limit itself: 100 scans still load, 101 do not.
    "progressive-100-scans.jpg": progressive_jpeg(64, 64, 1, 100),
    "progressive-101-scans.jpg": progressive_jpeg(64, 64, 1, 101),
    # A BMP header declaring 16,384 x 16,384 at 24 bits with no pixels after it.
    "bmp-16384-cut.bmp": bmp_header(16384, 16384, 24, 16384 * 16384 * 3),
    # Sides beyond any texture: 65,535 x 65,535 (BMP core header) and 100,000 wide.
    "bmp-core-65535.bmp": b"BM" + struct.pack("<IHHI", 26, 0, 0, 26) + struct.pack("<IHHHH", 12, 65535, 65535, 1, 24),
    "bmp-100000-wide.bmp": bmp_header(100000, 1, 24, 300000),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "data", "hostile")
    os.makedirs(out, exist_ok=True)
    for name, data in sorted(PICTURES.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print(f"{len(data):8d}  {name}")


if __name__ == "__main__":
    main()
