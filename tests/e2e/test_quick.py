"""The quick viewer as a user meets it: the real zarpoq binary in a real terminal (tmux, 80x25)."""

import os
import re
import shlex
import subprocess
import sys
import unittest

from harness import TmuxSession, shell_session, temp_dir

ZARPOQ = None
REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLE = os.path.join(REPO, "examples", "zarpo.ans")


def write_art(directory, name, data):
    with open(os.path.join(directory, name), "wb") as art:
        art.write(data)


def blue_background(line):
    """True when the captured line sets the VGA blue background (xterm-256 colour 19)."""
    return re.search(r"\x1b\[[0-9;]*(?<![0-9])48;5;19[;m]", line) is not None


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class QuickViewerInTerminal(unittest.TestCase):
    def test_sample_picture_page_mark_final_wait_and_banner(self):
        with TmuxSession([ZARPOQ, SAMPLE, "/M"], cwd=REPO) as term:
            lines = term.wait_for("More? (Y/n)")
            self.assertTrue(lines[0].startswith("╔═══"), lines[0])
            self.assertIn("██████", lines[3])
            self.assertIn("ANSI art with its music,", lines[11])
            # the picture's rows are all on blue: tmux sets the background once and keeps it
            picture = "\n".join(term.screen_with_colours().split("\n")[:24])
            self.assertTrue(blue_background(picture), repr(picture[:200]))
            self.assertEqual(set(re.findall(r"48;5;([0-9]+)", picture)), {"19"}, "no other background")
            self.assertIn("\x1b[38;5;203m██████", picture, "bright red block letters")
            term.keys("y")
            lines = term.wait_for("Press any key!")
            self.assertIn("Thank you for watching", lines[20])
            self.assertTrue(lines[24].startswith("zarpo.ans"), lines[24])
            term.keys("Escape")
            self.assertEqual(term.wait_exit(), 0)
            history = term.history()
            self.assertIn("ZARPO Quick 2.0", history, "the last screen stays above the prompt")
            self.assertIn("KELVORA", history)

    def test_keypress_pauses_a_paced_display_and_no_stops_it(self):
        with temp_dir() as directory:
            write_art(directory, "slow.ans", b"\x1b[1;33;44mslow text " * 60)
            write_art(directory, "next.ans", b"the next file")
            with TmuxSession([ZARPOQ, "slow", "next", "/S2400"], cwd=directory) as term:
                term.wait_for("slow text")
                term.keys("x")
                term.wait_for("More? (Y/n)")
                term.keys("n")
                lines = term.wait_for("Press any key!")
                self.assertIn("the next file", lines[0], "n stops only the file being shown")
                term.keys("Enter")
                self.assertEqual(term.wait_exit(), 0)

    def test_escape_during_display_ends_the_run(self):
        with temp_dir() as directory:
            write_art(directory, "a.ans", b"first " * 400)
            write_art(directory, "b.ans", b"second")
            with TmuxSession([ZARPOQ, "*", "/S1200"], cwd=directory) as term:
                term.wait_for("first")
                term.keys("Escape")
                self.assertEqual(term.wait_exit(), 0)
                self.assertNotIn("second", term.history())
                self.assertIn("ZARPO Quick 2.0", term.history())

    def test_ctrl_c_ends_at_once_and_puts_the_terminal_back(self):
        # The program ends by the signal itself, so the shell's loop over files stops there too.
        with temp_dir() as directory:
            write_art(directory, "slow.ans", b"\x1b[1;32mslowly " * 100)
            loop = f"for f in slow slow; do {shlex.quote(ZARPOQ)} $f /S300; echo NEXT; done; echo CODE=$?"
            with shell_session(loop, cwd=directory) as term:
                term.wait_for("slowly")
                term.keys("C-c")
                term.wait_until(lambda: [line for line in term.screen() if line.strip()][-1].strip() == "$",
                                "the prompt back")
                term.keys("echo STATUS=$?", literal=True)
                term.keys("Enter")
                term.wait_for("STATUS=130")
                printed = term.history().split("\n")
                self.assertNotIn("NEXT", printed, "the loop stopped at Ctrl-C")
                self.assertFalse([line for line in printed if line.startswith("CODE=")], "the loop stopped at Ctrl-C")
                modes = term._tmux("display-message", "-p", "-t", term.name,
                                   "#{alternate_on} #{cursor_flag} #{mouse_any_flag}").stdout.split()
                self.assertEqual(modes, ["0", "1", "0"], "normal screen, cursor shown, no mouse mode")
                self.assertIn("slowly", term.history(), "the last screen is left above the prompt")

    def test_the_window_look_options_change_nothing_in_the_terminal(self):
        # A file that asks for 9-dot cells, the legacy aspect and the Cyrillic font: the terminal draws
        # it in the user's font, byte 0x80 as code page 437's C with cedilla, with the options or without.
        art = b"\x1b[1;33;44m\x80\xc4\xc4\xdb look"
        record = (b"SAUCE00" + b"look".ljust(35) + bytes(40) + b"20260101" + len(art).to_bytes(4, "little")
                  + bytes([1, 1]) + (80).to_bytes(2, "little") + (25).to_bytes(2, "little") + bytes(4)
                  + bytes([0, 1 | 2 << 1 | 1 << 3]) + b"IBM VGA 866".ljust(22, b"\0"))
        with temp_dir() as directory:
            write_art(directory, "look.ans", art + b"\x1a" + record)
            screens = []
            for options in ([], ["--letter-spacing=9", "--aspect=dos", "--font=IBM VGA 866"]):
                with TmuxSession([ZARPOQ] + options + ["look.ans", "/M"], cwd=directory) as term:
                    lines = term.wait_for("Press any key!")
                    self.assertTrue(lines[0].startswith("Ç──█ look"), lines[0])
                    screens.append(term.screen_with_colours())
                    term.keys("Escape")
                    self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(screens[0], screens[1])

    def test_usage_screen_without_arguments(self):
        with TmuxSession([ZARPOQ]) as term:
            self.assertEqual(term.wait_exit(), 0)
            self.assertIn("No Parameters were specified on command line!", term.history())

    def test_without_a_terminal_it_says_so(self):
        result = subprocess.run([ZARPOQ, SAMPLE], stdin=subprocess.DEVNULL, capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("terminal", result.stderr)
        self.assertEqual(result.stdout, "")

    def test_help_and_version_need_no_terminal(self):
        result = subprocess.run([ZARPOQ, "--help"], stdin=subprocess.DEVNULL, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        self.assertIn("ZARPOQ filespec1 [filespec2]...", result.stdout)
        self.assertNotIn("No Parameters", result.stdout)
        self.assertIn("\n  --palette=vga|ansi ", result.stdout)
        result = subprocess.run([ZARPOQ, "--nonsense", SAMPLE], capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        result = subprocess.run([ZARPOQ, "--version"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith("zarpoq "))


if __name__ == "__main__":
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    unittest.main()
