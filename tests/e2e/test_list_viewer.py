"""The list viewer as a user meets it: the real zarpol binary in a real terminal (tmux, 80x25), in a
directory of our own art, driven by keys and by the mouse through tmux's own mouse handling."""

import contextlib
import os
import shutil
import subprocess
import sys
import time
import unittest

from harness import (LEFT, MODES, MOTION, RIGHT, VGA_256, WHEEL_DOWN, WHEEL_UP, TmuxSession,
                     parse_captured_rows, sgr_report, temp_dir)

ZARPOL = None
EXAMPLES = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "examples"))

# What the directory lists: the parent, the subdirectory, the art files whatever the case of their
# extension; "notes.txt" and "story.ansi" do not match "*.ANS".
LISTED = ["..", "art", "Mixed.AnS", "UPPER.ANS", "lower.ans", "tune.ans", "zarpo.ans"]
BOX_TOP, BOX_BOTTOM = 1, 19  # the list's frame at 25 rows: entries on rows 2-18, columns 2-15
CYAN = VGA_256[3]            # the bar's background; the other entries are on blue
TMUX_DOUBLE_CLICK_S = 1.0    # tmux's 300 ms, with room for a loaded machine


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


@contextlib.contextmanager
def art_directory():
    with temp_dir() as directory:
        for name in ("zarpo.ans", "tune.ans"):
            shutil.copy(os.path.join(EXAMPLES, name), directory)
        write(os.path.join(directory, "lower.ans"), b"\x1b[1;32mlower case name\r\n")
        write(os.path.join(directory, "UPPER.ANS"), b"\x1b[1;33mUPPER CASE NAME\r\n")
        write(os.path.join(directory, "Mixed.AnS"), b"mixed case name\r\n")
        write(os.path.join(directory, "notes.txt"), b"not art\r\n")
        write(os.path.join(directory, "story.ansi"), b"not art either\r\n")
        os.mkdir(os.path.join(directory, "art"))
        write(os.path.join(directory, "art", "inner.ans"), b"inner\r\n")
        yield directory


def listed(lines):
    """The names in the list box."""
    return [line[1:15].strip() for line in lines[BOX_TOP:BOX_BOTTOM - 1] if line[1:15].strip()]


def bar(term):
    """The name under the bar."""
    cells = term.cells()
    for row in range(BOX_TOP, BOX_BOTTOM - 1):
        if cells[row][1][1] == CYAN:
            return "".join(glyph for glyph, _, _ in cells[row][1:15]).strip()
    return None


def wait_bar(term, name):
    term.wait_until(lambda: bar(term) == name, f"the bar reaching {name}")


def wait_listed(term, names):
    """Waits until the box lists names; returns the screen lines."""
    def listing():
        lines = term.screen()
        return lines if listed(lines) == names else None
    return term.wait_until(listing, f"the list {names}")


def seen(term):
    """The screen and whether the cursor shows: what must be back exactly after a view."""
    return term.cells(), term.display("#{cursor_flag}")


def wait_seen(term, expected, what):
    term.wait_until(lambda: seen(term) == expected, what)


@contextlib.contextmanager
def terminal_client(term):
    """A tmux client attached to the program's session, itself in a terminal (an outer tmux pane): the
    mouse reports sent to that terminal are read by tmux and passed on to the program only in the
    modes and encoding the program asked for. The client attaches once the outer pane has its size."""
    outer = TmuxSession(["sh", "-c", f"read go; exec tmux -L {term.socket} attach -t {term.name}"])
    try:
        outer.keys("Enter")
        term.wait_until(lambda: term._tmux("list-clients").stdout.strip(), "the client attaching")
        yield outer
    finally:
        outer.close()


