#!/usr/bin/env python3
"""Packs in whole runs of zarpoq --png, over the packs that make_packs.py wrote:

    pack_view         --png of VIEW.ANS (20 KB) inside art-pack.zip (300 members) beside --png of the
                      same bytes as view.ans on disk, and a program that only loads libarchive beside
                      one that does nothing (the load's share): interleaved runs, medians of the
                      wall-clock times
    pack_png_members  --png=DIR/ of members-2000.zip beside --png=DIR/ of the same 2,000 files on disk
    pack_member_seek  --png of MEMBER.ANS in seek-100000.zip beside the same member in seek-10.zip
    pack_bomb_memory  the peak resident memory and the time of --png on bomb.zip (a member that inflates
                      to 1 GB) and on liar.zip (the same member, its headers saying 20,000 bytes) beside
                      --png on small.zip; the exit codes tell that the member was refused

Writes a JSON result file for bench/report.py.

    pack_process_bench.py PEAK_MEMORY ZARPOQ PACK_DIRECTORY OUT.json ARCHIVE_LOAD

PEAK_MEMORY is the benchmarks' zarpo_bench_peak_memory, which runs a command and reports its peak;
ARCHIVE_LOAD is zarpo_bench_archive_load.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPETITIONS = 41
FOLDER_REPETITIONS = 5
SEEK_REPETITIONS = 21


def timed_run(command):
    start = time.perf_counter()
    code = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    return time.perf_counter() - start, code


def peak(peak_memory, command):
    """The command's exit code, its peak resident memory in kB and the wall-clock seconds it took."""
    start = time.perf_counter()
    report = subprocess.run([peak_memory] + command, capture_output=True, text=True, check=True).stdout.split()
    return int(report[1]), int(report[3]), time.perf_counter() - start


def interleaved(commands, repetitions, folders=None):
    """The median wall-clock ms of each command over interleaved runs, and whether every run ended with 0;
    folders: the output folder of each command, emptied before its run."""
    times, codes = [[] for _ in commands], set()
    for _ in range(repetitions):
        for at, (command, runs) in enumerate(zip(commands, times)):
            if folders:
                shutil.rmtree(folders[at], ignore_errors=True)
            seconds, code = timed_run(command)
            runs.append(seconds)
            codes.add(code)
    return [statistics.median(runs) * 1000 for runs in times], codes == {0}


def main():
    peak_memory, zarpoq, packs, out, archive_load = sys.argv[1:6]
    output = tempfile.mkdtemp(prefix="zarpo-pack-bench-")
    picture = os.path.join(output, "out.png")
    in_pack = [zarpoq, "--png=" + picture, os.path.join(packs, "art-pack.zip", "VIEW.ANS")]
    on_disk = [zarpoq, "--png=" + picture, os.path.join(packs, "view.ans")]
    (pack_ms, disk_ms, load_ms, none_ms), shown = interleaved(
        [in_pack, on_disk, [archive_load, "load"], [archive_load]], REPETITIONS)
    runs = [{"name": "pack_view", "run_type": "iteration", "pack_ms": pack_ms, "disk_ms": disk_ms,
             "load_ms": load_ms - none_ms, "shown": shown}]
    pack_folder, disk_folder = os.path.join(output, "from-pack") + "/", os.path.join(output, "from-disk") + "/"
    (pack_ms, disk_ms), shown = interleaved(
        [[zarpoq, "--png=" + pack_folder, os.path.join(packs, "members-2000.zip")],
         [zarpoq, "--png=" + disk_folder, os.path.join(packs, "members-2000", "*.ANS")]],
        FOLDER_REPETITIONS, [pack_folder, disk_folder])
    written = sum(len(names) for _, _, names in os.walk(pack_folder))
    runs.append({"name": "pack_png_members", "run_type": "iteration", "pack_ms": pack_ms, "disk_ms": disk_ms,
                 "shown": shown and written == 2000})
    shutil.rmtree(pack_folder, ignore_errors=True)
    shutil.rmtree(disk_folder, ignore_errors=True)
    (large_ms, small_ms), shown = interleaved(
        [[zarpoq, "--png=" + picture, os.path.join(packs, f"seek-{count}.zip", "MEMBER.ANS")] for count in (100000, 10)],
        SEEK_REPETITIONS)
    runs.append({"name": "pack_member_seek", "run_type": "iteration", "large_ms": large_ms, "small_ms": small_ms,
                 "shown": shown})
    small_code, small_kb, small_s = peak(peak_memory, [zarpoq, "--png=" + picture,
                                                       os.path.join(packs, "small.zip", "SMALL.ANS")])
    for name in ("bomb", "liar"):
        code, kb, seconds = peak(peak_memory, [zarpoq, "--png=" + picture, os.path.join(packs, name + ".zip", "BOMB.ANS")])
        runs.append({"name": "pack_bomb_memory/" + name, "run_type": "iteration", "peak_kb": kb, "small_kb": small_kb,
                     "small_code": small_code, "code": code, "seconds": seconds, "refused": code == 1})
    shutil.rmtree(output, ignore_errors=True)
    with open(out, "w") as file:
        json.dump({"benchmarks": runs}, file)


if __name__ == "__main__":
    main()
