#!/usr/bin/env python3
"""--png beside ansilove: the time to write the PNG pictures of every file of the corpus, zarpoq in
one run against ansilove in one process per file (as its users run it), then file by file (one
process each); interleaved repetitions, medians; and each picture's height beside ansilove's. Then
the same corpus in 9-dot cells, zarpoq --letter-spacing=9 against ansilove -b 9, with each picture's
width beside ansilove's, and the width of the files whose SAUCE record asks for 9-pixel letter
spacing as zarpoq draws them by itself beside ansilove -b 9. Writes a JSON result file for
bench/report.py.

    png_bench.py ZARPOQ CORPUS OUT.json
"""

import glob
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

REPETITIONS = 5
NINE_DOTS = 2 << 1  # the letter-spacing bits of a SAUCE record's flags that ask for 9-pixel cells


def png_size(path):
    """The PNG's width and height, or (None, None)."""
    try:
        with open(path, "rb") as picture:
            header = picture.read(24)
    except OSError:
        return None, None
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None, None
    return struct.unpack(">II", header[16:24])


def asks_for_nine_dots(path):
    """Whether the file's SAUCE record (the last 128 bytes, "SAUCE00") asks for 9-pixel letter spacing."""
    with open(path, "rb") as file:
        data = file.read()
    record = data[-128:]
    if len(record) < 128 or record[:7] != b"SAUCE00":
        return False
    data_type, file_type, flags = record[94], record[95], record[105]
    flagged = data_type == 5 or (data_type == 1 and file_type <= 2)
    return flagged and (flags >> 1) & 3 == NINE_DOTS >> 1


def timed(commands):
    start = time.perf_counter()
    for command in commands:
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def corpus_run(zarpoq, files, zarpoq_options, ansilove_options):
    """The whole corpus by both, interleaved; the output directories and the medians in ms."""
    ansilove = shutil.which("ansilove")
    ours_directory = tempfile.mkdtemp(prefix="zarpo-png-")
    theirs_directory = tempfile.mkdtemp(prefix="zarpo-ansilove-")
    ours = [[zarpoq] + zarpoq_options + ["--png=" + ours_directory + "/"] + files]
    theirs = [[ansilove] + ansilove_options + ["-o", os.path.join(theirs_directory, os.path.basename(name) + ".png"),
                                               name]
              for name in files]
    ours_s, theirs_s = [], []
    for _ in range(REPETITIONS):
        ours_s.append(timed(ours))
        theirs_s.append(timed(theirs))
    return ours_directory, theirs_directory, theirs, statistics.median(ours_s) * 1000, statistics.median(theirs_s) * 1000


def picture_in(directory, name):
    """Where --png=DIRECTORY/ writes the picture of a file given by its whole path: under DIRECTORY,
    the path kept without its leading "/"."""
    return os.path.join(directory, name.lstrip("/") + ".png")


def main():
    zarpoq, corpus, out = sys.argv[1:4]
    # Whole paths without "..": a folder's pictures are named after them (see picture_in).
    files = sorted(os.path.abspath(name) for name in glob.glob(os.path.join(corpus, "**", "*.ans"), recursive=True))
    ansilove = shutil.which("ansilove")
    result = {"benchmarks": []}
    if not files or ansilove is None:
        result["skipped"] = "no corpus" if not files else "ansilove is not installed"
        with open(out, "w") as file:
            json.dump(result, file)
        return

    # As users run both: each file in the look its record asks for, ansilove at its 8 dots.
    ours_directory, theirs_directory, theirs, ours_ms, theirs_ms = corpus_run(zarpoq, files, [], [])
    heights = []
    for name, theirs_command in zip(files, theirs):
        base = os.path.basename(name) + ".png"
        ours_command = [zarpoq, "--png=" + os.path.join(ours_directory, base), name]
        ours_one, theirs_one = [], []
        for _ in range(REPETITIONS):
            ours_one.append(timed([ours_command]))
            theirs_one.append(timed([theirs_command]))
        heights.append({"file": os.path.relpath(name, corpus),
                        "zarpoq": png_size(os.path.join(ours_directory, base))[1],
                        "ansilove": png_size(os.path.join(theirs_directory, base))[1],
                        "zarpoq_width": png_size(os.path.join(ours_directory, base))[0],
                        "asks_for_9_dots": asks_for_nine_dots(name),
                        "zarpoq_ms": statistics.median(ours_one) * 1000,
                        "ansilove_ms": statistics.median(theirs_one) * 1000})
    shutil.rmtree(theirs_directory, ignore_errors=True)
    result["benchmarks"].append({"name": "png_vs_ansilove/corpus", "run_type": "iteration", "files": len(files),
                                 "zarpoq_ms": ours_ms, "ansilove_ms": theirs_ms, "heights": heights})

    # Every file in 9-dot cells: zarpoq --letter-spacing=9 against ansilove -b 9.
    nine_directory, theirs_directory, _, nine_ms, theirs_nine_ms = corpus_run(
        zarpoq, files, ["--letter-spacing=9"], ["-b", "9"])
    widths = []
    for name, height in zip(files, heights):
        base = os.path.basename(name) + ".png"
        theirs_width = png_size(os.path.join(theirs_directory, base))[0]
        widths.append({"file": height["file"], "zarpoq": png_size(picture_in(nine_directory, name))[0],
                       "ansilove": theirs_width, "asks_for_9_dots": height["asks_for_9_dots"],
                       "zarpoq_as_asked": height["zarpoq_width"]})
    for directory in (ours_directory, nine_directory, theirs_directory):
        shutil.rmtree(directory, ignore_errors=True)
    result["benchmarks"].append({"name": "png_vs_ansilove/corpus_9_dots", "run_type": "iteration",
                                 "files": len(files), "zarpoq_ms": nine_ms, "ansilove_ms": theirs_nine_ms,
                                 "widths": widths})
    with open(out, "w") as file:
        json.dump(result, file)


if __name__ == "__main__":
    main()
