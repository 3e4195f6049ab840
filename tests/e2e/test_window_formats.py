"""An XBin picture in the window on a virtual X display (Xvfb): the window shows the file's own font and
palette, pixel for pixel as drawn here from its cells, and the same as its --png; the next file is
drawn in the VGA palette again."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from images import read_png, read_xwd
from processes import start as start_process
from virtual_display import VirtualDisplay

ZARPOQ = None
TOOLS = ["Xvfb", "xdotool", "xwd"]
FONTS = "/usr/share/consolefonts/default8x16.psf.gz"
ROWS = 24  # the picture's rows: the 25th is the status line's


def font_bits():
    """256 glyphs 16 lines high, none of them the VGA font's."""
    return bytes((glyph ^ (line * 37)) & 0xFF for glyph in range(256) for line in range(16))


def palette():
    """16 entries of 6-bit red, green and blue, none of them the VGA palette's."""
    return [((e * 4 + 3) & 63, (63 - e * 3) & 63, (e * 11 + 7) & 63) for e in range(16)]


def eight_bit(value):
    return (value << 2) | (value >> 4)


def cells():
    """80 x 24 cells, every glyph and every attribute (no blink bit: the file asks for iCE colours)."""
    return [((at * 13 + 5) & 0xFF, (at * 7 + at // 80) & 0xFF) for at in range(80 * ROWS)]


def xbin(picture):
    header = b"XBIN\x1a" + struct.pack("<HHBB", 80, ROWS, 16, 1 | 2 | 8)
    return (header + bytes(v for entry in palette() for v in entry) + font_bits() +
            bytes(b for cell in picture for b in cell))


def expected_rows(picture):
    """The picture's pixel lines, three bytes a pixel, drawn from its cells."""
    colours = [tuple(eight_bit(v) for v in entry) for entry in palette()]
    bits = font_bits()
    lines = []
    for y in range(ROWS * 16):
        line = bytearray()
        for column in range(80):
            character, attribute = picture[(y // 16) * 80 + column]
            glyph = bits[character * 16 + y % 16]
            for dot in range(8):
                lit = glyph & (0x80 >> dot)
                line += bytes(colours[attribute & 15] if lit else colours[attribute >> 4])
        lines.append(bytes(line))
    return lines


@unittest.skipUnless(all(shutil.which(tool) for tool in TOOLS) and os.path.exists(FONTS),
                     "needs Xvfb, xdotool, xwd and console-data")
class XBinInTheWindow(unittest.TestCase):
    def setUp(self):
        self.display = VirtualDisplay()
        self.addCleanup(self.display.close)
        self.directory = tempfile.mkdtemp(prefix="zarpo-window-formats-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def screenshot(self, window):
        path = os.path.join(self.directory, "shot.xwd")
        with open(path, "wb") as dump:
            subprocess.run(["xwd", "-silent", "-id", window], env=self.display.env, stdout=dump, check=True)
        return read_xwd(path)

    def wait_for_rows(self, window, expected, what, timeout=15.0):
        deadline = time.time() + timeout
        while True:
            width, height, rows = self.screenshot(window)
            if (width, height) == (640, 400) and rows[:len(expected)] == expected:
                return rows
            if time.time() > deadline:
                wrong = sum(line != want for line, want in zip(rows, expected))
                raise AssertionError(f"{what}: the window ({width}x{height}) differs in {wrong} of {len(expected)} lines")
            time.sleep(0.1)

    def test_the_window_shows_the_files_own_font_and_palette_then_the_vga_ones(self):
        picture = cells()
        art = os.path.join(self.directory, "own.xb")
        with open(art, "wb") as file:
            file.write(xbin(picture))
        # The next file: a full block in light grey on blue, in the VGA palette and font.
        plain = os.path.join(self.directory, "plain.ans")
        with open(plain, "wb") as file:
            file.write(b"\x1b[44m\xdb")
        expected = expected_rows(picture)
        png = os.path.join(self.directory, "own.png")
        subprocess.run([ZARPOQ, "--png=" + png, art], check=True, stdin=subprocess.DEVNULL, capture_output=True)
        self.assertEqual(read_png(png)[2][:ROWS * 16], expected, "the PNG is the picture drawn from its cells")

        program = start_process(self, [ZARPOQ, "--window", "--scale=1", art, plain, "/M"], env=self.display.env,
                                text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        window = self.display.window_of("zarpoq", program)
        self.wait_for_rows(window, expected, "the XBin picture")
        self.display.run("xdotool", "windowfocus", "--sync", window)
        self.display.run("xdotool", "key", "space")
        # The block of the next file: light grey (170, 170, 170) in the VGA palette, its background blue.
        rows = self.wait_for_rows(window, [bytes((170, 170, 170)) * 8 + bytes((0, 0, 0)) * 632], "the next file",)
        self.assertEqual(rows[0][:3], bytes((170, 170, 170)))
        self.display.run("xdotool", "key", "Escape")
        out, errors = program.communicate(timeout=10)
        self.assertEqual(program.returncode, 0, errors)


if __name__ == "__main__":
    ZARPOQ = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
