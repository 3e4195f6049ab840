"""A picture wider than 80 columns, as a user meets it in an 80-column terminal: a file whose SAUCE
record gives it 160 columns wraps at its 160th column, its status line and "Press any key!" are on
the bottom line, Alt and the wheel move the columns to its left and right halves at the wait, and
--columns=80 shows it on the usual 80 columns. In the window (on a virtual X display) the window
takes the picture's shape, and the next file of 80 columns has its size back. The 24-bit colours of a
TundraDraw picture show exactly in a truecolor terminal and as the nearest of 256 colours otherwise.

Usage: test_wide_screen.py ZARPOQ"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from harness import WHEEL_DOWN, WHEEL_UP, TmuxSession, sgr_report, shown_part, temp_dir
from processes import start as start_process
from virtual_display import VirtualDisplay

ZARPOQ = None
ALT = 8  # added to a wheel button: the wheel with Alt held turns sideways
ROWS = 12


def sauce(width, file_size):
    """Ctrl-Z and a SAUCE record of an ANSi file this many columns wide."""
    record = (b"SAUCE00" + b"Wide".ljust(35) + b"".ljust(20) + b"".ljust(20) + b"20261221"
              + struct.pack("<IBBHHHHBB", file_size, 1, 1, width, ROWS, 0, 0, 0, 0) + b"IBM VGA".ljust(22, b"\0"))
    assert len(record) == 128
    return b"\x1a" + record


def picture_row(row):
    """A row of exactly 160 glyphs: its left half starts "Ln", its right half "Rn"."""
    return f"L{row:02d}" + "a" * 77 + f"R{row:02d}" + "b" * 77


def wide_picture():
    """The rows with no line ends between them."""
    art = "".join(picture_row(row) for row in range(1, ROWS + 1)).encode()
    return art + sauce(160, len(art))


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class WideScreen(unittest.TestCase):
    def test_a_picture_of_160_columns_in_an_80_column_terminal(self):
        with temp_dir() as directory:
            with open(os.path.join(directory, "wide.ans"), "wb") as file:
                file.write(wide_picture())
            with TmuxSession([ZARPOQ, "wide.ans", "/M"], cwd=directory, width=80, height=25) as term:
                term._tmux("set-option", "-g", "mouse", "on")
                lines = term.wait_for("Press any key!")
                top, left = shown_part(term)
                self.assertEqual(top, 1)
                self.assertIn(f"columns {left}-{left + 79} of 160", term.display("#{pane_title}"))
                self.assertEqual(lines[24], ("wide.ans".ljust(64) + "Press any key!")[left - 1:].rstrip())
                for row in range(1, ROWS + 1):
                    self.assertEqual(lines[row - 1], picture_row(row)[left - 1:left + 79], "each row wraps at 160")

                def showing(first):
                    def shown():
                        lines = term.screen()
                        return lines if shown_part(term) == (1, first) and lines[0] == picture_row(1)[first - 1:first + 79] else None
                    return term.wait_until(shown, f"the columns from {first}")

                for _ in range(3):
                    term.send_bytes(sgr_report(WHEEL_UP + ALT, 40, 12))
                lines = showing(1)
                self.assertTrue(lines[24].startswith("wide.ans"), "the status line from column 1")
                for _ in range(10):
                    term.send_bytes(sgr_report(WHEEL_DOWN + ALT, 40, 12))
                lines = showing(81)
                self.assertEqual(lines[ROWS - 1], f"R{ROWS:02d}" + "b" * 77)
                term.keys("x")
                self.assertEqual(term.wait_exit(), 0)

            with TmuxSession([ZARPOQ, "--columns=80", "wide.ans"], cwd=directory, width=80, height=25) as term:
                lines = term.wait_for("Press any key!")
                self.assertEqual(lines[0], "L01" + "a" * 77)
                self.assertEqual(lines[1], "R01" + "b" * 77, "the usual 80 columns")
                self.assertNotIn("columns", term.display("#{pane_title}"))
                term.keys("x")
                self.assertEqual(term.wait_exit(), 0)


def tundra_cell(character, foreground, background):
    """A TundraDraw picture of one cell in its own colours (code 6: the character, then both colours)."""
    return (b"\x18TUNDRA24" + b"\x06" + bytes([character]) + struct.pack(">I", foreground)
            + struct.pack(">I", background))


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class TrueColoursInTheTerminal(unittest.TestCase):
    def colours_shown(self, environment):
        with temp_dir() as directory:
            with open(os.path.join(directory, "own.tnd"), "wb") as file:
                file.write(tundra_cell(ord("T"), 0x123456, 0xFEDCBA))
            with TmuxSession([ZARPOQ, "own.tnd"], cwd=directory, env=environment) as term:
                term.wait_for("Press any key!")
                first_line = term.screen_with_colours().split("\n")[0]
                term.keys("x")
                self.assertEqual(term.wait_exit(), 0)
                return first_line

    def test_exact_in_truecolor_and_the_nearest_of_256_otherwise(self):
        line = self.colours_shown({"COLORTERM": "truecolor"})
        self.assertIn("38;2;18;52;86", line)
        self.assertIn("48;2;254;220;186", line)
        line = self.colours_shown({})
        self.assertIn("38;5;23", line)   # 0x123456: the cube's (0, 95, 95)
        self.assertIn("48;5;223", line)  # 0xFEDCBA: the cube's (255, 215, 175)


@unittest.skipUnless(all(shutil.which(tool) for tool in ["Xvfb", "xdotool"])
                     and os.path.exists("/usr/share/consolefonts/default8x16.psf.gz"), "needs Xvfb, xdotool and console-data")
class WideInTheWindow(unittest.TestCase):
    def geometry(self, display, window, wanted):
        deadline = time.time() + 15
        while True:
            shown = display.run("xdotool", "getwindowgeometry", window).stdout
            if f"Geometry: {wanted}" in shown or time.time() > deadline:
                return shown
            time.sleep(0.1)

    def test_the_window_takes_the_pictures_shape_and_gives_the_size_back(self):
        display = VirtualDisplay()
        self.addCleanup(display.close)
        directory = tempfile.mkdtemp(prefix="zarpo-wide-window-")
        self.addCleanup(shutil.rmtree, directory, True)
        with open(os.path.join(directory, "wide.ans"), "wb") as file:
            file.write(wide_picture())
        with open(os.path.join(directory, "plain.ans"), "wb") as file:
            file.write(b"plain")
        program = start_process(self, [ZARPOQ, "--window", "--scale=1", "wide.ans", "plain.ans", "/M"], cwd=directory,
                                env=display.env, text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        window = display.window_of("zarpoq", program)
        self.assertIn("Geometry: 1280x400", self.geometry(display, window, "1280x400"), "160 columns of 8 dots")
        display.run("xdotool", "windowfocus", "--sync", window)
        display.run("xdotool", "key", "space")
        self.assertIn("Geometry: 640x400", self.geometry(display, window, "640x400"), "the usual size again")
        display.run("xdotool", "key", "Escape")
        _, errors = program.communicate(timeout=10)
        self.assertEqual(program.returncode, 0, errors)


if __name__ == "__main__":
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    unittest.main()
