"""The picture in terminals smaller and larger than the emulated screen, as a user meets it: the real
programs in tmux of many sizes. Whatever the size, the terminal's last line shows the screen's bottom
row (every prompt), the lines above it a band of the screen's rows, cell for cell and in colour; the
wheel looks around at the viewer's waits; a terminal below 20 x 5 is refused. The reference screens
come from the same run on the headless back end.

Usage: test_terminal_size.py ZARPOQ ZARPOSS ZARPOL HEADLESS_WAITS"""

import os
import subprocess
import sys
import time
import unittest

from harness import (EXIT_MARK, MOTION, VGA_256, WHEEL_DOWN, WHEEL_UP, TmuxSession, parse_captured_rows,
                     sgr_report, shown_part, temp_dir, window_onto)

ZARPOQ = ZARPOSS = ZARPOL = HEADLESS_WAITS = None
ALT = 8  # added to a wheel button: the wheel with Alt held turns sideways
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def dense_line(line):
    """79 glyphs with a colour change in every few cells, different on every line."""
    art = b""
    for column in range(79):
        foreground, background = (line + column // 3) % 8, (line * 3 + column // 10) % 8
        art += f"\x1b[3{foreground};4{background}m{chr(33 + (line * 7 + column) % 90)}".encode()
    return art + b"\x1b[0m\r\n"


# Thirty lines, a page mark ("More? (Y/n)"), thirty more: the final wait ("Press any key!") follows.
PICTURE = (b"".join(dense_line(line) for line in range(1, 31)) + b"\x05"
           + b"".join(dense_line(line) for line in range(31, 61)))


def reference_screens(directory, arguments, rows=25):
    """The emulated screens at each wait for a key and at the end: (cells rows, cursor (column, row,
    visible)), each cell as tmux shows it: (glyph, background, foreground or None for a blank)."""
    output = subprocess.run([HEADLESS_WAITS, str(rows)] + arguments, cwd=directory, capture_output=True,
                            check=True).stdout.decode("utf-8")
    screens = []
    for line in output.rstrip("\n").split("\n"):
        if line.startswith("screen "):
            _, _, column, row, visible = line.split()
            screens.append(([], (int(column), int(row), visible == "1")))
            continue
        glyphs, attributes = line.split("\t")
        cells = []
        for glyph, index in zip(glyphs, range(0, len(attributes), 2)):
            attribute = int(attributes[index:index + 2], 16)
            cells.append((glyph, VGA_256[(attribute >> 4) & 7], None if glyph == " " else VGA_256[attribute & 15]))
        screens[-1][0].append(cells)
    return screens


def trimmed(rows):
    """Rows of cells without their trailing blanks, whose colour a capture of the pane leaves out where
    the terminal erased them."""
    def trim(row):
        end = len(row)
        while end > 0 and row[end - 1][0] == " ":
            end -= 1
        return row[:end]
    return [trim(row) for row in rows]


def pane_cells(term, width, lines):
    return trimmed(term.cells(rows=lines, columns=width))


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as file:
        file.write(data)


def resize(term, width, height):
    term._tmux("resize-window", "-t", term.name, "-x", str(width), "-y", str(height))


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class WindowOntoTheScreen(unittest.TestCase):
    maxDiff = None

    def assert_window(self, term, screen, width, height, what):
        """The pane shows the window onto the reference screen that its cue names: the bottom row on the
        last line, the band and the columns, cell for cell and in colour; the band holds the rows the
        picture was drawn on last, just above the bottom row, and the cursor where it shows."""
        cells, (cursor_column, cursor_row, cursor_visible) = screen
        rows = len(cells)

        def compared():
            top, left = shown_part(term)
            wanted = trimmed(window_onto(cells, width, height, top, left))
            return pane_cells(term, min(width, 80), len(wanted)), wanted, top, left

        shown, wanted, top, left = term.wait_until(lambda: (lambda c: c if c[0] == c[1] else None)(compared()),
                                                   f"the window at {what}", timeout=5) or compared()
        self.assertEqual(shown, wanted, what)
        if height < rows:
            self.assertEqual(top + height - 2, rows - 1, f"{what}: the band ends above the bottom row")
        if cursor_visible:
            self.assertTrue(left <= cursor_column < left + min(width, 80), f"{what}: the cursor's column shows")

    def assert_left_behind(self, term, screen, part, width, height, what):
        """After the run, the window last shown is left above the shell's prompt as text, cut to the
        terminal's width."""
        wanted = window_onto(screen[0], width, height, *part)
        texts = ["".join(cell[0] for cell in row) for row in parse_captured_rows(term.history_with_colours())]
        end = next(index for index, text in enumerate(texts) if text.startswith(EXIT_MARK))
        self.assertEqual([text.rstrip(" ") for text in texts[end - len(wanted):end]],
                         ["".join(cell[0] for cell in row).rstrip(" ") for row in wanted], what)

    def run_through(self, width, height, arguments=(), resize_to=None):
        with temp_dir() as directory:
            write(directory, "dense.ans", PICTURE)
            screen_rows = 50 if "/C" in arguments else 25
            more, final_wait, end = reference_screens(directory, ["dense.ans", *arguments], screen_rows)
            with TmuxSession([ZARPOQ, "dense.ans", *arguments], cwd=directory, width=width, height=height) as term:
                term.wait_for("More? (Y/n)")
                if resize_to:
                    width, height = resize_to
                    resize(term, width, height)
                self.assert_window(term, more, width, height, f"More? at {width}x{height}")
                term.keys("y")
                term.wait_for("Press any key!")
                self.assert_window(term, final_wait, width, height, f"Press any key! at {width}x{height}")
                part = shown_part(term)
                term.keys("Enter")
                self.assertEqual(term.wait_exit(), 0)
                self.assert_left_behind(term, end, part, width, height, f"the closing banner at {width}x{height}")

    def test_every_prompt_in_sight_in_terminals_of_many_sizes(self):
        for width, height in [(80, 24), (80, 20), (60, 25), (40, 12), (100, 30)]:
            with self.subTest(size=f"{width}x{height}"):
                self.run_through(width, height)

    def test_condensed_rows_in_a_terminal_made_smaller(self):
        self.run_through(80, 50, ["/C"], resize_to=(80, 30))


def dense_row(line):
    """The cells of a line of the dense picture as tmux shows them."""
    row = []
    for column in range(79):
        foreground, background = (line + column // 3) % 8, (line * 3 + column // 10) % 8
        row.append((chr(33 + (line * 7 + column) % 90), VGA_256[ANSI_TO_PC[background]],
                    VGA_256[ANSI_TO_PC[foreground]]))
    return row + [(" ", VGA_256[0], None)]


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class LookingAround(unittest.TestCase):
    def final_wait(self, directory, width, height):
        write(directory, "dense.ans", b"".join(dense_line(line) for line in range(1, 61)))
        term = TmuxSession([ZARPOQ, "dense.ans", "/M"], cwd=directory, width=width, height=height)
        term._tmux("set-option", "-g", "mouse", "on")
        term.wait_for("Press any key!")
        return term

    def assert_top_line(self, term, line, what):
        term.wait_until(lambda: term.cells(rows=1)[0] == dense_row(line), f"{what}: line {line} on top")

    def test_the_wheel_shows_the_screens_hidden_row_then_the_history_and_a_key_ends_the_wait(self):
        with temp_dir() as directory, self.final_wait(directory, 80, 24) as term:
            # rows 1 to 24 hold lines 37 to 60 of the picture; the band of 23 rows shows 38 to 60
            self.assert_top_line(term, 38, "at the wait")
            term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
            self.assert_top_line(term, 37, "the screen's own first row")
            term.send_bytes(sgr_report(WHEEL_UP, 40, 12))
            self.assert_top_line(term, 34, "then the history")
            self.assertIn("Press any key!", term.screen()[23], "the bottom row stays")
            for _ in range(2):
                term.send_bytes(sgr_report(WHEEL_DOWN, 40, 12))
            self.assert_top_line(term, 38, "back down")
            term.keys("x")
            self.assertEqual(term.wait_exit(), 0)

    def test_alt_and_the_wheel_move_the_columns_sideways(self):
        with temp_dir() as directory, self.final_wait(directory, 60, 25) as term:
            def columns_from(first):
                def showing():
                    rows = [dense_row(line)[first - 1:first + 59] for line in range(37, 61)]
                    return term.cells(rows=24, columns=60) == rows and shown_part(term) == (1, first)
                term.wait_until(showing, f"columns from {first}, named in the cue")

            columns_from(20)  # the cursor after "Press any key!" is in column 79
            for _ in range(3):
                term.send_bytes(sgr_report(WHEEL_UP + ALT, 30, 12))
            columns_from(1)
            for _ in range(3):
                term.send_bytes(sgr_report(WHEEL_DOWN + ALT, 30, 12))
            columns_from(21)
            self.assertIn("Press any key!", term.screen()[24])
            term.keys("x")
            self.assertEqual(term.wait_exit(), 0)


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class ListInASmallTerminal(unittest.TestCase):
    def test_the_bar_help_and_dialog_stay_in_sight(self):
        with temp_dir() as directory:
            for number in range(1, 31):
                write(directory, f"f{number:02d}.ans", f"art {number}\r\n".encode())
            with TmuxSession([ZARPOL], cwd=directory, width=80, height=12) as term:
                term._tmux("set-option", "-g", "mouse", "on")
                term.wait_for("f01.ans")
                term.keys("End")
                term.wait_for("f30.ans")
                term.wait_until(lambda: self.highlighted(term, "f30.ans"), "the bar on the last entry")
                # a report at the cell the pointer already is on is no motion, whatever moved below it
                term.send_bytes(sgr_report(MOTION, 40, 6))
                term.keys("Home")
                term.wait_until(lambda: self.highlighted(term, ".."), "the bar on the first entry")
                term.send_bytes(sgr_report(MOTION, 40, 6))
                time.sleep(0.3)
                self.assertTrue(self.highlighted(term, ".."), "the bar did not move")
                term.keys("F1")
                term.wait_for("press any key")
                term.keys("x")
                term.wait_until(lambda: self.highlighted(term, ".."), "the list back")
                term.keys("M-c")  # Alt+C: the dialog's field, with the cursor in it, comes into sight
                lines = term.wait_for("Directory of Files")
                title_line = next(number for number, line in enumerate(lines) if "Directory of Files" in line)
                self.assertEqual(term.display("#{cursor_flag} #{cursor_y}"), f"1 {title_line + 1}")
                self.assertIn(os.path.basename(directory).upper(), lines[title_line + 1])
                term.keys("Escape")
                term.wait_until(lambda: self.highlighted(term, ".."), "the list back after the dialog")
                term.keys("Escape")
                self.assertEqual(term.wait_exit(), 0)

    def highlighted(self, term, name):
        """Whether name shows in the bar's colours."""
        for row in parse_captured_rows(term.screen_with_colours())[:12]:
            text = "".join(cell[0] for cell in row)
            at = text.find(" " + name + " ")
            if at >= 0 and row[at + 1][2] != row[0][2] and row[at + 1][2] is not None:
                return (row[at + 1][1], row[at + 1][2])
        return None


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class Sizes(unittest.TestCase):
    def test_a_terminal_below_twenty_by_five_is_refused_before_any_search(self):
        with temp_dir() as directory:
            write(directory, "show.txt", b"missing.ans\r\n")
            runs = [([ZARPOQ, "missing.ans"]), ([ZARPOSS, "show.txt"]), ([ZARPOL])]
            for width, height in [(19, 10), (40, 4)]:
                for argv in runs:
                    with self.subTest(size=f"{width}x{height}", program=os.path.basename(argv[0])):
                        command = " ".join(argv) + " 2>err.txt"
                        with TmuxSession(["sh", "-c", command], cwd=directory, width=width, height=height) as term:
                            self.assertEqual(term.wait_exit(), 1)
                        with open(os.path.join(directory, "err.txt")) as err:
                            lines = err.read().splitlines()
                        self.assertEqual(len(lines), 1, lines)
                        self.assertIn("at least 20 columns by 5 lines", lines[0])
                        self.assertIn(f"{width} columns by {height} lines", lines[0])

    def test_the_smallest_terminal_shows_the_prompt(self):
        with temp_dir() as directory:
            write(directory, "dense.ans", PICTURE)
            with TmuxSession([ZARPOQ, "dense.ans"], cwd=directory, width=20, height=5) as term:
                term.wait_for("More? (Y/n)")
                term.keys("y")
                term.wait_for("Press any key!")
                term.keys("Enter")
                self.assertEqual(term.wait_exit(), 0)

    def test_a_resize_in_a_paced_display_shows_the_whole_screen_and_a_tiny_one_waits(self):
        with temp_dir() as directory:
            art = b"".join(b"\x1b[1;3%dmgrowing slowly, line %d\r\n" % (line % 7 + 1, line) for line in range(1, 41))
            write(directory, "slow.ans", art)
            final_wait = reference_screens(directory, ["slow.ans", "/S9600"])[0]
            with TmuxSession([ZARPOQ, "slow.ans", "/S9600"], cwd=directory, width=80, height=24) as term:
                term.wait_for("line 3")
                resize(term, 80, 25)
                term.wait_for("line 10")
                resize(term, 15, 4)  # too small to draw in: the run waits, and keeps the keys
                time.sleep(1.0)  # the resize reaches the program at its next step
                still = term.screen()
                time.sleep(0.5)
                self.assertEqual(term.screen(), still, "nothing is drawn while the terminal is too small")
                term.keys("x")  # a key pauses the display once it goes on
                time.sleep(0.3)
                resize(term, 80, 25)
                lines = term.wait_for("More? (Y/n)")
                self.assertNotIn("line 40", "\n".join(lines), "the key was kept")
                term.keys("y")
                term.wait_for("Press any key!")
                term.keys("Enter")
                self.assertEqual(term.wait_exit(), 0)
            with TmuxSession([ZARPOQ, "slow.ans", "/S9600"], cwd=directory, width=80, height=24) as term:
                term.wait_for("line 3")
                resize(term, 80, 25)
                term.wait_until(lambda: pane_cells(term, 80, 25) == trimmed(final_wait[0]), "the whole screen")
                term.keys("Enter")
                self.assertEqual(term.wait_exit(), 0)


if __name__ == "__main__":
    HEADLESS_WAITS = os.path.abspath(sys.argv.pop(4))
    ZARPOL = os.path.abspath(sys.argv.pop(3))
    ZARPOSS = os.path.abspath(sys.argv.pop(2))
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    unittest.main()
