"""The terminal is never corrupted: the real zarpoq binary in tmux, shown files (and a file name) full of
terminal control sequences that the PC console language does not have. The terminal's title, window
name, clipboard, modes and contents must be exactly what the emulated screen shows: the sequences
are carried out as the PC console does (an ESC sequence runs on to the next of its final characters)
and never reach the terminal.

Usage: test_hostile_terminal.py ZARPOQ HEADLESS_SCREEN
HEADLESS_SCREEN runs the same arguments on the headless back end and prints the emulated screen at
the final wait; the captured pane must match it glyph for glyph and colour for colour."""

import os
import subprocess
import sys
import time
import unittest

from harness import MODES, VGA_256, TmuxSession, parse_captured_rows, temp_dir

ZARPOQ = None
HEADLESS_SCREEN = None

# Sequences of terminals, one kind to a row: the row is placed first, and a CR ends whatever
# sequence still runs on at the end of the row. None of them may change the terminal; what the PC
# console makes of them is on the emulated screen.
HOSTILE = [
    (b"title", b"\x1b]0;HACKED\x07"),
    (b"title2", b"\x1b]2;HACKED-TOO\x1b\\"),
    (b"icon", b"\x1b]1;HACKED-ICON\x07"),
    (b"clip", b"\x1b]52;c;SEFDS0VE\x07"),
    (b"clip2", b"\x1b]52;p;SEFDS0VE\x1b\\"),
    (b"dcs", b"\x1bP1$qm\x1b\\"),
    (b"tmux", b"\x1bPtmux;\x1b\x1b]0;HACKED\x07\x1b\\"),
    (b"name", b"\x1bkHACKED\x1b\\"),
    (b"keys", b"\x1b[?1h\x1b="),
    (b"mouse", b"\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[?1015h"),
    (b"alt", b"\x1b[?1049h\x1b[?47h"),
    (b"modes", b"\x1b[?25l\x1b[?7l\x1b[4h\x1b[?6h\x1b[20h"),
    (b"charset", b"\x1b(0lqk\x1b)0\x0eabc\x0f"),
    (b"reset", b"\x1bc\x1b[!p\x1b[?5h"),
    (b"reports", b"\x1b[6n\x1b[c\x1b[>c\x1b[5n\x1bZ\x1b[18t\x1b[21t"),
    (b"margins", b"\x1b[5;10r\x1b[?69h\x1b[2;3s\x1b#8"),
    (b"c1", b"\x9b31m\x9d0;HACKED\x07\x90q\x9c\x9b?1049h"),
    (b"colours", b"\x1b[38;5;196m\x1b[48;2;1;2;3mX\x1b[0m\x1b[1;5;31;44mY\x1b[0m"),
]


def hostile_file():
    return b"".join(b"\x1b[%d;1H%s:%s|\r\n" % (row + 1, label, sequence)
                    for row, (label, sequence) in enumerate(HOSTILE))


HOSTILE_NAME = "\x1b]0;HACKED\x07\x1b[?1049h.ans"



def tmux(term, *args):
    return subprocess.run(["tmux", "-L", term.socket] + list(args), capture_output=True,
                          text=True).stdout


def terminal_state(term):
    """What a file could change in the terminal besides its contents."""
    return {
        "title": tmux(term, "display-message", "-p", "-t", term.name, "#{pane_title}").strip(),
        "window": tmux(term, "display-message", "-p", "-t", term.name, "#{window_name}").strip(),
        "modes": tmux(term, "display-message", "-p", "-t", term.name, MODES).strip(),
        "buffers": tmux(term, "list-buffers").strip(),
    }


def open_session(argv, cwd):
    """A session whose program starts only once the terminal is set up to obey every sequence it is
    sent: window renaming and the clipboard on, so that a leak would show."""
    wrapped = ["sh", "-c", 'unset NO_COLOR; sleep 0.5; exec "$0" "$@"'] + argv
    term = TmuxSession(wrapped, cwd=cwd)
    tmux(term, "set-option", "-g", "allow-rename", "on")
    tmux(term, "set-option", "-g", "set-clipboard", "on")
    tmux(term, "set-window-option", "-g", "automatic-rename", "off")
    return term


def expected_screen(arguments, cwd):
    """The emulated screen at the final wait: rows of (glyph, attribute)."""
    environment = {name: value for name, value in os.environ.items() if name != "NO_COLOR"}
    output = subprocess.run([HEADLESS_SCREEN] + arguments, cwd=cwd, capture_output=True, check=True,
                            env=environment).stdout.decode("utf-8")
    rows = []
    for line in output.rstrip("\n").split("\n"):
        glyphs, attributes = line.split("\t")
        rows.append([(glyphs[i], int(attributes[2 * i:2 * i + 2], 16)) for i in range(80)])
    return rows


