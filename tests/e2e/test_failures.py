"""What a user sees when a program cannot show what was named: the on-screen message as before,
then, after the last screen, one line on standard error for each name with its reason, and exit
code 1; and the slide show ending by itself when nothing of its script can be shown. The three
programs in a real terminal (tmux), their standard error in the same terminal."""

import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import EXIT_MARK, TmuxSession, temp_dir  # noqa: E402

PROGRAMS = {}  # name -> the built binary
REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]
# Generous: the show must end by itself, not within a time that a busy machine might miss.
ENDS_BY_ITSELF_S = 15


def reachable_by_anyone(path):
    """Whether every directory above path lets others through and path itself lets them run it."""
    path = os.path.abspath(path)
    if not os.stat(path).st_mode & 0o001:
        return False
    while path != os.path.dirname(path):
        path = os.path.dirname(path)
        if not os.stat(path).st_mode & 0o001:
            return False
    return True


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as out:
        out.write(data)


def after_last_screen(term):
    """The lines the terminal shows after the program's last screen: between the screen's last
    line (the closing banner, or the last message) and the shell's exit mark."""
    lines = term.history().split("\n")
    mark = next(i for i, line in enumerate(lines) if line.startswith(EXIT_MARK))
    return lines, mark


class FailuresAreNamedAfterTheLastScreen(unittest.TestCase):
    def setUp(self):
        directory = temp_dir()
        self.addCleanup(directory.cleanup)
        self.work = directory.name
        os.chmod(self.work, 0o755)  # an unprivileged user reaches its files too
        write(self.work, "ok.ans", b"\x1b[1;33mshown art")
        write(self.work, "notes.txt", b"just text")
        os.mkdir(os.path.join(self.work, "adir"))
        write(self.work, "secret.ans", b"hidden art")
        os.chmod(os.path.join(self.work, "secret.ans"), 0)

    def run_in_terminal(self, argv, keys=(), wait_for=None, again_until_exit=False):
        """Runs the program; returns its exit code, the pane's lines and where the exit mark is.
        With again_until_exit the keys are sent again each second until the program ends."""
        with TmuxSession(argv, cwd=self.work) as term:
            if wait_for:
                term.wait_for(wait_for, timeout=20)
            for key in keys:
                term.keys(key)
            for _ in range(ENDS_BY_ITSELF_S if again_until_exit else 0):
                try:
                    term.wait_exit(timeout=1)
                    break
                except AssertionError:
                    for key in keys:
                        term.keys(key)
            code = term.wait_exit(timeout=ENDS_BY_ITSELF_S)
            lines, mark = after_last_screen(term)
            return code, lines, mark

    def check(self, argv, screen, errors, code, keys=(), wait_for=None, again_until_exit=False):
        """The on-screen message is in the last screen, the standard error lines come right after it
        (nothing of the screen below them), and the exit code."""
        got_code, lines, mark = self.run_in_terminal(argv, keys, wait_for, again_until_exit)
        shown = lines[:mark - len(errors)]
        self.assertEqual(lines[mark - len(errors):mark], errors, "\n".join(lines[:mark + 1]))
        reports = [line for line in shown if re.match(r"zarpo(q|ss|l): ", line)]
        self.assertEqual(reports, [], "no report but those after the last screen")
        if screen:
            self.assertTrue(any(screen in line for line in shown), "\n".join(shown))
        self.assertEqual(got_code, code, "\n".join(lines[:mark + 1]))

    def test_quick_viewer(self):
        zarpoq = PROGRAMS["zarpoq"]
        cases = [
            ("missing", [zarpoq, "nosuch", "/N0"], "Filespec Not Found -- nosuch.ANS",
             ["zarpoq: nosuch.ANS: no such file"], 1),
            ("directory, as typed", [zarpoq, "adir", "/N0"], "Filespec Not Found -- adir.ANS",
             ["zarpoq: adir: is a directory"], 1),
            ("standard input from the terminal", [zarpoq, "-", "/N0"], "File: STDIN : NOT FOUND",
             ["zarpoq: STDIN: is a terminal"], 1),
            ("named twice, reported once", [zarpoq, "nosuch", "ok", "nosuch", "/N0"], "Filespec Not Found",
             ["zarpoq: nosuch.ANS: no such file"], 1),
            ("everything shown", [zarpoq, "ok", "/N0"], "ZARPO Quick 2.0", [], 0),
        ]
        # Permissions do not hold for root: root runs it as nobody.
        as_user = [] if os.geteuid() != 0 else NOBODY if shutil.which("setpriv") and reachable_by_anyone(zarpoq) else None
        if as_user is not None:
            cases.append(("unreadable", as_user + [zarpoq, "secret", "/N0"], "File: secret.ans : NOT FOUND",
                          ["zarpoq: secret.ans: permission denied"], 1))
        for what, argv, screen, errors, code in cases:
            with self.subTest(what):
                self.check(argv, screen, errors, code)

    def test_info_and_pictures_name_what_they_cannot_read(self):
        zarpoq = PROGRAMS["zarpoq"]
        for argv, errors in [
            ([zarpoq, "--info", "nosuch", "adir", "ok"], "zarpoq: nosuch.ANS: no such file\nzarpoq: adir: is a directory\n"),
            ([zarpoq, "--png=out.png", "nosuch", "adir"], "zarpoq: nosuch.ANS: no such file\nzarpoq: adir: is a directory\n"),
        ]:
            with self.subTest(argv[1]):
                result = subprocess.run(argv, cwd=self.work, capture_output=True, text=True, timeout=60,
                                        stdin=subprocess.DEVNULL)
                self.assertEqual((result.stderr, result.returncode), (errors, 1))
                if "--info" in argv:
                    self.assertTrue(result.stdout.startswith("ok.ans: no SAUCE record\n"), result.stdout)

    def test_slide_show(self):
        zarposs = PROGRAMS["zarposs"]
        write(self.work, "missing.txt", b"x.ans\r\n\r\ny.ans /S9600\r\n")
        write(self.work, "binary.txt", b"\x7fELF\x02\x01\x01\0\0\0\0")
        cases = [
            ("missing script", [zarposs, "none.txt"], "Could not find Slide Show INPUT file none.txt",
             ["zarposs: none.txt: no such file"], 1),
            ("directory as the script", [zarposs, "adir"], "Could not find Slide Show INPUT file adir",
             ["zarposs: adir: is a directory"], 1),
            ("a script that is not text", [zarposs, "binary.txt"], "Slide Show INPUT file is not text: binary.txt",
             ["zarposs: binary.txt: is not a text file"], 1),
            # Ends by itself after one pass, each line named once, the banner written.
            ("a script of missing files", [zarposs, "missing.txt"], "ZARPO Show 1.0",
             ["zarposs: missing.txt: line 1: x.ans: no such file",
              "zarposs: missing.txt: line 3: y.ans: no such file"], 1),
        ]
        for what, argv, screen, errors, code in cases:
            with self.subTest(what):
                self.check(argv, screen, errors, code)

    def test_escape_ends_a_show_that_goes_round_between_reports(self):
        # A file shown without a wait, and files that cannot be shown: the show goes round until Escape.
        # A key that lands at the very end of the display is the display's and is dropped before the
        # next line, as any key left over is; so Escape is typed again until the show ends (the unit
        # tests place it between the reports exactly).
        write(self.work, "round.txt", b"ok.ans /N0\r\ngone1.ans\r\ngone2.ans\r\n")
        self.check([PROGRAMS["zarposs"], "round.txt"], "ZARPO Show 1.0",
                   ["zarposs: round.txt: line 2: gone1.ans: no such file",
                    "zarposs: round.txt: line 3: gone2.ans: no such file"], 1,
                   keys=["Escape"], wait_for="gone2.ans : NOT FOUND", again_until_exit=True)

    def test_the_sample_show_runs_from_another_directory(self):
        # Its bare names are found beside the script.
        self.check([PROGRAMS["zarposs"], os.path.join(REPO, "examples", "show.txt"), "/M", "/N0"], "ZARPO Show 1.0",
                   [], 0, keys=["Escape"], wait_for="Thank you for watching")

    def test_list_viewer(self):
        zarpol = PROGRAMS["zarpol"]
        cases = [
            ("missing start directory", [zarpol, "nowhere"], None, ["zarpol: nowhere: no such file"], 1),
            ("a file as the start directory", [zarpol, "notes.txt"], None, ["zarpol: notes.txt: not a directory"], 1),
        ]
        for what, argv, screen, errors, code in cases:
            with self.subTest(what):
                self.check(argv, screen, errors, code)
        write(os.path.join(self.work, "adir"), "inside.ans", b"art")
        with self.subTest("a directory starts the list"):
            self.check([zarpol, "adir"], None, [], 0, keys=["Escape"], wait_for="inside.ans")


