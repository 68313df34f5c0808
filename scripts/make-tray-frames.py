#!/usr/bin/env python3
"""Draws the tray icon's eight 16x16 frames: a clipboard whose sheet fills with lines of text,
one stroke more in each frame. Writes resources/tray/frame0.png .. frame7.png (standard library
only, so the frames can be made again anywhere)."""
import pathlib
import struct
import zlib

SIZE = 16
CLEAR = (0, 0, 0, 0)
BOARD = (150, 96, 48, 255)
BOARD_EDGE = (92, 56, 24, 255)
PAPER = (255, 255, 255, 255)
PAPER_EDGE = (200, 200, 200, 255)
CLIP = (176, 180, 190, 255)
CLIP_EDGE = (80, 84, 96, 255)
INK = (32, 96, 200, 255)

# The strokes of text, in writing order: (row, first column, last column).
STROKES = [(5, 5, 7), (5, 9, 10), (7, 5, 8), (7, 10, 10), (9, 5, 6), (9, 8, 10), (11, 5, 9)]


def frame(strokes):
    px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, fill, edge=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                border = x in (x0, x1) or y in (y0, y1)
                px[y][x] = edge if (edge and border) else fill

    rect(2, 2, 13, 15, BOARD, BOARD_EDGE)
    px[2][2] = px[2][13] = px[15][2] = px[15][13] = CLEAR  # rounded corners
    rect(4, 4, 11, 13, PAPER, PAPER_EDGE)
    rect(5, 0, 10, 3, CLIP, CLIP_EDGE)
    px[1][7] = px[1][8] = CLIP_EDGE  # the clip's hole
    for row, first, last in STROKES[:strokes]:
        for x in range(first, last + 1):
            px[row][x] = INK
    return px


def png(pixels):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "tray"
    out.mkdir(parents=True, exist_ok=True)
    for n in range(8):
        (out / f"frame{n}.png").write_bytes(png(frame(n)))


if __name__ == "__main__":
    main()
