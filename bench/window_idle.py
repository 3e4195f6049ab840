#!/usr/bin/env python3
"""Wake-ups a second of `zarpoq --window` waiting at its final "Press any key!" on a virtual display
(Xvfb), over a picture without blinking cells: the voluntary context switches of all its threads
over a few seconds, after it has settled. Writes the figure as a benchmark result (JSON) for report.py.

    window_idle.py ZARPOQ OUTPUT.json"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from virtual_display import VirtualDisplay  # noqa: E402

SETTLE_S, MEASURE_S = 2.0, 5.0


def wake_ups(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                # Each wake-up ends a sleep the thread chose: a voluntary switch. A thread that other
                # work on the machine preempts while it runs switches involuntarily, without waking.
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def measure(zarpoq, directory):
    art = os.path.join(directory, "plain.ans")
    with open(art, "wb") as file:
        for line in range(20):
            file.write(b"\x1b[1;%dm%s\x1b[0m\r\n" % (31 + line % 7, b"\xdb" * 60))
    display = VirtualDisplay(size="1024x768x24")
    program = None
    try:
        program = subprocess.Popen([zarpoq, "--window", "--scale=1", art, "/M"], env=display.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        display.window_of("zarpoq", program)
        time.sleep(SETTLE_S)
        before, start = wake_ups(program.pid), time.monotonic()
        time.sleep(MEASURE_S)
        after, elapsed = wake_ups(program.pid), time.monotonic() - start
        threads = len(os.listdir(f"/proc/{program.pid}/task"))
        return (after - before) / elapsed, threads
    finally:
        if program is not None:
            program.kill()
            program.wait()
        display.close()


def main():
    zarpoq, output = sys.argv[1:3]
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("window idle: skipped (no Xvfb or xdotool)")
        return
    directory = tempfile.mkdtemp(prefix="zarpo-window-idle-")
    try:
        per_second, threads = measure(zarpoq, directory)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    print(f"window idle: {per_second:.2f} wake-ups a second, {threads} threads")
    with open(output, "w") as file:
        json.dump({"benchmarks": [{"name": "window/idle_wakeups", "run_name": "window/idle_wakeups",
                                   "run_type": "iteration", "wakeups_per_second": per_second,
                                   "threads": threads}]}, file)


if __name__ == "__main__":
    main()
