#!/usr/bin/env python3
"""tessary -svg rendered by a real browser: headless Chromium draws the grid of
a file of report lines to PNG, and every cell of every drawing, the collision
and what it leaves, is checked at its centre (live dark, dead light), as is
the caption row under each block.

    svg_browser.py TESSARY INPUT [--keep PNG]

The expected cells come from the input's pattern lines, read here on their
own; where each drawing stands comes from its frame in the SVG, frames going
block by block, the collision's first. Chromium is the one named by $TESSARY_CHROMIUM, else "chromium" or
"chromium-browser" on PATH; without one the test is skipped (status 77).
--keep copies the rendered PNG to PNG, which is how the README's picture is
made.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

from picture_tools import SKIP, chromium_command, fail, find_chromium

# The command of the README's picture: five blocks a row, the default cell.
CELL = 8
ARGS = ["-svg", "-space", "20", "-maxcol", "100"]
SVG = "{http://www.w3.org/2000/svg}"
REPORT = re.compile(r"^[*.!]+ ([*.!]+|not_shown) -?\d+ (\(-?\d+,-?\d+,-?\d+\)|none|other|remove_failed)( |$)")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """The picture as rows of (r, g, b): 8-bit RGB or RGBA, not interlaced."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        fail(f"PNG kind not handled: depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, corner)) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return rows


def luminance(pixel):
    r, g, b = pixel
    return (299 * r + 587 * g + 114 * b) // 1000


def pattern_rows(text):
    rows = text.split("!")
    if rows and rows[-1] == "":
        rows.pop()
    return rows


def read_drawings(path):
    """Each line's drawings: the collision's rows and, for a report line with
    a remainder pattern, the remainder's."""
    blocks = []
    with open(path, "rb") as f:
        for line in f.read().decode("ascii").splitlines():
            fields = line.split(" ")
            drawings = [pattern_rows(fields[0])]
            if REPORT.match(line) and fields[1] != "not_shown":
                drawings.append(pattern_rows(fields[1]))
            blocks.append(drawings)
    return blocks


def frames(root):
    """The top-left cell of every framed box, in document order: a frame is
    drawn half a pixel outside its cells."""
    corners = []
    for rect in root.iter(SVG + "rect"):
        if rect.get("x") is not None:
            corners.append((int(float(rect.get("x")) + 1.5), int(float(rect.get("y")) + 1.5)))
    return corners


def main():
    tessary, source = sys.argv[1], sys.argv[2]
    keep = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--keep" else None
    chromium = find_chromium()
    if chromium is None:
        print("SKIP: no Chromium (set TESSARY_CHROMIUM, or install chromium)")
        sys.exit(SKIP)

    with tempfile.TemporaryDirectory() as work:
        svg_path = os.path.join(work, "grid.svg")
        png_path = os.path.join(work, "grid.png")
        with open(source, "rb") as f, open(svg_path, "wb") as out:
            subprocess.run([tessary] + ARGS, stdin=f, stdout=out, check=True)
        root = ET.parse(svg_path).getroot()
        width, height = int(root.get("width")), int(root.get("height"))
        corners = frames(root)
        command = chromium_command(chromium, work, "--screenshot=" + png_path,
                                   f"--window-size={width},{height}", "file://" + svg_path)
        run = subprocess.run(command, capture_output=True, timeout=120, check=False)
        if run.returncode != 0 or not os.path.exists(png_path):
            fail(f"chromium status {run.returncode}: {run.stderr.decode(errors='replace')[-2000:]}")
        pixels = read_png(png_path)
        if keep:
            shutil.copyfile(png_path, keep)

    if len(pixels) < height or len(pixels[0]) < width:
        fail(f"screenshot {len(pixels[0])} x {len(pixels)} is smaller than the SVG's "
             f"{width} x {height}")
    blocks = read_drawings(source)
    if len(corners) != sum(len(drawings) for drawings in blocks):
        fail(f"{len(corners)} frames for {sum(len(d) for d in blocks)} drawings")
    checked, next_frame = 0, 0
    for index, drawings in enumerate(blocks, start=1):
        bottom = 0
        left = corners[next_frame][0]
        for rows in drawings:
            bx, by = corners[next_frame]
            next_frame += 1
            for row, cells in enumerate(rows):
                for col, cell in enumerate(cells):
                    px = bx + col * CELL + CELL // 2
                    py = by + row * CELL + CELL // 2
                    level = luminance(pixels[py][px])
                    if cell == "*" and level > 64:
                        fail(f"block {index} cell ({col}, {row}) is live, pixel ({px}, {py}) "
                             f"has luminance {level}")
                    if cell == "." and level < 200:
                        fail(f"block {index} cell ({col}, {row}) is dead, pixel ({px}, {py}) "
                             f"has luminance {level}")
                    checked += 1
            bottom = max(bottom, by + max(len(rows), 1) * CELL)
        # The caption's first line: the band under the taller drawing, as
        # wide as "#N" at least, must hold dark text pixels.
        top = bottom + 2
        dark = sum(1 for y in range(top, top + 12) for x in range(left, left + 18)
                   if luminance(pixels[y][x]) < 100)
        if dark < 5:
            fail(f"block {index}: no caption under it ({dark} dark pixels)")
    print(f"ok: {checked} cells and their captions as drawn by {chromium}")


if __name__ == "__main__":
    main()
