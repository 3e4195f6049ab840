"""The window back end as a user meets it: the real zarpoq in a window on a virtual X display (Xvfb),
its screenshots against the offscreen rendering of the same emulated screen, keys sent with xdotool,
closing the window; and --png against the same rendering."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from images import pixel, read_png, read_xwd
from processes import start as start_process
from virtual_display import VirtualDisplay

ZARPOQ = REFERENCE = PROBE = CLOSE_WINDOW = None
REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLE = os.path.join(REPO, "examples", "zarpo.ans")
TOOLS = ["Xvfb", "xdotool", "xwd"]
FONTS = "/usr/share/consolefonts/default8x16.psf.gz"


class WindowDisplay(VirtualDisplay):
    """The virtual display with screenshots and keys."""

    def screenshot(self, window, directory):
        path = os.path.join(directory, "shot.xwd")
        with open(path, "wb") as dump:
            subprocess.run(["xwd", "-silent", "-id", window], env=self.env, stdout=dump, check=True)
        return read_xwd(path)

    def keys(self, window, *names):
        self.run("xdotool", "windowfocus", "--sync", window)
        for name in names:
            self.run("xdotool", "key", name)
            time.sleep(0.05)


def reference_images(directory, *arguments):
    """The offscreen rendering of the screen at the run's first wait, with the cursor lit and dark."""
    prefix = os.path.join(directory, "reference")
    subprocess.run([REFERENCE, prefix] + list(arguments), check=True, cwd=REPO)
    return [read_png(prefix + "-cursor-on.png")[2], read_png(prefix + "-cursor-off.png")[2]]


def wait_for_picture(display, window, directory, references, timeout=10.0, size=(640, 400), inside=None):
    """Waits until a screenshot of the window (size) equals one of the references; returns the last one.
    inside: (left, top, width, height) of the picture in the window, when it is letterboxed."""
    deadline = time.time() + timeout
    while True:
        width, height, rows = display.screenshot(window, directory)
        if inside is not None and (width, height) == size:
            left, top, picture_width, picture_height = inside
            rows = [line[left * 3:(left + picture_width) * 3] for line in rows[top:top + picture_height]]
        if (width, height) == size and rows in references:
            return rows
        if time.time() > deadline:
            wrong = sum(line != expected for line, expected in zip(rows, references[0]))
            raise AssertionError(f"the window ({width}x{height}) differs from the reference in {wrong} lines")
        time.sleep(0.1)


def final_screen_references(directory):
    """The references of the sample's final screen: the sample without its page mark, whose question
    the window test answers with "y"."""
    with open(SAMPLE, "rb") as art:
        data = art.read()
    path = os.path.join(directory, "zarpo.ans")
    with open(path, "wb") as art:
        art.write(data.replace(b"\x05", b"", 1))
    return reference_images(directory, path, "/M")


def with_sauce(data, flags, font=b"IBM VGA"):
    """Art with a SAUCE record of the ANSi type: its flags byte and font name."""
    record = (b"SAUCE00" + b"look".ljust(35) + b"".ljust(40) + b"20260101" + len(data).to_bytes(4, "little")
              + bytes([1, 1]) + (80).to_bytes(2, "little") + (25).to_bytes(2, "little") + bytes(4)
              + bytes([0, flags]) + font.ljust(22, b"\0"))
    assert len(record) == 128
    return data + b"\x1a" + record


def letterboxed(rows, left, top, scale):
    """The picture inside a window's black borders, taken back to 640x400."""
    return [line[left * 3:(left + 640 * scale) * 3] for line in rows[top:top + 400 * scale:scale]]


