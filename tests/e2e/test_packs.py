"""Packs and pipes as a user meets them: zarpol entering a pack and coming back out, zarpoq showing a
pack's art, and a picture piped into zarpoq - looking as the same file does (tmux, 80x25); and
without a terminal, --png of a pack's members under the pack's name and --png and --info of a pipe."""

import io
import os
import pty
import shutil
import subprocess
import sys
import unittest
import zipfile

from harness import TmuxSession, temp_dir
import test_list_viewer
from test_list_viewer import listed, wait_bar, wait_listed

ZARPOQ = None
ZARPOL = None
ART = b"\x1b[1;33;44m pack art \x1b[0m\r\n\x1b[1;31mline two in red\r\n" + b"\xdb\xb2\xb1\xb0 blocks\r\n"


def write_pack(path):
    members = io.BytesIO()
    with zipfile.ZipFile(members, "w") as pack:
        pack.writestr("LOGO.ANS", ART)
        pack.writestr("SUB/X.ANS", b"inside the sub folder\r\n")
        pack.writestr("NOTES.TXT", b"not art\r\n")
    with open(path, "wb") as out:
        out.write(members.getvalue())


@unittest.skipUnless(shutil.which("tmux"), "no tmux")
class PacksInTerminal(unittest.TestCase):
    maxDiff = None

    def test_the_list_enters_a_pack_shows_a_member_and_goes_back_out(self):
        with temp_dir() as directory:
            write_pack(os.path.join(directory, "pk.zip"))
            with TmuxSession([ZARPOL], cwd=directory) as term:
                term.wait_for("SPACE BAR")
                wait_listed(term, ["..", "pk.zip"])
                term.keys("Down")
                wait_bar(term, "pk.zip")
                term.keys("Enter")
                lines = wait_listed(term, ["..", "SUB", "LOGO.ANS"])
                self.assertIn("k.zip/*.ANS+", lines[0])  # the title keeps its right end
                term.keys("End")
                wait_bar(term, "LOGO.ANS")
                term.keys("Enter")
                lines = term.wait_for("Press any key!")
                self.assertEqual(lines[0].rstrip(), " pack art")
                self.assertIn("pk.zip/LOGO.ANS", lines[24])
                term.keys("x")
                wait_listed(term, ["..", "SUB", "LOGO.ANS"])
                term.keys("Home")
                wait_bar(term, "..")
                term.keys("Enter")
                wait_listed(term, ["..", "pk.zip"])
                term.keys("Escape")
                self.assertEqual(term.wait_exit(), 0)

    def test_the_quick_viewer_shows_a_packs_art(self):
        with temp_dir() as directory:
            write_pack(os.path.join(directory, "acid-0796.zip"))
            with TmuxSession([ZARPOQ, "acid-0796.zip", "/M"], cwd=directory) as term:
                lines = term.wait_for("Press any key!")
                self.assertEqual(lines[0].rstrip(), " pack art")
                self.assertTrue(lines[24].startswith("LOGO.ANS"), lines[24])
                term.keys("Escape")
                self.assertEqual(term.wait_exit(), 0)

    def test_a_piped_picture_shows_as_the_same_file_does(self):
        with temp_dir() as directory:
            path = os.path.join(directory, "art.ans")
            with open(path, "wb") as out:
                out.write(ART)
            with TmuxSession([ZARPOQ, "art.ans"], cwd=directory) as term:
                from_file = term.wait_for("Press any key!")
                term.keys("Escape")
                self.assertEqual(term.wait_exit(), 0)
            piped = ["sh", "-c", f"cat art.ans | '{ZARPOQ}' -"]
            with TmuxSession(piped, cwd=directory) as term:
                from_pipe = term.wait_for("Press any key!")
                self.assertEqual(from_pipe[:24], from_file[:24])
                self.assertTrue(from_pipe[24].startswith("STDIN"), from_pipe[24])
                term.keys("Escape")
                self.assertEqual(term.wait_exit(), 0)


