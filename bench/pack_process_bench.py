#!/usr/bin/env python3
"""Packs in whole runs of zarpoq --png, over the packs that make_packs.py wrote:

    pack_view         --png of VIEW.ANS (20 KB) inside art-pack.zip (300 members) beside --png of the
                      same bytes as view.ans on disk: interleaved runs, medians of the wall-clock times
    pack_bomb_memory  the peak resident memory and the time of --png on bomb.zip (a member that inflates
                      to 1 GB) and on liar.zip (the same member, its headers saying 20,000 bytes) beside
                      --png on small.zip; the exit codes tell that the member was refused

Writes a JSON result file for bench/report.py.

    pack_process_bench.py PEAK_MEMORY ZARPOQ PACK_DIRECTORY OUT.json

PEAK_MEMORY is the benchmarks' zarpo_bench_peak_memory, which runs a command and reports its peak.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

REPETITIONS = 41


def timed_run(command):
    start = time.perf_counter()
    code = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    return time.perf_counter() - start, code


def peak(peak_memory, command):
    """The command's exit code, its peak resident memory in kB and the wall-clock seconds it took."""
    start = time.perf_counter()
    report = subprocess.run([peak_memory] + command, capture_output=True, text=True, check=True).stdout.split()
    return int(report[1]), int(report[3]), time.perf_counter() - start


def main():
    peak_memory, zarpoq, packs, out = sys.argv[1:5]
    output = tempfile.mkdtemp(prefix="zarpo-pack-bench-")
    picture = os.path.join(output, "out.png")
    in_pack = [zarpoq, "--png=" + picture, os.path.join(packs, "art-pack.zip", "VIEW.ANS")]
    on_disk = [zarpoq, "--png=" + picture, os.path.join(packs, "view.ans")]
    pack_s, disk_s, codes = [], [], set()
    for _ in range(REPETITIONS):
        for command, times in ((in_pack, pack_s), (on_disk, disk_s)):
            seconds, code = timed_run(command)
            times.append(seconds)
            codes.add(code)
    runs = [{"name": "pack_view", "run_type": "iteration", "pack_ms": statistics.median(pack_s) * 1000,
             "disk_ms": statistics.median(disk_s) * 1000, "shown": codes == {0}}]
    small_code, small_kb, small_s = peak(peak_memory, [zarpoq, "--png=" + picture,
                                                       os.path.join(packs, "small.zip", "SMALL.ANS")])
    for name in ("bomb", "liar"):
        code, kb, seconds = peak(peak_memory, [zarpoq, "--png=" + picture, os.path.join(packs, name + ".zip", "BOMB.ANS")])
        runs.append({"name": "pack_bomb_memory/" + name, "run_type": "iteration", "peak_kb": kb, "small_kb": small_kb,
                     "small_code": small_code, "code": code, "seconds": seconds, "refused": code == 1})
    for leftover in os.listdir(output):
        os.remove(os.path.join(output, leftover))
    os.rmdir(output)
    with open(out, "w") as file:
        json.dump({"benchmarks": runs}, file)


if __name__ == "__main__":
    main()