def every_nth_pixel(lines, scale):
    return [b"".join(line[x * 3:x * 3 + 3] for x in range(0, len(line) // 3, scale)) for line in lines]


def write_lines(directory, name, count):
    """Art of numbered lines, each in its own colour."""
    path = os.path.join(directory, name)
    with open(path, "wb") as art:
        for line in range(1, count + 1):
            art.write(b"\x1b[1;%dmline %d of the long picture\r\n" % (31 + line % 7, line))
    return path


@unittest.skipUnless(all(shutil.which(tool) for tool in TOOLS) and os.path.exists(FONTS),
                     "needs Xvfb, xdotool, xwd and console-data")
class WindowOnAVirtualDisplay(unittest.TestCase):
    def setUp(self):
        self.display = WindowDisplay()
        self.addCleanup(self.display.close)
        self.directory = tempfile.mkdtemp(prefix="zarpo-window-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def start(self, *arguments):
        return self.spawn([ZARPOQ, "--window", "--scale=1"] + list(arguments), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)

    def spawn(self, argv, **options):
        """A program on the display, ended (with its process group) however the test ends."""
        return start_process(self, argv, cwd=REPO, env=self.display.env, text=True, **options)

    def test_the_window_shows_the_emulated_screen_and_keys_step_through_the_run(self):
        more = reference_images(self.directory, SAMPLE, "/M")
        program = self.start(SAMPLE, "/M")
        window = self.display.window_of("zarpoq", program)
        wait_for_picture(self.display, window, self.directory, more)
        self.display.keys(window, "y")
        rows = wait_for_picture(self.display, window, self.directory, final_screen_references(self.directory))
        self.assertEqual(pixel(rows, 639, 399), (0, 0, 170), "the status line is on blue")
        self.display.keys(window, "Escape")
        out, errors = program.communicate(timeout=10)
        self.assertEqual(program.returncode, 0, errors)
        self.assertEqual(out + errors, "", "nothing is written to the terminal")

    def test_fifty_rows_in_the_8x8_font(self):
        condensed = reference_images(self.directory, SAMPLE, "/M", "/C")
        program = self.start(SAMPLE, "/M", "/C")
        window = self.display.window_of("zarpoq", program)
        wait_for_picture(self.display, window, self.directory, condensed)
        program.kill()
        program.wait()

    def test_nine_dot_cells_stretched_to_a_4_by_3_monitor_then_a_square_file_in_the_same_window(self):
        # A file that asks for 9-dot cells and the legacy aspect, with frames of line-drawing glyphs
        # whose 9th dots join; then a file without a record, letterboxed in the same window.
        frame = (b"\x1b[1;33;44m\xda" + b"\xc4" * 30 + b"\xbf\x1b[0m  \xb3 \xdb\xdf\xdc A\r\n"
                 b"\x1b[32m\xc0" + b"\xc4" * 30 + b"\xd9\x1b[5;31m blink\r\n")
        nine = os.path.join(self.directory, "nine.ans")
        with open(nine, "wb") as art:
            art.write(with_sauce(frame * 6, flags=2 << 1 | 1 << 3))
        square = os.path.join(self.directory, "square.ans")
        with open(square, "wb") as art:
            art.write(frame * 3)
        stretched = reference_images(self.directory, nine, "/M")
        self.assertEqual(len(stretched[1]), 540)
        self.assertEqual(len(stretched[1][0]), 720 * 3)
        program = self.start(nine, square, "/M")
        window = self.display.window_of("zarpoq", program)
        # The window opened at 640x400, the shape of no option; made as large as the stretched
        # picture, it shows it pixel for pixel.
        self.display.run("xdotool", "windowsize", window, "720", "540")
        wait_for_picture(self.display, window, self.directory, stretched, size=(720, 540))
        plain = reference_images(self.directory, square, "/M")
        self.display.keys(window, "space")
        rows = wait_for_picture(self.display, window, self.directory, plain, size=(720, 540),
                                inside=(40, 70, 640, 400))
        self.assertEqual(len(rows), 400)
        _, _, shot = self.display.screenshot(window, self.directory)
        self.assertEqual({pixel(shot, x, y) for x, y in [(0, 0), (39, 300), (680, 300), (300, 69), (300, 470)]},
                         {(0, 0, 0)}, "black borders")
        self.display.keys(window, "Escape")
        _, errors = program.communicate(timeout=10)
        self.assertEqual(program.returncode, 0, errors)

    def test_the_options_open_the_window_in_their_shape(self):
        program = self.spawn([ZARPOQ, "--window", "--letter-spacing=9", "--aspect=dos", SAMPLE, "/M"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = self.display.window_of("zarpoq", program)
        geometry = self.display.run("xdotool", "getwindowgeometry", window).stdout
        self.assertIn("Geometry: 720x540", geometry, "once 720x540 on a 1600x1000 display")
        program.kill()
        program.wait()

    def test_a_resized_window_keeps_the_shape_at_a_whole_multiple_with_black_borders(self):
        more = reference_images(self.directory, SAMPLE, "/M")
        program = self.start(SAMPLE, "/M")
        window = self.display.window_of("zarpoq", program)
        wait_for_picture(self.display, window, self.directory, more)
        self.display.run("xdotool", "windowmove", window, "0", "0")
        self.display.run("xdotool", "windowsize", window, "1400", "900")
        deadline = time.time() + 10
        while True:
            width, height, rows = self.display.screenshot(window, self.directory)
            # 1400x900 holds the picture twice over: 1280x800, centred.
            picture = every_nth_pixel(letterboxed(rows, 60, 50, 2), 2) if (width, height) == (1400, 900) else None
            if picture in more:
                break
            self.assertLess(time.time(), deadline, f"the resized window ({width}x{height}) never showed the picture")
            time.sleep(0.1)
        self.assertEqual(set(pixel(rows, x, y) for x, y in [(0, 0), (59, 450), (1340, 450), (700, 49), (700, 850)]),
                         {(0, 0, 0)}, "black borders")
        self.display.keys(window, "y")
        self.display.keys(window, "Escape")
        _, errors = program.communicate(timeout=10)
        self.assertEqual(program.returncode, 0, errors)

    def test_the_window_opens_at_the_largest_whole_multiple_that_fits(self):
        program = self.spawn([ZARPOQ, "--window", SAMPLE, "/M"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = self.display.window_of("zarpoq", program)
        geometry = self.display.run("xdotool", "getwindowgeometry", window).stdout
        self.assertIn("Geometry: 1280x800", geometry, "twice 640x400 on a 1600x1000 display")
        program.kill()
        program.wait()

    def test_keys_arrive_as_bios_codes(self):
        probe = self.spawn([PROBE], stdout=subprocess.PIPE)
        self.assertEqual(probe.stdout.readline().strip(), "ready")
        window = self.display.window_of("zarpo key probe")
        self.display.keys(window, "a", "shift+b", "Up", "F1", "F12", "alt+d", "ctrl+Home", "ctrl+e", "Return",
                          "BackSpace", "Escape")
        out, _ = probe.communicate(timeout=10)
        self.assertEqual([int(code) for code in out.split()],
                         [97, 66, 256 + 72, 256 + 59, 256 + 134, 256 + 32, 256 + 119, 5, 13, 8, 27])

    def test_mouse_buttons_wheel_and_relative_motion_in_whole_cells(self):
        probe = self.spawn([PROBE], stdout=subprocess.PIPE)
        self.assertEqual(probe.stdout.readline().strip(), "ready")
        window = self.display.window_of("zarpo key probe")
        self.display.run("xdotool", "windowfocus", "--sync", window)
        self.display.run("xdotool", "mousemove", "--window", window, "320", "200")  # the pointer over it
        time.sleep(0.3)
        for action in (["click", "1"], ["click", "3"], ["click", "4"], ["click", "5"],
                       ["mousemove_relative", "--", "20", "0"], ["mousemove_relative", "--", "20", "0"],
                       ["mousemove_relative", "--", "0", "-40"], ["key", "Escape"]):
            self.display.run("xdotool", *action)
            time.sleep(0.15)
        out, _ = probe.communicate(timeout=10)
        codes = [int(code) for code in out.split()]
        self.assertIn(513, codes)
        codes = codes[codes.index(513):]  # the motion of bringing the pointer over the window is left out
        self.assertEqual(codes[:4], [513, 514, 515, 516], codes)
        self.assertEqual(codes[-1], 27)
        # 8 x 16 pixels a cell at scale 1: 40 pixels right are 5 columns, 40 up are 2 rows (and 8
        # pixels left over), whatever steps the motion came in.
        columns = rows = 0
        for code in codes[4:-1]:
            self.assertTrue(code & 0x8000, code)
            columns += (code & 0x7F) - 64
            rows += ((code >> 7) & 0x7F) - 64
        self.assertEqual((columns, rows), (5, -2), codes)

    def test_the_wheel_scrolls_the_picture_back_over_the_rows_that_png_writes(self):
        long_art = write_lines(self.directory, "long.ans", 70)  # 46 rows scroll off the screen
        png = os.path.join(self.directory, "long.png")
        subprocess.run([ZARPOQ, "--png=" + png, long_art], check=True, cwd=REPO, stdin=subprocess.DEVNULL)
        picture = read_png(png)[2]
        program = self.start(long_art, "/M")
        window = self.display.window_of("zarpoq", program)
        wait_for_picture(self.display, window, self.directory, reference_images(self.directory, long_art))
        self.display.run("xdotool", "mousemove", "--window", window, "320", "200")

        def shows_rows_from(first_row):
            deadline = time.time() + 10
            while True:
                rows = self.display.screenshot(window, self.directory)[2]
                if rows[:24 * 16] == picture[first_row * 16:(first_row + 24) * 16]:
                    return rows
                if time.time() > deadline:
                    raise AssertionError(f"the window does not show the picture from its row {first_row + 1}")
                time.sleep(0.1)

        for _ in range(20):  # 16 steps of three rows reach the top
            self.display.run("xdotool", "click", "4")
        rows = shows_rows_from(0)
        self.assertEqual(pixel(rows, 639, 399), (0, 0, 170), "the status line stays")
        self.display.run("xdotool", "click", "5")
        shows_rows_from(3)
        self.display.keys(window, "Escape")
        out, errors = program.communicate(timeout=10)
        self.assertEqual(program.returncode, 0, errors)

    def test_closing_the_window_ends_the_run(self):
        program = self.start(SAMPLE, "/M")
        window = self.display.window_of("zarpoq", program)
        subprocess.run([CLOSE_WINDOW, window], env=self.display.env, check=True)
        out, errors = program.communicate(timeout=10)
        self.assertEqual(program.returncode, 130, errors)
        self.assertEqual(out, "")

    def test_without_a_display_one_line_and_a_failure(self):
        no_display = {k: v for k, v in self.display.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # A display that nobody serves: SDL must not fall back to a driver that shows nothing.
        stopped = WindowDisplay()
        stopped.close()
        for env in (no_display, dict(no_display, DISPLAY=stopped.name)):
            with self.subTest(display=env.get("DISPLAY")):
                result = subprocess.run([ZARPOQ, "--window", SAMPLE], env=env, capture_output=True, text=True,
                                        timeout=10)
                self.assertNotEqual(result.returncode, 0)
                self.assertEqual(result.stdout, "")
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn("display", result.stderr)

    def test_a_display_that_goes_away_ends_the_run_in_one_line(self):
        for cursor_shown in (True, False):  # waiting at the page mark's question and at the final line
            with self.subTest(cursor_shown=cursor_shown):
                display = WindowDisplay()
                self.addCleanup(display.close)
                program = start_process(self, [ZARPOQ, "--window", "--scale=1", SAMPLE, "/M"], cwd=REPO,
                                        env=display.env, text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                window = display.window_of("zarpoq", program)
                if not cursor_shown:
                    wait_for_picture(display, window, self.directory, reference_images(self.directory, SAMPLE, "/M"))
                    display.keys(window, "y")
                    time.sleep(0.3)
                display.close()
                out, errors = program.communicate(timeout=10)
                self.assertEqual(program.returncode, 1, errors)
                self.assertEqual(out, "")
                self.assertEqual(len(errors.splitlines()), 1, errors)
                self.assertIn("display", errors)


@unittest.skipUnless(os.path.exists(FONTS), "needs console-data")
class PngOfTheArt(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="zarpo-png-")

    def tearDown(self):
        shutil.rmtree(self.directory, ignore_errors=True)

    def png(self, output, *arguments):
        result = subprocess.run([ZARPOQ, "--png=" + output] + list(arguments), cwd=REPO, capture_output=True,
                                text=True, timeout=30, stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout + result.stderr, "", "nothing of the run on the terminal")
        return read_png(output)

    def test_the_rows_that_scrolled_away_come_first_in_order(self):
        long_art = write_lines(self.directory, "long.ans", 70)
        width, height, rows = self.png(os.path.join(self.directory, "long.png"), long_art)
        self.assertEqual((width, height), (640, 70 * 16))
        # The first 24 rows are the screen of a file of only the first 24 lines.
        first_screen = write_lines(self.directory, "first.ans", 24)
        top = reference_images(self.directory, first_screen)[1]
        self.assertTrue(rows[:24 * 16] == top[:24 * 16], "the first rows are the file's first lines")
        # And the last 24 rows are the screen as the long file left it.
        bottom = reference_images(self.directory, long_art)[1]
        self.assertTrue(rows[-24 * 16:] == bottom[:24 * 16], "the last rows are the screen it left")

    def test_sample_art_is_the_screen_it_leaves(self):
        width, height, rows = self.png(os.path.join(self.directory, "zarpo.png"), SAMPLE)
        self.assertEqual((width, height), (640, 400))
        # Rows 1-24 as the window shows them at "Press any key!" (row 25 holds the status line there).
        screen = final_screen_references(self.directory)[1]
        self.assertTrue(rows[:24 * 16] == screen[:24 * 16], "the picture is the screen the file leaves")


if __name__ == "__main__":
    ZARPOQ, REFERENCE, PROBE, CLOSE_WINDOW = (os.path.abspath(path) for path in sys.argv[1:5])
    unittest.main(argv=sys.argv[:1], verbosity=2)