@unittest.skipUnless(shutil.which("tmux"), "no tmux")
class ListViewerInTerminal(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        with temp_dir() as directory, TmuxSession(["true"], cwd=directory) as term:
            term.wait_exit()
            cls.untouched_modes = term.display(MODES)

    def assert_left_in_order(self, term, code=0):
        """The exit code, the terminal's modes as they were, the splash screen above the prompt in colour."""
        self.assertEqual(term.wait_exit(), code)
        self.assertEqual(term.display("#{cursor_flag} #{mouse_any_flag}"), "1 0", "cursor shown, no mouse")
        self.assertEqual(term.display(MODES), self.untouched_modes)
        rows = parse_captured_rows(term.history_with_colours())
        panel = [row for row in rows if "SPACE BAR" in "".join(cell[0] for cell in row)]
        self.assertEqual(len(panel), 1, "the key panel once above the prompt")
        self.assertEqual(panel[0][10][2], CYAN, "the key panel on cyan")
        splash = rows[rows.index(panel[0]) - 22:rows.index(panel[0]) - 3]
        text = ["".join(cell[0] for cell in row) for row in splash]
        self.assertTrue(any("S U P P O R T I N G" in line for line in text), text)
        self.assertFalse([line for line in text if line[:1] in ("╔", "║", "╚")], "the list box is gone")
        self.assertGreaterEqual(len({cell[1] for row in splash for cell in row if cell[0] != " "}), 4,
                                "the splash stays in its colours")

    def test_keys_start_move_pick_view_return_and_leave(self):
        with art_directory() as directory, TmuxSession([ZARPOL], cwd=directory) as term:
            lines = term.wait_for("SPACE BAR")
            self.assertEqual(listed(lines), LISTED)
            self.assertEqual((lines[0][0], lines[0][15]), ("╔", "╗"))
            self.assertEqual(lines[BOX_BOTTOM - 1][:16], "╚" + "═" * 14 + "╝")
            self.assertIn("S U P P O R T I N G", lines[13], "the splash beside the list")
            self.assertIn("F1  : Help", lines[21])
            self.assertIn("ESC : Exit", lines[22])
            self.assertEqual(bar(term), "..")
            for key, name in (("Down", "art"), ("End", "zarpo.ans"), ("Home", ".."), ("Down", "art")):
                term.keys(key)
                wait_bar(term, name)
            term.keys("Down", "Down", "Down")
            wait_bar(term, "lower.ans")
            before = seen(term)
            self.assertEqual(before[1], "0", "no cursor over the list")

            term.keys("Enter")
            lines = term.wait_for("Press any key!")
            self.assertEqual(lines[0].rstrip(), "lower case name")
            self.assertEqual(term.cells()[0][0], ("l", VGA_256[0], VGA_256[10]), "in its colours")
            self.assertTrue(lines[24].startswith(os.path.join(os.path.realpath(directory), "lower.ans")),
                            lines[24])
            term.keys("Escape")
            wait_seen(term, before, "the list coming back as it was after Escape")

            term.keys("Up")
            wait_bar(term, "UPPER.ANS")
            before = seen(term)
            term.keys("Enter")
            self.assertEqual(term.wait_for("Press any key!")[0].rstrip(), "UPPER CASE NAME")
            term.keys("x")
            wait_seen(term, before, "the list coming back as it was after a key")

            term.keys("Escape")
            self.assert_left_in_order(term)

    def test_mouse_motion_wheel_and_buttons_through_tmux(self):
        with art_directory() as directory, TmuxSession([ZARPOL], cwd=directory) as term, \
                terminal_client(term) as user_terminal:
            term.wait_for("SPACE BAR")
            user_terminal.wait_until(lambda: user_terminal.display("#{mouse_any_flag}") == "1",
                                     "tmux asking the terminal for every pointer motion")
            # One row down is not yet a step; the second row, counted from where the pointer was
            # when the wait began, is.
            for row in (10, 11, 12):
                user_terminal.send_bytes(sgr_report(MOTION, 40, row))
            wait_bar(term, "art")
            user_terminal.send_bytes(sgr_report(MOTION, 40, 10))
            wait_bar(term, "..")
            for button, name in ((WHEEL_DOWN, "art"), (WHEEL_DOWN, "Mixed.AnS"), (WHEEL_UP, "art"),
                                 (WHEEL_DOWN, "Mixed.AnS"), (WHEEL_DOWN, "UPPER.ANS"),
                                 (WHEEL_DOWN, "lower.ans")):
                user_terminal.send_bytes(sgr_report(button, 40, 10))
                wait_bar(term, name)
            before = seen(term)

            user_terminal.send_bytes(sgr_report(LEFT, 40, 10) + sgr_report(LEFT, 40, 10, release=True))
            left_pressed = time.monotonic()
            self.assertEqual(term.wait_for("Press any key!")[0].rstrip(), "lower case name")
            term.keys("Enter")
            wait_seen(term, before, "the list coming back as it was")

            # tmux takes a press of another button within its double-click time (300 ms) after a
            # press as part of that click, and does not pass it on: the right button waits it out.
            time.sleep(max(0.0, left_pressed + TMUX_DOUBLE_CLICK_S - time.monotonic()))
            user_terminal.send_bytes(sgr_report(RIGHT, 40, 10) + sgr_report(RIGHT, 40, 10, release=True))
            self.assert_left_in_order(term)
            user_terminal.wait_until(lambda: user_terminal.display("#{mouse_any_flag}") == "0",
                                     "the terminal's mouse tracking turned off")

    def test_subdirectory_parent_and_help(self):
        with art_directory() as directory, TmuxSession([ZARPOL], cwd=directory) as term:
            term.wait_for("SPACE BAR")
            term.keys("Down")
            wait_bar(term, "art")
            term.keys("Enter")
            lines = wait_listed(term, ["..", "inner.ans"])
            self.assertIn("art/*.ANS", lines[0])
            wait_bar(term, "..")
            term.keys("Enter")
            wait_listed(term, LISTED)

            before = seen(term)
            term.keys("F1")
            lines = term.wait_for("press any key")
            self.assertTrue(any("Alt-O" in line for line in lines), lines)
            term.keys("x")
            wait_seen(term, before, "the help box gone")
            term.keys("Escape")
            self.assert_left_in_order(term)

    def test_at_the_root_there_is_no_parent_entry(self):
        with TmuxSession([ZARPOL], cwd="/") as term:
            # The key panel comes before the listing; the bar comes with it.
            term.wait_until(lambda: bar(term), "the root listed with the bar")
            lines = term.screen()
            self.assertNotIn("..", listed(lines))
            self.assertEqual(bar(term), listed(lines)[0], "the bar on the first entry")
            term.keys("Escape")
            self.assertEqual(term.wait_exit(), 0)

    def test_a_current_directory_removed_after_cd_ends_in_order(self):
        with temp_dir() as directory:
            gone = os.path.join(directory, "gone")
            os.mkdir(gone)
            script = 'cd "$1" && rmdir "$1" && exec "$0" 2>"$2"'
            errors = os.path.join(directory, "errors")
            with TmuxSession(["sh", "-c", script, ZARPOL, gone, errors], cwd=directory) as term:
                self.assert_left_in_order(term, code=1)  # the start directory cannot be listed
            with open(errors) as said:
                self.assertEqual(said.read(), "zarpol: .: the current directory cannot be found\n")


if __name__ == "__main__":
    ZARPOL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
