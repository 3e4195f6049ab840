#!/usr/bin/env python3
"""--png of a tall picture: the peak resident memory of `zarpoq --png` on a text file of 250,000 lines
(a picture of 4,000,000 pixel lines) beside the same run on a file of its first 25 lines, and whether
the tall PNG was written whole (its height, and every line of its image data); then the same in 9-dot
cells stretched to the legacy aspect (5,400,000 lines 720 wide). Writes a JSON result file for
bench/report.py.

    png_tall_bench.py PEAK_MEMORY ZARPOQ OUT.json

PEAK_MEMORY is the benchmarks' zarpo_bench_peak_memory, which runs a command and reports its peak.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

TALL_LINES = 250_000


def peak_kb(peak_memory, command):
    """Runs the command and gives its exit code and its peak resident memory in kB."""
    report = subprocess.run([peak_memory] + command, capture_output=True, text=True, check=True).stdout.split()
    return int(report[1]), int(report[3])


def png_lines(path):
    """The PNG's width, height and the lines its image data holds (None when it is not a whole PNG)."""
    with open(path, "rb") as picture:
        data = picture.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    width, height, depth = struct.unpack(">IIB", data[16:25])
    inflate = zlib.decompressobj()
    size = 0
    at = 8
    ended = False
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            size += len(inflate.decompress(data[at + 8:at + 8 + length]))
        ended = kind == b"IEND"
        at += 12 + length
    line_bytes = 1 + (width * depth + 7) // 8
    if not ended or not inflate.eof or size % line_bytes != 0:
        return None
    return width, height, size // line_bytes


def main():
    peak_memory, zarpoq, out = sys.argv[1:4]
    directory = tempfile.mkdtemp(prefix="zarpo-png-tall-")
    try:
        tall = os.path.join(directory, "tall.txt")
        short = os.path.join(directory, "short.txt")
        for path, count in [(tall, TALL_LINES), (short, 25)]:
            with open(path, "wb") as file:
                for number in range(1, count + 1):
                    file.write(f"line {number} of the tall text file\r\n".encode())
        result = {"benchmarks": []}
        for name, options, width, height in [
                ("png_tall_memory", [], 640, TALL_LINES * 16),
                ("png_tall_memory/9_dots_stretched", ["--letter-spacing=9", "--aspect=dos"], 720,
                 (TALL_LINES * 16 * 27 + 10) // 20)]:
            tall_png = os.path.join(directory, "tall.png")
            tall_code, tall_kb = peak_kb(peak_memory, [zarpoq] + options + ["--png=" + tall_png, tall])
            short_code, short_kb = peak_kb(peak_memory,
                                           [zarpoq] + options + ["--png=" + os.path.join(directory, "short.png"), short])
            written = png_lines(tall_png) if tall_code == 0 else None
            whole = (written is not None and written[0] == width and written[1] == height
                     and written[2] == written[1])
            result["benchmarks"].append({"name": name, "run_type": "iteration", "lines": TALL_LINES,
                                         "tall_kb": tall_kb, "short_kb": short_kb, "tall_code": tall_code,
                                         "short_code": short_code, "height": written[1] if written else None,
                                         "width": written[0] if written else None, "whole": whole})
            if os.path.exists(tall_png):
                os.remove(tall_png)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    with open(out, "w") as file:
        json.dump(result, file)


if __name__ == "__main__":
    main()
