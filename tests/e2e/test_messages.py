"""The programs' own messages on standard output and standard error never carry a byte of a file
name that could act on the user's terminal: names with ESC, BEL, C1 characters (as UTF-8 and as raw
bytes) and invalid UTF-8 reach every message that names a file, and come out as "?"."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ZARPOQ = None

# Each name ends in .ans so that the filespec rules take it as it is.
HOSTILE = [b"osc\x1b]0;owned\x07.ans", b"csi\xc2\x9b2J.ans", b"raw\x9b2J.ans", b"bad\xff\xfe.ans",
           b"del\x7f\x08.ans"]
# What a terminal would act on: C0 controls but the line feed, DEL, and C1 in UTF-8.
ACTING = re.compile("[\x00-\x09\x0b-\x1f\x7f\x80-\x9f]")


def run(argv, cwd):
    return subprocess.run(argv, cwd=cwd, capture_output=True, timeout=30, stdin=subprocess.DEVNULL)


class MessagesNameFilesHarmlessly(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="zarpo-messages-").encode()
        self.addCleanup(shutil.rmtree, self.directory, True)

    def assertHarmless(self, output, what):
        text = output.decode("utf-8")  # valid UTF-8 as a whole, or this fails
        self.assertIsNone(ACTING.search(text), f"{what}: {text!r}")
        self.assertIn("?", text, f"{what}: the name is shown with its bad bytes as '?': {text!r}")

    def test_every_message_that_names_a_file(self):
        for name in HOSTILE:
            with self.subTest(name=name):
                path = os.path.join(self.directory, name)
                with open(path, "wb") as art:
                    art.write(b"art\r\n")
                missing = name.replace(b".ans", b"-missing.ans")
                cases = {
                    "--info of the file": [ZARPOQ, b"--info", name],
                    "--info of a missing file": [ZARPOQ, b"--info", missing],
                    "--png without a shown file": [ZARPOQ, b"--png=" + name + b".png", missing],
                    "an unknown option": [ZARPOQ, b"--" + name],
                    "a value an option does not take": [ZARPOQ, b"--palette=" + name, name],
                }
                # A picture that cannot be written: a file stands where its folder would go.
                with open(os.path.join(self.directory, b"pngs"), "wb"):
                    pass
                cases["--png that cannot write"] = [ZARPOQ, b"--png=pngs/", name]
                for what, argv in cases.items():
                    result = run(argv, self.directory)
                    self.assertHarmless(result.stdout + result.stderr, what)
                    self.assertTrue(result.stdout + result.stderr, what)


if __name__ == "__main__":
    ZARPOQ = os.fsencode(os.path.abspath(sys.argv[1]))
    unittest.main(argv=sys.argv[:1], verbosity=2)