def sauce(title):
    """A SAUCE record (after the end-of-text mark) that names the title and asks for iCE colours."""
    record = b"SAUCE00" + title.ljust(35).encode() + b"artist".ljust(20) + b"group".ljust(20) + b"19960701"
    record += len(ART).to_bytes(4, "little") + bytes([1, 1]) + (80).to_bytes(2, "little") + (3).to_bytes(2, "little")
    record += bytes(4) + bytes([0, 1]) + b"IBM VGA".ljust(22, b"\0")
    return b"\x1a" + record


def run(argv, cwd, stdin=subprocess.DEVNULL):
    return subprocess.run(argv, cwd=cwd, stdin=stdin, capture_output=True, timeout=60)


class PacksAndPipesWithoutATerminal(unittest.TestCase):
    def test_pictures_of_members_go_under_the_packs_name_and_never_outside(self):
        with temp_dir() as directory:
            with zipfile.ZipFile(os.path.join(directory, "acid-0796.zip"), "w") as pack:
                pack.writestr("LOGO.ANS", ART)
                pack.writestr("SUB/DEEP/X.ANS", b"deep\r\n")
                pack.writestr("../../UP.ANS", b"climbing\r\n")
                pack.writestr("/ABS.ANS", b"absolute\r\n")
            with open(os.path.join(directory, "bad.zip"), "wb") as bad:
                bad.write(b"no pack at all")
            result = run([ZARPOQ, "--png=out/", "*.zip", "acid-0796.zip/sub/deep/x.ans"], directory)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(result.stderr.decode().splitlines(), ["zarpoq: bad.zip: damaged pack"])
            written = sorted(os.path.relpath(os.path.join(root, name), directory)
                             for root, _, names in os.walk(directory) for name in names if name.endswith(".png"))
            self.assertEqual(written, ["out/acid-0796.zip/ABS.ANS.png", "out/acid-0796.zip/LOGO.ANS.png",
                                       "out/acid-0796.zip/SUB/DEEP/X.ANS.png", "out/acid-0796.zip/UP.ANS.png"])

    def test_without_a_controlling_terminal_a_display_is_refused_in_one_line(self):
        with temp_dir() as directory:
            with open(os.path.join(directory, "art.ans"), "wb") as out:
                out.write(ART)
            leader, follower = pty.openpty()
            try:
                # Standard output a terminal, standard input a pipe, and a session of its own: no /dev/tty.
                result = subprocess.run([ZARPOQ, "-"], cwd=directory, input=ART, stdout=follower,
                                        stderr=subprocess.PIPE, start_new_session=True, timeout=60)
            finally:
                os.close(leader)
                os.close(follower)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(len(result.stderr.decode().splitlines()), 1, result.stderr)
            self.assertIn("controlling terminal", result.stderr.decode())

    def test_a_pipe_is_one_file_named_stdin_for_png_and_info(self):
        with temp_dir() as directory:
            path = os.path.join(directory, "art.ans")
            with open(path, "wb") as out:
                out.write(ART + sauce("piped title"))
            self.assertEqual(run([ZARPOQ, "--png=file.png", "art.ans"], directory).returncode, 0)
            with open(path, "rb") as art:
                piped = run([ZARPOQ, "--png=pipe.png", "-"], directory, stdin=art)
            self.assertEqual(piped.returncode, 0, piped.stderr)
            with open(os.path.join(directory, "file.png"), "rb") as a, open(os.path.join(directory, "pipe.png"), "rb") as b:
                self.assertEqual(a.read(), b.read(), "the same picture")
            with open(path, "rb") as art:
                into = run([ZARPOQ, "--png=pngs/", "art.ans", "-"], directory, stdin=art)
            self.assertEqual(into.returncode, 0, into.stderr)
            self.assertEqual(sorted(os.listdir(os.path.join(directory, "pngs"))), ["STDIN.png", "art.ans.png"])
            with open(path, "rb") as art:
                info = run([ZARPOQ, "--info", "-"], directory, stdin=art)
            self.assertEqual(info.returncode, 0, info.stderr)
            lines = info.stdout.decode().splitlines()
            self.assertEqual(lines[0], "STDIN")
            self.assertIn("piped title", lines[1])
            self.assertIn("iCE colours", info.stdout.decode())


if __name__ == "__main__":
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    ZARPOL = test_list_viewer.ZARPOL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
