#!/usr/bin/env python3
"""--png beside ansilove on the other formats it reads: BIN, XBin (plain and compressed), ArtWorx,
iCE Draw, TundraDraw and PCBoard files made here, of the sizes art has. zarpoq writes every picture in
one run against ansilove in one process per file (as its users run it), interleaved repetitions,
medians; then each file alone. Writes a JSON result file for bench/report.py.

    formats_png_bench.py ZARPOQ OUT.json
"""

import json
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

REPETITIONS = 5
BLOCKS = [32, 176, 177, 178, 219, 220, 223, 221, 222]


def art_cells(columns, rows, seed):
    """Cells as art has them: runs of one glyph and colour, shaded blocks, stretches of text."""
    chooser = random.Random(seed)
    cells = []
    for _ in range(rows):
        row = []
        while len(row) < columns:
            run = chooser.randint(1, 12)
            glyph = chooser.choice(BLOCKS) if chooser.random() < 0.7 else chooser.randint(33, 126)
            attribute = chooser.randint(0, 255) & 0x7F
            for _ in range(min(run, columns - len(row))):
                row.append((glyph if chooser.random() < 0.8 else chooser.randint(33, 126), attribute))
        cells.append(row)
    return cells


def pairs(cells):
    return bytes(byte for row in cells for cell in row for byte in cell)


def xbin_runs(cells):
    out = bytearray()
    for row in cells:
        at = 0
        while at < len(row):
            repeat = 1
            while at + repeat < len(row) and repeat < 64 and row[at + repeat] == row[at]:
                repeat += 1
            if repeat > 1:
                out += bytes((0xC0 | (repeat - 1),) + row[at])
                at += repeat
                continue
            literal = 1
            while (at + literal < len(row) and literal < 64
                   and not (at + literal + 1 < len(row) and row[at + literal] == row[at + literal + 1])):
                literal += 1
            out.append(literal - 1)
            for cell in row[at:at + literal]:
                out += bytes(cell)
            at += literal
    return bytes(out)


def font():
    return bytes((glyph ^ (line * 37)) & 0xFF for glyph in range(256) for line in range(16))


def palette():
    return bytes(((e * 4 + 3) & 63, (63 - e * 3) & 63, (e * 11 + 7) & 63)[c] for e in range(16) for c in range(3))


def tundra(cells):
    out = bytearray(b"\x18TUNDRA24")
    for row in cells:
        for glyph, attribute in row:
            red, green = (attribute * 37) & 0xFF, (attribute * 91) & 0xFF
            out += bytes((6, glyph, 0, red, green, 255 - red, 0, green, red, 64))
    return bytes(out)


def pcboard(cells):
    out = bytearray()
    for row in cells:
        last = None
        for glyph, attribute in row:
            if attribute != last:
                out += b"@X%02X" % (attribute & 0x7F)
                last = attribute
            out.append(glyph if glyph != ord("@") else ord("*"))
        out += b"\r\n" if len(row) < 80 else b""
    return bytes(out)


def files(directory):
    made = {
        "wide.bin": pairs(art_cells(160, 100, 1)),
        "plain.xb": b"XBIN\x1a" + struct.pack("<HHBB", 80, 200, 16, 1 | 2) + palette() + font() + pairs(art_cells(80, 200, 2)),
        "runs.xb": b"XBIN\x1a" + struct.pack("<HHBB", 160, 200, 16, 1 | 2 | 4) + palette() + font() +
                   xbin_runs(art_cells(160, 200, 3)),
        "art.adf": b"\x01" + bytes((i * 5) & 63 for i in range(192)) + font() + pairs(art_cells(80, 200, 4)),
        "art.idf": b"\x041.4" + struct.pack("<HHHH", 0, 0, 79, 199) + pairs(art_cells(80, 200, 5)).replace(b"\x01", b"\x02")
                   + font() + palette(),
        "art.tnd": tundra(art_cells(80, 100, 6)),
        "news.pcb": pcboard(art_cells(79, 100, 7)),
    }
    paths = []
    for name, data in made.items():
        path = os.path.join(directory, name)
        with open(path, "wb") as file:
            file.write(data)
        paths.append(path)
    return paths


def timed(commands):
    start = time.perf_counter()
    for command in commands:
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                       check=False)
    return time.perf_counter() - start


def main():
    zarpoq, out = sys.argv[1:3]
    result = {"benchmarks": []}
    ansilove = shutil.which("ansilove")
    if ansilove is None:
        result["skipped"] = "ansilove is not installed"
        with open(out, "w") as file:
            json.dump(result, file)
        return
    work = tempfile.mkdtemp(prefix="zarpo-formats-")
    try:
        paths = files(work)
        ours_directory = os.path.join(work, "ours") + "/"
        theirs_directory = os.path.join(work, "theirs")
        os.makedirs(theirs_directory)
        ours = [[zarpoq, "--png=" + ours_directory] + paths]
        theirs = [[ansilove, "-q", "-o", os.path.join(theirs_directory, os.path.basename(path) + ".png"), path]
                  for path in paths]
        ours_s, theirs_s = [], []
        for _ in range(REPETITIONS):
            ours_s.append(timed(ours))
            theirs_s.append(timed(theirs))
        each = []
        for path, theirs_command in zip(paths, theirs):
            ours_command = [zarpoq, "--png=" + os.path.join(work, "one.png"), path]
            ours_one, theirs_one = [], []
            for _ in range(REPETITIONS):
                ours_one.append(timed([ours_command]))
                theirs_one.append(timed([theirs_command]))
            each.append({"file": os.path.basename(path), "bytes": os.path.getsize(path),
                         "zarpoq_ms": statistics.median(ours_one) * 1000,
                         "ansilove_ms": statistics.median(theirs_one) * 1000})
        result["benchmarks"].append({"name": "formats_png_vs_ansilove", "files": len(paths),
                                     "zarpoq_ms": statistics.median(ours_s) * 1000,
                                     "ansilove_ms": statistics.median(theirs_s) * 1000, "each": each})
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(out, "w") as file:
        json.dump(result, file)


if __name__ == "__main__":
    main()
