"""A picture of cells as a user meets it: a 160-column BIN, paced, in an 80-column terminal (tmux). It
builds up cell by cell, row after row, in the terminal's left 80 columns; at the final wait the status
line and "Press any key!" are on the last line, the wheel looks back at the rows that scrolled away
and Shift and the wheel move the columns sideways.

Usage: test_cell_pictures.py ZARPOQ"""

import os
import subprocess
import sys
import time
import unittest

from harness import WHEEL_DOWN, WHEEL_UP, TmuxSession, sgr_report, shown_part, temp_dir

ZARPOQ = None
SHIFT = 4  # added to a wheel button: the wheel with Shift held turns sideways
COLUMNS, ROWS = 160, 27  # 27 rows on a 25-row screen: three scroll away, the last row's wrap with them


def glyph(row, column):
    """A printable glyph of its own for every cell of a row, never a blank."""
    return chr(33 + (row * 7 + column) % 90)


def picture():
    cells = bytearray()
    for row in range(ROWS):
        for column in range(COLUMNS):
            cells += bytes((ord(glyph(row, column)), 0x07 + ((row + column // 4) % 7) * 0x10))
    return bytes(cells)


def picture_line(row, first_column=0, width=80):
    return "".join(glyph(row, column) for column in range(first_column, first_column + width))


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class WideBinInANarrowTerminal(unittest.TestCase):
    def test_it_builds_up_at_the_left_then_the_wheel_and_shift_wheel_look_around(self):
        with temp_dir() as directory:
            with open(os.path.join(directory, "wide.bin"), "wb") as art:
                art.write(picture())
            term = TmuxSession([ZARPOQ, "wide.bin", "/S19200", "/M"], cwd=directory, width=80, height=25)
            with term:
                term._tmux("set-option", "-g", "mouse", "on")
                # While the first 24 rows build (two bytes a cell at 19200 bits a second, 2 ms a cell),
                # what shows is always a beginning of the picture's left 80 columns, row after row.
                term.wait_until(lambda: term.screen()[0][:1] == glyph(0, 0), "the first cell")
                seen = set()
                deadline = time.time() + 6
                while time.time() < deadline and len(seen) < 4:
                    lines = term.screen()[:24]
                    filled = []
                    for row, line in enumerate(lines):
                        line = line.ljust(80)
                        for column in range(80):
                            if line[column] != " ":
                                self.assertEqual(line[column], glyph(row, column), f"the cell at {column + 1}, {row + 1}")
                                filled.append(row * 80 + column)
                    self.assertEqual(filled, list(range(len(filled))), "cells come in order from the top left")
                    if 0 < len(filled) < 23 * 80:
                        self.assertEqual(shown_part(term), (1, 1), "the columns stay at the left")
                        seen.add(len(filled) // 80)
                    time.sleep(0.2)
                self.assertGreaterEqual(len(seen), 2, "the picture builds up row by row")

                lines = term.wait_for("Press any key!", timeout=30)
                self.assertTrue(lines[24].startswith("wide.bin"), lines[24])
                # Rows 4 to 27 of the picture are on the screen; the last row is the status line's.
                term.wait_until(lambda: term.screen()[0] == picture_line(3), "row 4 on top at the wait")
                term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
                term.wait_until(lambda: term.screen()[0] == picture_line(0), "the wheel shows the rows that scrolled away")
                self.assertIn("Press any key!", term.screen()[24], "the bottom row stays")
                term.send_bytes(sgr_report(WHEEL_DOWN, 40, 12))
                term.wait_until(lambda: term.screen()[0] == picture_line(3), "and back")
                term.send_bytes(sgr_report(WHEEL_DOWN + SHIFT, 40, 12))
                term.wait_until(lambda: term.screen()[0] == picture_line(3, 8), "Shift and the wheel move 8 columns right")
                self.assertEqual(shown_part(term)[1], 9)
                for _ in range(20):
                    term.send_bytes(sgr_report(WHEEL_DOWN + SHIFT, 40, 12))
                term.wait_until(lambda: term.screen()[0] == picture_line(3, 80), "as far as the picture's last column")
                term.send_bytes(sgr_report(WHEEL_UP + SHIFT, 40, 12))
                term.wait_until(lambda: term.screen()[0] == picture_line(3, 72), "and back left")
                term.keys("x")
                self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    ZARPOQ = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
