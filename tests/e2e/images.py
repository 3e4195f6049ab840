"""Pictures for the window tests: X window dumps (xwd) and PNG files, as lists of lines, each line
the bytes of its pixels as red, green, blue."""

import struct
import zlib


def read_xwd(path):
    """An xwd dump of a TrueColor window of 32 bits a pixel: (width, height, lines)."""
    with open(path, "rb") as dump:
        data = dump.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    assert bits_per_pixel == 32, "only 32-bit dumps"
    start = header_size + fields[19] * 12

    def byte_of(mask):  # where the channel's byte sits in a pixel
        shift = (mask & -mask).bit_length() - 1
        return shift // 8 if byte_order == 0 else 3 - shift // 8

    offsets = [byte_of(red_mask), byte_of(green_mask), byte_of(blue_mask)]
    lines = []
    for y in range(height):
        pixels = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        line = bytearray(width * 3)
        for channel, offset in enumerate(offsets):
            line[channel::3] = pixels[offset::4]
        lines.append(bytes(line))
    return width, height, lines


def _unfilter(raw, height, line_bytes, pixel_bytes):
    lines, previous, offset = [], bytearray(line_bytes), 0
    for _ in range(height):
        kind, line = raw[offset], bytearray(raw[offset + 1:offset + 1 + line_bytes])
        offset += 1 + line_bytes
        if kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind != 0:
            for i in range(line_bytes):
                left = line[i - pixel_bytes] if i >= pixel_bytes else 0
                up = previous[i]
                corner = previous[i - pixel_bytes] if i >= pixel_bytes else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                else:
                    estimate = left + up - corner
                    pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                    line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        lines.append(line)
        previous = line
    return lines


def read_png(path):
    """A PNG of 8-bit RGB or of a palette of 4 or 8 bits, not interlaced: (width, height, lines)."""
    with open(path, "rb") as picture:
        data = picture.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, compressed, palette = 8, b"", b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert interlace == 0 and (colour_type == 2 and depth == 8 or colour_type == 3 and depth in (4, 8))
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    raw = zlib.decompress(compressed)
    if colour_type == 2:
        return width, height, [bytes(line) for line in _unfilter(raw, height, width * 3, 3)]
    colours = [palette[i * 3:i * 3 + 3] for i in range(len(palette) // 3)]
    lines = []
    for line in _unfilter(raw, height, (width * depth + 7) // 8, 1):
        if depth == 4:
            indices = bytearray(len(line) * 2)
            indices[0::2] = bytes(b >> 4 for b in line)
            indices[1::2] = bytes(b & 15 for b in line)
        else:
            indices = line
        lines.append(b"".join(colours[i] for i in indices[:width]))
    return width, height, lines


def pixel(lines, x, y):
    """The (red, green, blue) of one pixel."""
    return tuple(lines[y][x * 3:x * 3 + 3])
