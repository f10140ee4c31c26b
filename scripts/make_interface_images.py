#!/usr/bin/env python3
"""Writes the interface pictures the program loads from image/ at run time: the three table patterns
(scallop, wave, zigzag: black strokes on a transparent ground, one repeat per picture), the logo of a
new picture object, the wizard's execute and clear buttons, the toolbar and palette buttons with the
palette markers, the canvas background, the window icon (qor.ico) and one small picture per symbology.
Run from the repository root; it rewrites image/*.png and image/qor.ico."""

import math
import os
import struct
import zlib

import interface_icons


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


def stroke(width, height, curve, thickness):
    """A black, antialiased stroke along curve(t) for t in [0, 1] on a transparent ground."""
    samples = [curve(i / 2000.0) for i in range(2001)]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            cx, cy = x + 0.5, y + 0.5
            d = min(math.hypot(cx - px, cy - py) for px, py in samples)
            alpha = max(0.0, min(1.0, thickness / 2.0 + 0.5 - d))
            row.append((0, 0, 0, int(round(alpha * 255))))
        rows.append(row)
    return rows


W, H, T = 48, 24, 5.0


def scallop(t):
    x = t * W
    return x, 4 + 15 * math.sqrt(max(0.0, 1 - ((x - W / 2) / (W / 2)) ** 2))


def wave(t):
    x = t * W
    return x, H / 2 + 7 * math.sin(2 * math.pi * t)


def zigzag(t):
    x = t * W
    return x, 4 + 16 * (1 - abs(2 * t - 1))


def logo():
    size = 64
    rows = []
    bars = [(14, 17), (20, 22), (25, 30), (33, 35), (38, 39), (42, 46), (48, 50)]
    for y in range(size):
        row = []
        for x in range(size):
            # A navy tile with rounded corners carrying white bars, the program's barcode mark.
            dx = max(0, abs(x - 31.5) - 24)
            dy = max(0, abs(y - 31.5) - 24)
            inside = math.hypot(dx, dy) <= 8
            bar = 12 <= y < 52 and any(a <= x < b for a, b in bars)
            if not inside:
                row.append((0, 0, 0, 0))
            elif bar:
                row.append((255, 255, 255, 255))
            else:
                row.append((20, 40, 90, 255))
        rows.append(row)
    return size, size, rows


def execute_icon():
    """A green triangle pointing right: run the query."""
    size = 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            inside = 8 <= cx <= 26 and abs(cy - 16) <= (26 - cx) * 0.5 + 0.5
            row.append((30, 140, 60, 255) if inside else (0, 0, 0, 0))
        rows.append(row)
    return size, size, rows


def clear_icon():
    """A tick: choose every field again."""
    size = 32

    def tick(t):
        if t < 0.35:
            u = t / 0.35
            return 6 + 7 * u, 16 + 8 * u
        u = (t - 0.35) / 0.65
        return 13 + 14 * u, 24 - 17 * u

    return size, size, stroke(size, size, tick, 4.0)


def main():
    os.makedirs("image", exist_ok=True)
    for name, curve in (("scallop", scallop), ("wave", wave), ("zigzag", zigzag)):
        write_png(os.path.join("image", name + ".png"), W, H, stroke(W, H, curve, T))
    width, height, rows = logo()
    write_png(os.path.join("image", "logo.png"), width, height, rows)
    for name, icon in (("execute", execute_icon), ("clear", clear_icon)):
        width, height, rows = icon()
        write_png(os.path.join("image", name + ".png"), width, height, rows)
    interface_icons.write_all(write_png)


if __name__ == "__main__":
    main()
