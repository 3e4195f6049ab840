"""The Delete / Rename / Cancel window of zarpoq /F in a real terminal (tmux, 80x25), and the disk
afterwards."""

import os
import subprocess
import sys
import unittest

from harness import TmuxSession, temp_dir

ZARPOQ = None


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as art:
        art.write(data)


def read(directory, name):
    with open(os.path.join(directory, name), "rb") as art:
        return art.read()


@unittest.skipUnless(subprocess.run(["which", "tmux"], capture_output=True).returncode == 0, "no tmux")
class FileMenuInTerminal(unittest.TestCase):
    def test_delete_one_file_and_keep_the_next(self):
        with temp_dir() as directory:
            write(directory, "a.ans", b"\x1b[1;33;44mfirst picture")
            write(directory, "b.ans", b"second picture")
            with TmuxSession([ZARPOQ, "/F", "*.ans"], cwd=directory) as term:
                term.wait_for("Press any key!")
                term.keys("Enter")
                lines = term.wait_for("TAB To Select")
                self.assertIn(" ZARPO Quick ", lines[5])
                self.assertIn("Select your choice for file:", lines[7])
                self.assertIn("a.ans", lines[8])
                self.assertIn("Delete", lines[10])
                self.assertIn("Rename", lines[10])
                self.assertIn("Cancel", lines[10])
                term.keys("Enter")
                term.wait_for("second picture")
                term.wait_for("Press any key!")
                self.assertEqual(sorted(os.listdir(directory)), ["b.ans"])
                term.keys("Enter")
                term.wait_for("TAB To Select")
                term.keys("Escape")
                self.assertEqual(term.wait_exit(), 0)
            self.assertEqual(sorted(os.listdir(directory)), ["b.ans"])
            self.assertEqual(read(directory, "b.ans"), b"second picture")

    def test_rename_to_an_edited_name(self):
        with temp_dir() as directory:
            write(directory, "art.ans", b"the picture")
            with TmuxSession([ZARPOQ, "/F", "art"], cwd=directory) as term:
                term.wait_for("Press any key!")
                term.keys("Enter")
                term.wait_for("TAB To Select")
                term.keys("r", "Enter")
                lines = term.wait_for("Rename art.ans to:")
                self.assertIn("ZARPOQ.ANS", lines[8])
                self.assertIn("Proceed", lines[10])
                term.keys("BSpace", "BSpace", "BSpace")
                term.keys("TXT", literal=True)
                term.wait_for("ZARPOQ.TXT")
                term.keys("Enter", "Enter")
                self.assertEqual(term.wait_exit(), 0)
                self.assertNotIn("ERROR", term.history())
            self.assertEqual(sorted(os.listdir(directory)), ["ZARPOQ.TXT"])
            self.assertEqual(read(directory, "ZARPOQ.TXT"), b"the picture")


if __name__ == "__main__":
    ZARPOQ = os.path.abspath(sys.argv.pop(1))
    unittest.main()
