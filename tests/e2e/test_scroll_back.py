"""Scrolling a shown picture back with the mouse wheel, as a user meets it: the real zarpoq in a real
terminal (tmux, 80x25, the mouse on), fed the terminal's own wheel reports at its waits for a key."""

import contextlib
import os
import subprocess
import sys
import unittest

from harness import VGA_256, WHEEL_DOWN, WHEEL_UP, TmuxSession, sgr_report, temp_dir

ZARPOQ = None
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]
LINES = 60  # 36 of them scroll off the 24 rows above the status line


def cell(line, column):
    """The glyph and the ANSI colours of a cell of the dense test picture (line from 1)."""
    return chr(33 + (line * 7 + column) % 90), (line + column) % 8, (line * 3 + column // 10) % 8


def dense_picture():
    art = bytearray()
    for line in range(1, LINES + 1):
        for column in range(79):
            glyph, foreground, background = cell(line, column)
            art += f"\x1b[3{foreground};4{background}m{glyph}".encode()
        art += b"\x1b[0m\r\n"
    return bytes(art)


def expected_row(line):
    """The row as tmux shows it: (glyph, background, foreground) in the VGA palette's 256 colours."""
    row = []
    for column in range(79):
        glyph, foreground, background = cell(line, column)
        row.append((glyph, VGA_256[ANSI_TO_PC[background]], VGA_256[ANSI_TO_PC[foreground]]))
    return row + [(" ", VGA_256[0], None)]


@contextlib.contextmanager
def dense_picture_at_its_final_wait():
    """zarpoq showing the dense picture in tmux with the mouse on, waiting at "Press any key!"."""
    with temp_dir() as directory:
        with open(os.path.join(directory, "dense.ans"), "wb") as art:
            art.write(dense_picture())
        with TmuxSession([ZARPOQ, "dense.ans", "/M"], cwd=directory) as term:
            term._tmux("set-option", "-g", "mouse", "on")
            term.wait_for("Press any key!")
            yield term


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class WheelInTerminal(unittest.TestCase):
    def assert_shows_lines(self, term, first_line):
        """Rows 1 to 24 show the picture's lines from first_line on, the status line stays below."""
        # The whole band, not only its top row: a capture may come while the terminal is still being
        # written to.
        def showing():
            cells = term.cells()
            return cells if cells[:24] == [expected_row(first_line + row) for row in range(24)] else None
        cells = term.wait_until(showing, f"line {first_line} at the top")
        for row in range(24):
            self.assertEqual(cells[row], expected_row(first_line + row), f"row {row + 1}")
        self.assertTrue(term.screen()[24].startswith("dense.ans"), term.screen()[24])
        self.assertIn("Press any key!", term.screen()[24])

    def test_the_wheel_scrolls_back_and_forward_and_a_key_ends_the_wait(self):
        with dense_picture_at_its_final_wait() as term:
            self.assert_shows_lines(term, 37)
            term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
            self.assert_shows_lines(term, 34)
            for _ in range(20):  # far past the top: 12 steps reach line 1
                term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
            self.assert_shows_lines(term, 1)
            term.send_bytes(sgr_report(WHEEL_DOWN, 40, 12))
            self.assert_shows_lines(term, 4)
            for _ in range(20):
                term.send_bytes(sgr_report(WHEEL_DOWN, 40, 12))
            self.assert_shows_lines(term, 37)
            term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
            self.assert_shows_lines(term, 34)
            term.keys("x")
            self.assertEqual(term.wait_exit(), 0, "a key ends the wait; the wheel did not")
            history = term.history()
            self.assertIn(expected_row(60)[0][0] + expected_row(60)[1][0], history)
            self.assertIn("ZARPO Quick 2.0", history, "the live screen came back for the banner")

    def test_ctrl_c_while_scrolled_back_leaves_the_screen_itself(self):
        with dense_picture_at_its_final_wait() as term:
            for _ in range(4):
                term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
            self.assert_shows_lines(term, 25)
            term.keys("C-c")
            term.wait_exit()
            history = term.history()
            text_of = lambda line: "".join(glyph for glyph, _, _ in expected_row(line)[:79])
            self.assertIn(text_of(60), history, "the screen's own last rows are left")
            self.assertNotIn(text_of(25), history, "not the rows of the view")

    def test_a_paced_picture_that_scrolls_as_it_is_drawn_comes_out_whole(self):
        # Every line that scrolls the screen moves the rows on the terminal, which draws them.
        def short_line(line):
            return (f"line {line}", (line * 5) % 8, (line + 3) % 8)
        art = b"".join(f"\x1b[3{fg};4{bg}m{text}\x1b[0m\r\n".encode()
                       for text, fg, bg in map(short_line, range(1, LINES + 1)))
        with temp_dir() as directory:
            with open(os.path.join(directory, "short.ans"), "wb") as picture:
                picture.write(art)
            with TmuxSession([ZARPOQ, "short.ans", "/M", "/S19200"], cwd=directory) as term:
                term.wait_for("Press any key!")
                cells = term.cells()
                for row in range(24):
                    text, fg, bg = short_line(37 + row)
                    expected = [(glyph, VGA_256[ANSI_TO_PC[bg]], VGA_256[ANSI_TO_PC[fg]]) for glyph in text]
                    expected = [(" ", VGA_256[ANSI_TO_PC[bg]], None) if glyph == " " else (glyph, back, fore)
                                for glyph, back, fore in expected]
                    self.assertEqual(cells[row], expected + [(" ", VGA_256[0], None)] * (80 - len(text)),
                                     f"row {row + 1}")
                term.keys("x")
                self.assertEqual(term.wait_exit(), 0)

    def test_the_wheel_at_the_question_and_the_countdown(self):
        with temp_dir() as directory:
            with open(os.path.join(directory, "dense.ans"), "wb") as art:
                art.write(dense_picture() + b"\x05")
            with TmuxSession([ZARPOQ, "dense.ans", "/M", "/N9"], cwd=directory) as term:
                term._tmux("set-option", "-g", "mouse", "on")
                term.wait_for("PAUSE")
                term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
                term.wait_until(lambda: term.cells()[0] == expected_row(34), "the countdown's picture scrolled")
                self.assertIn("PAUSE", term.screen()[24])
                term.keys("Escape")  # ends the countdown, the display and the run
                self.assertEqual(term.wait_exit(), 0)
            with TmuxSession([ZARPOQ, "dense.ans", "/M"], cwd=directory) as term:
                term._tmux("set-option", "-g", "mouse", "on")
                term.wait_for("More? (Y/n)")
                term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
                term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
                term.wait_until(lambda: term.cells()[0] == expected_row(31), "the question's picture scrolled")
                self.assertTrue(term.screen()[24].startswith("More? (Y/n)"))
                term.keys("y")
                term.wait_for("Press any key!")
                self.assertEqual(term.cells()[0], expected_row(37))
                term.keys("x")
                self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    unittest.main()
