#!/usr/bin/env python3
"""Checks a screenshot of the window program: not blank, and the interface drawn over the 3D view.

usage: check_screenshot.py FILE.png X Y W H R G B [TOLERANCE]
The rectangle (canvas pixels of a 1280x720 window) must mostly hold the colour R G B (0-255), and
the whole picture must vary (a blank or single-colour frame fails)."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, width, height, channels, idat = 8, 0, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB/RGBA non-interlaced PNGs are checked")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        filt = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    if len(sys.argv) < 9:
        raise SystemExit(__doc__)
    path = sys.argv[1]
    x, y, w, h, r, g, b = (int(v) for v in sys.argv[2:9])
    tol = int(sys.argv[9]) if len(sys.argv) > 9 else 40
    width, height, ch, rows = read_png(path)
    sx, sy = width / 1280.0, height / 720.0
    # Variance over a grid of samples: a blank frame has one colour.
    samples = [tuple(rows[py][px * ch:px * ch + 3]) for py in range(0, height, 16) for px in range(0, width, 16)]
    distinct = len(set(samples))
    if distinct < 20:
        raise SystemExit(f"{path}: the picture is blank or nearly so ({distinct} distinct colours)")
    hits = total = 0
    for py in range(int(y * sy), int((y + h) * sy)):
        for px in range(int(x * sx), int((x + w) * sx)):
            pr, pg, pb = rows[py][px * ch:px * ch + 3]
            total += 1
            if abs(pr - r) <= tol and abs(pg - g) <= tol and abs(pb - b) <= tol:
                hits += 1
    if total == 0 or hits < total * 0.5:
        raise SystemExit(f"{path}: the interface is not drawn at ({x},{y},{w},{h}): "
                         f"{hits} of {total} pixels near ({r},{g},{b})")
    print(f"{path}: {width}x{height}, {distinct} colours sampled, interface drawn ({hits}/{total} pixels)")


if __name__ == "__main__":
    main()
