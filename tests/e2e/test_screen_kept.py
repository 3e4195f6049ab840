"""What the terminal keeps showing: the VGA colours, iCE colours from a file's SAUCE record, the rows
left above the prompt, and the whole emulated screen again after a resize or a suspend. The real
zarpoq in tmux; the reference screens come from the same run on the headless back end.

Usage: test_screen_kept.py ZARPOQ HEADLESS_SCREEN"""

import os
import subprocess
import sys
import time
import unittest

from harness import (EXIT_MARK, TmuxSession, parse_captured_rows, shell_session, shown_part, suspend_and_resume,
                     temp_dir, window_onto)

ZARPOQ = None
HEADLESS_SCREEN = None


def write_art(directory, name, data):
    with open(os.path.join(directory, name), "wb") as art:
        art.write(data)


def sauce(non_blink):
    """Ctrl-Z and a SAUCE record of ANSi character art, with or without the non-blink flag."""
    record = (b"SAUCE00" + b"Lit windows".ljust(35) + b"kelvora".ljust(20) + b"".ljust(20) + b"19960504"
              + bytes(4) + bytes([1, 1]) + (80).to_bytes(2, "little") + (25).to_bytes(2, "little")
              + bytes(4) + bytes([0, 1 if non_blink else 0]) + b"IBM VGA".ljust(22, b"\0"))
    assert len(record) == 128
    return b"\x1a" + record


def reference_rows(arguments, cwd):
    """The glyphs of the emulated screen at the first wait for a key, row by row."""
    output = subprocess.run([HEADLESS_SCREEN] + arguments, cwd=cwd, capture_output=True, check=True).stdout
    return [line.split("\t")[0].rstrip(" ") for line in output.decode("utf-8").rstrip("\n").split("\n")]


def first_cell_of(capture, text):
    """The (glyph, foreground, background, blink) of the first cell of text in a captured pane."""
    for row in parse_captured_rows(capture):
        line = "".join(cell[0] for cell in row)
        if text in line:
            return row[line.index(text)]
    raise AssertionError(f"{text!r} is not in the pane")


def art_with_reference(directory, name, data):
    """Writes the art; returns its emulated screen at the first wait for a key."""
    write_art(directory, name, data)
    return reference_rows([name], directory)


def pane_rows(term, rows=25):
    return [line[:80].rstrip(" ") for line in term.screen()[:rows]]


def settle(term, expected, timeout=5.0):
    """Waits until the pane's top 80 x 25 cells show the expected rows; returns what they show."""
    deadline = time.time() + timeout
    while True:
        shown = pane_rows(term, len(expected))
        if shown == expected or time.time() > deadline:
            return shown
        time.sleep(0.05)