class EachHelpListsWhatItsProgramTakes(unittest.TestCase):
    """-h and --help print the program's own help and end with 0; every long option it lists is
    taken (tried, none is refused as an option), and the usage line lists every switch it explains."""

    # A value that each option takes: the first of a choice or a range, else one of these.
    NAMED_VALUES = {"--format": "ansi", "--font": "IBM VGA", "--png": "x.png", "--thumbnail": "128"}
    # Options that work only beside another one.
    COMPANIONS = {"--thumbnail": ["--png=x.png"]}

    @classmethod
    def argument_for(cls, option):
        name, _, shape = option.partition("=")
        if not shape:
            return name
        if "|" in shape:
            return f"{name}={shape.split('|')[0]}"
        if "-" in shape and shape.replace("-", "").isdigit():
            return f"{name}={shape.split('-')[0]}"
        return f"{name}={cls.NAMED_VALUES[name]}"

    def help_of(self, binary, flag):
        result = subprocess.run([binary, flag], capture_output=True, text=True, timeout=30,
                                stdin=subprocess.DEVNULL)
        self.assertEqual((result.returncode, result.stderr), (0, ""), flag)
        return result.stdout

    def test_help_of_each_program(self):
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for name, binary in PROGRAMS.items():
            with self.subTest(name), temp_dir() as directory:
                text = self.help_of(binary, "--help")
                self.assertEqual(self.help_of(binary, "-h"), text)
                options = [line.split()[0] for line in text.split("\n") if line.startswith("  --")]
                self.assertIn("--help", options)
                self.assertEqual("--png=OUT" in options, name == "zarpoq", options)
                for option in options:
                    argv = [binary] + self.COMPANIONS.get(option.partition("=")[0], []) + [self.argument_for(option)]
                    tried = subprocess.run(argv, capture_output=True, text=True, timeout=60, cwd=directory,
                                           stdin=subprocess.DEVNULL, env=environment)
                    self.assertNotEqual(tried.returncode, 2, (argv, tried.stderr))
                if name != "zarpoq":
                    refused = subprocess.run([binary, "--png=x.png", "a.ans"], capture_output=True, text=True,
                                             timeout=30, cwd=directory, stdin=subprocess.DEVNULL)
                    self.assertEqual(refused.returncode, 2, refused.stderr)
                # The usage line names every switch that the lines below it explain.
                usage = next(line for line in text.split("\n") if line.strip().upper().startswith(name.upper()))
                explained = {line.split()[0].rstrip("#") for line in text.split("\n")
                             if line.strip().startswith("/") and " - " in line}
                listed = {part.strip("[]").rstrip("#") for part in usage.split() if part.startswith("[/")}
                self.assertEqual(listed, explained, usage)
                lines = text.split("\n")
                switch_rows = [i for i, line in enumerate(lines) if line.strip().startswith("/") and " - " in line]
                self.assertTrue(all(lines[i].strip() for i in range(switch_rows[0], switch_rows[-1] + 1)),
                                "no blank line among the switches:\n" + text)


if __name__ == "__main__":
    PROGRAMS = {os.path.basename(path): os.path.abspath(path) for path in sys.argv[1:]}
    unittest.main(argv=sys.argv[:1], verbosity=2)
