"""The terminal back end's pointer as a user's terminal delivers it: the input probe (which shows every
code that reaches the key queue) in tmux with the mouse on, fed the terminal's own mouse reports."""

import os
import subprocess
import sys
import time
import unittest

from harness import (DRAG, LEFT, MOTION, RIGHT, WHEEL_DOWN, WHEEL_UP, TmuxSession, sgr_report,
                     shell_session, suspend_and_resume)

PROBE = None


def x10_report(button, column, row):
    """The same report in the older encoding of screen's terminal description."""
    return bytes([0x1b, ord("["), ord("M"), 32 + button, 32 + column, 32 + row])


# (report, the lines it adds) for a pointer that starts at 10,5.
SCRIPT = [
    ((MOTION, 10, 5), []),
    ((MOTION, 13, 5), ["motion 3 0"]),
    ((MOTION, 13, 3), ["motion 0 -2"]),
    ((LEFT, 20, 3), ["motion 7 0", "left"]),
    ((DRAG, 21, 4), ["motion 1 1"]),
    ((WHEEL_UP, 21, 4), ["wheel up"]),
    ((WHEEL_DOWN, 21, 4), ["wheel down"]),
    ((RIGHT, 2, 1), ["motion -19 -3", "right"]),
]


def flags(term):
    return term._tmux("display-message", "-p", "-t", term.name,
                      "#{mouse_any_flag} #{mouse_standard_flag}").stdout.split()


def lines_after_ready(term, count, timeout=5.0):
    deadline = time.time() + timeout
    while True:
        screen = [line.strip() for line in term.screen()]
        shown = screen[screen.index("ready") + 1:] if "ready" in screen else []
        shown = [line for line in shown if line]
        if len(shown) >= count or time.time() > deadline:
            return shown
        time.sleep(0.05)


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class PointerInTerminal(unittest.TestCase):
    def run_script(self, term, encode, together=False):
        term._tmux("set-option", "-g", "mouse", "on")
        term.wait_for("ready")
        self.assertEqual(flags(term)[0], "1", "every motion is asked for")
        expected = []
        burst = b""
        for (button, column, row), lines in SCRIPT:
            if together:
                burst += encode(button, column, row)
            else:
                term.send_bytes(encode(button, column, row))
            expected += lines
        if together:
            term.send_bytes(burst)
        self.assertEqual(lines_after_ready(term, len(expected)), expected)
        term.keys("q")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(flags(term), ["0", "0"], "the mouse mode is put back")

    def test_motion_buttons_and_wheel_in_the_sgr_encoding(self):
        with TmuxSession([PROBE]) as term:
            self.run_script(term, lambda b, c, r: sgr_report(b, c, r))

    def test_motion_buttons_and_wheel_in_the_older_encoding(self):
        with TmuxSession([PROBE], env={"TERM": "screen-256color"}) as term:
            self.run_script(term, x10_report)

    def test_reports_that_arrive_in_one_read_are_each_taken(self):
        # A press that motion follows at once must not be lost behind it.
        for env, encode in (({}, sgr_report), ({"TERM": "screen-256color"}, x10_report)):
            with self.subTest(env=env), TmuxSession([PROBE], env=env) as term:
                self.run_script(term, encode, together=True)

    def test_the_mouse_mode_comes_back_after_a_suspend(self):
        with shell_session(PROBE) as term:
            term.wait_for("ready")
            term.keys("C-z")
            term.wait_for("Stopped")
            self.assertEqual(flags(term)[0], "0", "the shell gets the terminal without mouse reports")
            term.keys("fg", "Enter")
            term.wait_for("ready")
            deadline = time.time() + 5
            while flags(term)[0] != "1" and time.time() < deadline:
                time.sleep(0.05)
            self.assertEqual(flags(term)[0], "1")
            term.send_bytes(sgr_report(MOTION, 10, 5))
            term.send_bytes(sgr_report(MOTION, 12, 6))
            self.assertEqual(lines_after_ready(term, 1), ["motion 2 1"])
            term.keys("q")


HOME, END, X = "key 327", "key 335", "key 120"


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class KeySequencesInTerminal(unittest.TestCase):
    def test_home_and_end_in_every_encoding_and_unknown_sequences_dropped_whole(self):
        # tmux sends its own Home and End (ESC [ 1 ~) whatever TERM says inside it; xterm, rxvt and
        # the keypad send others. Keys with Ctrl, Shift or Alt that the description does not name
        # (screen's has none of them) give nothing. None of them may read as Escape and characters.
        raw = [b"\x1b[H", b"\x1b[F", b"\x1bOH", b"\x1bOF", b"\x1b[7~", b"\x1b[8~", b"\x1b[1~", b"\x1b[4~"]
        for term_type in ("xterm-256color", "screen-256color"):
            with self.subTest(term_type), TmuxSession([PROBE], env={"TERM": term_type}) as term:
                term.wait_for("ready")
                term.keys("Home", "C-Up", "S-Up", "M-Down", "S-F1", "C-PgDn", "End")
                for sequence in raw:
                    term.send_bytes(sequence)
                term.keys("x")
                self.assertEqual(lines_after_ready(term, 11), [HOME, END] * 5 + [X])
                term.keys("q")
                self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    PROBE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
