"""The README's pictures: the README opens with every picture in docs/, each at its size, and
make docs-pictures draws them again with the same pixels, so that what the README shows is what
the programs draw."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from images import read_png

SOURCE = BUILD = None
FONTS = "/usr/share/consolefonts/default8x16.psf.gz"
PICTURES = {"zarpo.png": (640, 400), "list-viewer.png": (640, 400), "window.png": (640, 400)}


@unittest.skipUnless(os.path.exists(FONTS), "needs console-data")
class DocsPictures(unittest.TestCase):
    def test_readme_opens_with_the_pictures(self):
        with open(os.path.join(SOURCE, "README.md")) as readme:
            top = readme.read().split("\n## ", 1)[0]
        self.assertEqual(sorted(re.findall(r"\(docs/([\w-]+\.png)\)", top)), sorted(PICTURES))
        self.assertEqual(sorted(name for name in os.listdir(os.path.join(SOURCE, "docs")) if name.endswith(".png")),
                         sorted(PICTURES))

    def test_made_again_with_the_same_pixels(self):
        with tempfile.TemporaryDirectory() as out:
            made = subprocess.run([os.path.join(SOURCE, "scripts/docs-pictures"), BUILD, out],
                                  capture_output=True, text=True, timeout=120)
            self.assertEqual(made.returncode, 0, made.stderr)
            self.assertEqual(sorted(os.listdir(out)), sorted(PICTURES))
            for name, size in PICTURES.items():
                with self.subTest(picture=name):
                    width, height, lines = read_png(os.path.join(SOURCE, "docs", name))
                    self.assertEqual((width, height), size)
                    again = read_png(os.path.join(out, name))
                    self.assertEqual(again[:2], size)
                    wrong = [y for y, (line, expected) in enumerate(zip(again[2], lines)) if line != expected]
                    self.assertFalse(wrong, f"{len(wrong)} lines differ, the first {wrong[:1]}: run make docs-pictures")


if __name__ == "__main__":
    SOURCE, BUILD = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