def resize(term, width, height):
    term._tmux("resize-window", "-t", term.name, "-x", str(width), "-y", str(height))


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class ColoursInTerminal(unittest.TestCase):
    ART = b"\x1b[0;33mBROWN \x1b[1;30mGREY"

    def coloured_screen(self, arguments, env=None):
        with temp_dir() as directory:
            write_art(directory, "wood.ans", self.ART)
            with TmuxSession([ZARPOQ] + arguments + ["wood.ans"], cwd=directory, env=env) as term:
                term.wait_for("Press any key!")
                capture = term.screen_with_colours()
                term.keys("Enter")
                self.assertEqual(term.wait_exit(), 0)
                return capture

    @classmethod
    def setUpClass(cls):
        """Terminal descriptions that differ from xterm-256color only in their number of colours."""
        cls.terminfo = temp_dir()
        source = os.path.join(cls.terminfo.name, "fake.src")
        with open(source, "w") as entries:
            for colours in (8, 16, 256):
                entries.write(f"zarpo-{colours}|a terminal with {colours} colours,\n"
                              f"\tcolors#{colours}, pairs#{min(colours * colours, 32767)}, use=xterm-256color,\n")
        subprocess.run(["tic", "-x", "-o", cls.terminfo.name, source], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        cls.terminfo.cleanup()

    def fake_terminal(self, colours, **more):
        return dict(TERM=f"zarpo-{colours}", TERMINFO=self.terminfo.name, **more)

    def test_brown_and_dark_grey_in_each_palette(self):
        vga_brown, vga_grey = (170, 85, 0), (85, 85, 85)
        for arguments, env, brown, grey in [
                ([], self.fake_terminal(8), 3, 0),  # dark grey is bold black
                ([], self.fake_terminal(16), 3, 8),
                ([], self.fake_terminal(256), 130, 240),
                ([], self.fake_terminal(8, COLORTERM="truecolor"), vga_brown, vga_grey),
                ([], self.fake_terminal(256, COLORTERM="24bit"), vga_brown, vga_grey),
                (["--palette=ansi"], self.fake_terminal(256, COLORTERM="truecolor"), 3, 8),
                (["--palette=vga"], self.fake_terminal(16), 130, 240),
                (["--palette=vga"], {"TERM": "xterm"}, 130, 240)]:
            with self.subTest(arguments=arguments, env=env):
                capture = self.coloured_screen(arguments, env)
                self.assertEqual(first_cell_of(capture, "BROWN")[1], brown)
                self.assertEqual(first_cell_of(capture, "GREY")[1], grey)

    def test_ice_colours_from_the_sauce_record_and_blink_when_forced(self):
        with temp_dir() as directory:
            write_art(directory, "ice.ans", b"\x1b[5;41mLIT\x1b[0m" + sauce(non_blink=True))
            # light grey on bright red (iCE), or on red and blinking
            for arguments, cell in [([], ("L", 248, 203, False)), (["--blink"], ("L", 248, 124, True))]:
                with self.subTest(arguments=arguments):
                    with TmuxSession([ZARPOQ] + arguments + ["ice.ans"], cwd=directory) as term:
                        term.wait_for("Press any key!")
                        self.assertEqual(first_cell_of(term.screen_with_colours(), "LIT"), cell)
                        self.assertEqual(pane_rows(term, 2), ["LIT", ""], "the record is not shown")
                        term.keys("Enter")
                        self.assertEqual(term.wait_exit(), 0)

    def test_info_prints_the_record(self):
        with temp_dir() as directory:
            write_art(directory, "ice.ans", b"art" + sauce(non_blink=True))
            result = subprocess.run([ZARPOQ, "--info", "ice.ans"], cwd=directory, capture_output=True,
                                    text=True, stdin=subprocess.DEVNULL)
            self.assertEqual(result.returncode, 0)
            self.assertIn("Title:      Lit windows", result.stdout)
            self.assertIn("iCE colours", result.stdout)


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class ScreenKeptInTerminal(unittest.TestCase):
    maxDiff = None

    def test_usage_screen_leaves_every_row_above_the_prompt(self):
        with TmuxSession([ZARPOQ]) as term:
            self.assertEqual(term.wait_exit(), 0)
            lines = term.screen()
            self.assertIn("ZARPO Quick 2.0", lines[0])
            self.assertIn("No Parameters were specified on command line!", lines[16])
            self.assertTrue(lines[23].startswith(EXIT_MARK), "the prompt comes on the row below the cursor")

    def resize_and_compare(self, term, expected):
        """After each resize the terminal shows the screen, or in a small one the part the cue names."""
        for width, height in [(60, 20), (100, 30), (80, 25)]:
            resize(term, width, height)

            def compared():
                wanted = [row.rstrip(" ") for row in
                          window_onto([row.ljust(80) for row in expected], width, height, *shown_part(term))]
                return [line[:width].rstrip(" ") for line in term.screen()[:len(wanted)]], wanted

            deadline = time.time() + 5
            while compared()[0] != compared()[1] and time.time() < deadline:
                time.sleep(0.05)
            shown, wanted = compared()
            self.assertEqual(shown, wanted, f"at {width}x{height}")

    def test_resize_at_the_final_wait_and_in_the_file_menu(self):
        with temp_dir() as directory:
            expected = art_with_reference(directory, "a.ans", b"\x1b[1;33;44m" + b"resized picture " * 100)
            with TmuxSession([ZARPOQ, "/F", "a.ans"], cwd=directory) as term:
                term.wait_for("Press any key!")
                self.assertEqual(settle(term, expected), expected)
                self.resize_and_compare(term, expected)
                term.keys("Enter")
                term.wait_for("TAB To Select")
                menu = pane_rows(term)
                self.resize_and_compare(term, menu)
                term.keys("Escape")
                self.assertEqual(term.wait_exit(), 0)

    def test_resize_on_a_terminal_that_erases_without_colour(self):
        # screen's description has no erase in the current colour: the redraw writes every cell.
        with temp_dir() as directory:
            expected = art_with_reference(directory, "a.ans", b"\x1b[1;33;44m" + b"resized picture " * 100)
            with TmuxSession([ZARPOQ, "a.ans"], cwd=directory, env={"TERM": "screen-256color"}) as term:
                term.wait_for("Press any key!")
                self.assertEqual(settle(term, expected), expected)
                self.resize_and_compare(term, expected)
                term.keys("Enter")
                self.assertEqual(term.wait_exit(), 0)

    def test_resize_while_a_paced_display_runs(self):
        with temp_dir() as directory:
            expected = art_with_reference(directory, "slow.ans", b"\x1b[0;32m" + b"growing slowly " * 40)
            with TmuxSession([ZARPOQ, "slow.ans", "/S2400"], cwd=directory) as term:
                term.wait_for("growing")
                resize(term, 60, 20)
                time.sleep(0.3)
                resize(term, 80, 25)
                term.wait_for("Press any key!")
                self.assertEqual(settle(term, expected), expected)
                term.keys("Enter")
                self.assertEqual(term.wait_exit(), 0)

    def test_suspend_and_resume_in_a_shell(self):
        with temp_dir() as directory:
            expected = art_with_reference(directory, "slow.ans", b"\x1b[0;36m" + b"paused and resumed " * 30)
            with shell_session(f"{ZARPOQ} slow.ans /S2400", cwd=directory) as term:
                term.wait_for("paused")
                for _ in range(2):  # during the paced display, then at the final wait
                    suspend_and_resume(term)
                    term.wait_until(lambda: "Stopped" not in "\n".join(pane_rows(term)), "the picture coming back")
                    term.wait_for("Press any key!")
                self.assertEqual(settle(term, expected), expected)
                term.keys("Enter")

    def test_resume_while_the_music_plays(self):
        with temp_dir() as directory:
            # sixteen seconds of foreground music after the text, then the final wait: the picture
            # must come back while the music still plays, not only at the wait after it
            write_art(directory, "tune.ans",
                      b"\x1b[0;35mlistening\x1b[24;71Hfar corner\x1b[2;1H\x1b[MFT60L1CCCC\x0e")
            with shell_session(f"{ZARPOQ} tune.ans", cwd=directory) as term:
                term.wait_for("listening")
                suspend_and_resume(term)
                picture = ["listening"] + [""] * 22 + [" " * 70 + "far corner"]
                self.assertEqual(settle(term, picture), picture, "back within the music's wait")
                self.assertNotIn("Press any key!", "\n".join(term.screen()))
                resize(term, 60, 20)
                time.sleep(0.2)
                resize(term, 80, 25)
                self.assertEqual(settle(term, picture), picture, "and after a resize")
                self.assertNotIn("Press any key!", "\n".join(term.screen()))
                term.keys("C-c")


if __name__ == "__main__":
    HEADLESS_SCREEN = os.path.abspath(sys.argv.pop(2))
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    unittest.main()
