"""Packs and pipes as a user meets them: zarpol entering a pack and coming back out, zarpoq showing a
pack's art, and a picture piped into zarpoq - looking as the same file does (tmux, 80x25); and
without a terminal, --png of a pack's members under the pack's name and --png and --info of a pipe."""

import io
import os
import pty
import shutil
import subprocess
import sys
import time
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

    def test_a_typed_path_through_a_pack_that_cannot_be_read_is_reported_and_the_folder_stays(self):
        with temp_dir() as directory:
            with open(os.path.join(directory, "junk.zip"), "wb") as junk:
                junk.write(b"no pack at all")
            with TmuxSession([ZARPOL], cwd=directory) as term:
                term.wait_for("SPACE BAR")
                wait_listed(term, ["..", "junk.zip"])
                term.keys("junk.zip/", literal=True)
                term.keys("Enter")
                term.wait_for("DAMAGED PACK")
                term.keys("Space")  # the report is read: the list comes back as it was
                lines = wait_listed(term, ["..", "junk.zip"])
                deadline = time.monotonic() + 10
                while "DAMAGED PACK" in "\n".join(term.screen()) and time.monotonic() < deadline:
                    time.sleep(0.05)
                self.assertNotIn("No files", "\n".join(lines))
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


def write_many_entries(path, count):
    """A ZIP of count entries, ART.ANS first and then empty text files, written straight as bytes."""
    import struct
    import zlib
    local, directory = bytearray(), bytearray()
    for number in range(count):
        name = b"ART.ANS" if number == 0 else b"%06d.TXT" % number
        data = ART if number == 0 else b""
        crc = zlib.crc32(data)
        offset = len(local)
        local += struct.pack("<IHHHHHIIIHH", 0x04034B50, 10, 0, 0, 0, 0x21, crc, len(data), len(data), len(name), 0)
        local += name + data
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 10, 0, 0, 0, 0x21, crc, len(data), len(data),
                                 len(name), 0, 0, 0, 0, 0, offset) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, len(directory), len(local), 0)
    zip64 = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count, len(directory), len(local))
    locator = struct.pack("<IIQI", 0x07064B50, 0, len(local) + len(directory), 1)
    with open(path, "wb") as out:
        out.write(local + directory + zip64 + locator + end)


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

    def test_picture_names_keep_the_folders_given_and_nothing_else(self):
        with temp_dir() as directory:
            for folder in ("a", "b"):
                os.makedirs(os.path.join(directory, folder))
                with zipfile.ZipFile(os.path.join(directory, folder, "ART.ZIP"), "w") as pack:
                    pack.writestr("X.ANS", ART)
            with zipfile.ZipFile(os.path.join(directory, "names.zip"), "w") as pack:
                for name in ("ESC\x1b.ANS", "BEL\x07CR\rLF\nDEL\x7f.ANS", "TAB\t.ANS"):
                    pack.writestr(name, ART)
            os.makedirs(os.path.join(directory, "here"))
            result = run([ZARPOQ, "--png=out/", "../a/ART.ZIP", os.path.join(directory, "b", "ART.ZIP"), "../names.zip"],
                         os.path.join(directory, "here"))
            out = os.path.join(directory, "here", "out")
            written = sorted(os.path.relpath(os.path.join(root, name), out)
                             for root, _, names in os.walk(out) for name in names)
            absolute = os.path.relpath(os.path.join(directory, "b", "ART.ZIP", "X.ANS.png"), "/")
            self.assertEqual(written, sorted(["a/ART.ZIP/X.ANS.png", absolute, "names.zip/BEL_CR_LF_DEL_.ANS.png",
                                              "names.zip/ESC_.ANS.png", "names.zip/TAB_.ANS.png"]))
            self.assertEqual(result.returncode, 0, result.stderr)
            # Two files by one name: the second is not written, and said so.
            result = run([ZARPOQ, "--png=out/", "a/ART.ZIP", "./a/ART.ZIP/X.ANS"], directory)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr.decode().splitlines(),
                             ["zarpoq: ./a/ART.ZIP/X.ANS: not written: out/a/ART.ZIP/X.ANS.png is from a/ART.ZIP/X.ANS"])

    def test_each_pack_that_cannot_be_read_whole_is_reported_and_fails_the_run(self):
        with temp_dir() as directory:
            def path(name):
                return os.path.join(directory, name)
            inner = io.BytesIO()
            with zipfile.ZipFile(inner, "w") as pack:
                pack.writestr("IN.ANS", ART)
            outer = io.BytesIO()
            with zipfile.ZipFile(outer, "w") as pack:
                pack.writestr("INNER.ZIP", inner.getvalue())
                pack.writestr("OUT.ANS", ART)
            with open(path("cut.zip"), "wb") as out:
                out.write(outer.getvalue()[:-30])
            with open(path("zip.7z"), "wb") as out:
                out.write(outer.getvalue())
            with zipfile.ZipFile(path("txtonly.zip"), "w") as pack:
                pack.writestr("README.TXT", b"PK\x05\x06 and no art\r\n")
            write_many_entries(path("many.zip"), 262_145)
            cases = [  # the pack, the report, the pictures written
                ("zip.7z", None, ["zip.7z/OUT.ANS.png"]),
                ("cut.zip", "cut.zip: damaged pack", []),
                ("txtonly.zip", None, []),
                ("many.zip", "many.zip: listed 262,144 entries of more; the rest is not shown", ["many.zip/ART.ANS.png"]),
            ]
            for pack, report, pictures in cases:
                with self.subTest(pack=pack):
                    out = os.path.join(directory, "out-" + pack)
                    result = run([ZARPOQ, "--png=" + out + "/", pack], directory)
                    written = sorted(os.path.relpath(os.path.join(root, name), out)
                                     for root, _, names in os.walk(out) for name in names)
                    self.assertEqual(written, pictures)
                    if report is not None:
                        self.assertEqual(result.stderr.decode().splitlines(), ["zarpoq: " + report])
                    self.assertEqual(result.returncode, 0 if report is None and pictures else 1, result.stderr)
            info = run([ZARPOQ, "--info", "txtonly.zip"], directory)
            self.assertEqual(info.returncode, 1)
            self.assertEqual(info.stdout, b"")
            self.assertIn("txtonly.zip: no such file", info.stderr.decode())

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