class HostileFilesInTerminal(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.untouched = cls.state_of_untouched_pane()

    @staticmethod
    def state_of_untouched_pane():
        with temp_dir() as directory, open_session(["true"], directory) as term:
            term.wait_exit()
            return terminal_state(term)

    def assert_pane_is_emulated_screen(self, text, capture, expected):
        coloured = parse_captured_rows(capture)
        for row in range(25):
            glyphs = "".join(glyph for glyph, _ in expected[row]).rstrip(" ")
            self.assertEqual(text[row].rstrip(" "), glyphs, f"row {row + 1}")
            cells = coloured[row]
            self.assertEqual("".join(cell[0] for cell in cells).rstrip(" "), glyphs, f"row {row + 1}")
            for column, (glyph, attribute) in enumerate(expected[row][:len(cells)]):
                shown = cells[column]
                place = f"row {row + 1} column {column + 1} ({glyph!r}, attribute {attribute:#04x})"
                self.assertEqual(shown[2], VGA_256[(attribute >> 4) & 7], "background at " + place)
                if glyph != " ":  # a blank shows only its background
                    self.assertEqual(shown[1], VGA_256[attribute & 15], "foreground at " + place)
                    self.assertEqual(shown[3], bool(attribute & 0x80), "blink at " + place)

    def show_and_check(self, directory, arguments):
        """Runs zarpoq on the arguments: the pane must be the emulated screen, and the terminal's
        title, name, clipboard and modes those of a plain file, during the run and after it."""
        expected = expected_screen(arguments, directory)
        with temp_dir() as elsewhere:
            with open(os.path.join(elsewhere, "plain.ans"), "wb") as art:
                art.write(b"plain\r\n")
            with open_session([ZARPOQ, "plain.ans"], elsewhere) as term:
                term.wait_for("Press any key!")
                while_plain = terminal_state(term)
                term.keys("Enter")
                term.wait_exit()
        with open_session([ZARPOQ] + arguments, directory) as term:
            term.wait_for("Press any key!")
            time.sleep(0.2)  # anything that leaked has reached the terminal by now
            while_shown = terminal_state(term)
            text, capture = term.screen(), term.screen_with_colours()
            term.keys("Enter")
            self.assertEqual(term.wait_exit(), 0)
            after = terminal_state(term)
            history = term.history()
        for state in (while_shown, after):
            self.assertNotIn("HACKED", state["title"] + state["window"])
            self.assertEqual(state["buffers"], "", "nothing reached the clipboard")
            self.assertEqual(state["title"], self.untouched["title"])
        self.assertEqual(while_shown["modes"], while_plain["modes"], "modes while the file is shown")
        self.assertEqual(after["modes"], self.untouched["modes"], "modes after the run")
        self.assert_pane_is_emulated_screen(text, capture, expected)
        self.assertIn("|", history, "the last screen stays above the prompt")
        return expected

    def test_foreign_sequences_in_a_file(self):
        with temp_dir() as directory:
            with open(os.path.join(directory, "hostile.ans"), "wb") as art:
                art.write(hostile_file())
            expected = self.show_and_check(directory, ["hostile.ans", "/M"])
            shown = ["".join(glyph for glyph, _ in row).rstrip() for row in expected]
            # what the PC console makes of a few of them, by its own rules: ESC ] 1 ; H is a cursor
            # placement to column 0 (the bell rings, the cursor stays); 8-bit bytes are glyphs
            self.assertEqual(shown[2], "icon:ACKED-ICON|")
            self.assertIn("c1:¢31m¥0;HACKEDÉq£¢?1049h|", shown)

    def test_gaps_skipped_rows_and_full_rows_are_drawn_where_they_are(self):
        # The cursor reaches each run of cells by the shortest move: along the row, down to a later
        # row, or (after a glyph in the last column) by the terminal's own wrap.
        art = bytearray()
        for line in range(20):
            if line % 5 == 4:
                art += b"\r\n"  # an empty row: the next one is reached by moving down two
                continue
            art += f"\x1b[{31 + line % 7}m".encode()
            if line % 3 == 0:
                art += bytes(65 + (line + column) % 26 for column in range(80))  # a full row
            else:
                art += b" " * (line % 4 * 9) + b"gap" + b" " * 12 + b"ped" + b" " * 30 + b"row|\r\n"
        with temp_dir() as directory:
            with open(os.path.join(directory, "gaps.ans"), "wb") as file:
                file.write(bytes(art))
            self.show_and_check(directory, ["gaps.ans", "/M"])

    def test_foreign_sequences_in_a_file_name(self):
        with temp_dir() as directory:
            with open(os.path.join(directory, HOSTILE_NAME), "wb") as art:
                art.write(b"named|\r\n")
            expected = self.show_and_check(directory, ["*.ans", "/M"])
            status = "".join(glyph for glyph, _ in expected[24])
            self.assertTrue(status.startswith("?]0;HACKED??[?1049h.ans"), status)


if __name__ == "__main__":
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    HEADLESS_SCREEN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
