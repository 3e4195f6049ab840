#!/usr/bin/env python3
"""The real slide show in a terminal: the script's first file, a key to the next, the first again
after the last, and Escape ending the show with the closing banner on the bottom row."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EXIT_MARK, TmuxSession, temp_dir  # noqa: E402

PROMPT = "Press any key!"
BANNER = " ZARPO Show 1.0    *   Free art viewer by the ZARPO crew"


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as out:
        out.write(data)


def wait_for_status(run, name, timeout=10.0):
    """Waits for the final wait of the named file: its status line on the bottom row."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        bottom = run.screen()[24]
        if bottom.startswith(name + " ") and PROMPT in bottom:
            return run.screen()
        time.sleep(0.05)
    raise AssertionError(f"no final wait of {name}; screen:\n" + "\n".join(run.screen()))


def main():
    binary = os.path.abspath(sys.argv[1])
    with temp_dir() as work:
        write(work, "one.ans", b"\x1b[2J\x1b[5;10H\x1b[1;33mFIRST PICTURE")
        write(work, "two.ans", b"\x1b[2J\x1b[7;10H\x1b[1;32mSECOND PICTURE")
        # CR LF line ends, a per-line switch, and a last line without its end.
        write(work, "show.txt", b"one.ans\r\ntwo.ans /M /S19200")
        with TmuxSession([binary, "show.txt"], cwd=work) as run:
            screen = wait_for_status(run, "one.ans")
            assert "FIRST PICTURE" in screen[4], screen
            run.keys("Space")
            screen = wait_for_status(run, "two.ans")
            assert "SECOND PICTURE" in screen[6], screen
            assert "FIRST PICTURE" not in "\n".join(screen), screen
            run.keys("Space")
            screen = wait_for_status(run, "one.ans")  # the script starts over
            assert "FIRST PICTURE" in screen[4], screen
            run.keys("Escape")
            code = run.wait_exit()
            assert code == 0, code
            # The program leaves its last screen behind: the banner is its 25th row, the last line
            # before the exit mark.
            lines = run.history().split("\n")
            mark = next(i for i, line in enumerate(lines) if line.startswith(EXIT_MARK))
            banner = lines[mark - 1]
            assert banner.startswith(BANNER), lines[max(0, mark - 26):mark + 1]
            assert "\u263b KELVORA \u263b" in banner, banner
    print("e2e slide show: ok")


if __name__ == "__main__":
    main()
