"""Packs and pipes as a user meets them: zarpol entering a pack and coming back out, zarpoq showing a
pack's art, and a picture piped into zarpoq - looking as the same file does (tmux, 80x25)."""

import io
import os
import shutil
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
                self.assertIn("pk.zip/*.ANS", lines[0])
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


if __name__ == "__main__":
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    ZARPOL = test_list_viewer.ZARPOL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
