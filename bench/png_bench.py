#!/usr/bin/env python3
"""--png beside ansilove: the time to write the PNG pictures of every file of the corpus, zarpoq in
one run against ansilove in one process per file (as its users run it), then file by file (one
process each); interleaved repetitions, medians; and each picture's height beside ansilove's. Writes a JSON result file for bench/report.py.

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


def png_height(path):
    with open(path, "rb") as picture:
        header = picture.read(24)
    return struct.unpack(">I", header[20:24])[0] if header[:8] == b"\x89PNG\r\n\x1a\n" else None


def timed(commands):
    start = time.perf_counter()
    for command in commands:
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def main():
    zarpoq, corpus, out = sys.argv[1:4]
    files = sorted(glob.glob(os.path.join(corpus, "**", "*.ans"), recursive=True))
    ansilove = shutil.which("ansilove")
    result = {"benchmarks": []}
    if not files or ansilove is None:
        result["skipped"] = "no corpus" if not files else "ansilove is not installed"
        with open(out, "w") as file:
            json.dump(result, file)
        return
    ours_directory = tempfile.mkdtemp(prefix="zarpo-png-")
    theirs_directory = tempfile.mkdtemp(prefix="zarpo-ansilove-")
    ours = [[zarpoq, "--png=" + ours_directory + "/"] + files]
    theirs = [[ansilove, "-o", os.path.join(theirs_directory, os.path.basename(name) + ".png"), name]
              for name in files]
    ours_s, theirs_s = [], []
    for _ in range(REPETITIONS):
        ours_s.append(timed(ours))
        theirs_s.append(timed(theirs))
    heights = []
    for name, theirs_command in zip(files, theirs):
        base = os.path.basename(name) + ".png"
        ours_command = [zarpoq, "--png=" + os.path.join(ours_directory, base), name]
        ours_one, theirs_one = [], []
        for _ in range(REPETITIONS):
            ours_one.append(timed([ours_command]))
            theirs_one.append(timed([theirs_command]))
        heights.append({"file": os.path.relpath(name, corpus),
                        "zarpoq": png_height(os.path.join(ours_directory, base)),
                        "ansilove": png_height(os.path.join(theirs_directory, base)),
                        "zarpoq_ms": statistics.median(ours_one) * 1000,
                        "ansilove_ms": statistics.median(theirs_one) * 1000})
    shutil.rmtree(ours_directory, ignore_errors=True)
    shutil.rmtree(theirs_directory, ignore_errors=True)
    result["benchmarks"].append({"name": "png_vs_ansilove/corpus", "run_type": "iteration", "files": len(files),
                                 "zarpoq_ms": statistics.median(ours_s) * 1000,
                                 "ansilove_ms": statistics.median(theirs_s) * 1000,
                                 "heights": heights})
    with open(out, "w") as file:
        json.dump(result, file)


if __name__ == "__main__":
    main()
