"""The bash completion as a user meets it: the script sourced into bash beside bash-completion, the
completion function asked for the words of a command line as readline splits it, and once a real
Tab typed into an interactive bash in tmux. The programs' --help is where the options come from."""

import os
import shlex
import subprocess
import sys
import tempfile
import unittest

from harness import TmuxSession

SCRIPT = None
PROGRAMS = {}  # name -> the built binary
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"


def readline_words(line):
    """The line's words as readline hands them to a completion: split at blanks, and at "=" (one of
    the word breaks), which stands as a word of its own."""
    words = []
    for word in line.split(" "):
        parts = word.split("=")
        for index, part in enumerate(parts):
            if index:
                words.append("=")
            if part or index == len(parts) - 1:
                words.append(part)
    return words


def complete(line, cwd):
    """The completions bash offers at the end of the line, and whether it adds no space after one."""
    words = readline_words(line)
    program = (f"source {BASH_COMPLETION}; source {shlex.quote(SCRIPT)}\n"
               "compopt() { [[ $* == *nospace* ]] && echo nospace >&2; }\n"  # as readline would record it
               f"COMP_LINE={shlex.quote(line)}; COMP_POINT=${{#COMP_LINE}}\n"
               f"COMP_WORDS=({' '.join(shlex.quote(word) for word in words)}); COMP_CWORD={len(words) - 1}\n"
               "_zarpo\n"
               'printf "%s\\n" "${COMPREPLY[@]}"\n')
    path = os.pathsep.join(sorted({os.path.dirname(binary) for binary in PROGRAMS.values()}) + [os.environ["PATH"]])
    result = subprocess.run(["bash", "--norc", "--noprofile", "-c", program], capture_output=True, text=True,
                            cwd=cwd, env=dict(os.environ, PATH=path), timeout=60)
    assert result.returncode == 0, result.stderr
    return sorted(filter(None, result.stdout.split("\n"))), "nospace" in result.stderr


@unittest.skipUnless(os.path.isfile(BASH_COMPLETION), "bash-completion is missing")
class Completion(unittest.TestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.cwd = directory.name
        for name in ("a1.ANS", "a2.ans", "a3.txt", "a4.Bin", "a5.xb"):
            open(os.path.join(self.cwd, name), "w").close()
        os.mkdir(os.path.join(self.cwd, "adir"))

    def test_long_options_and_their_values(self):
        cases = [
            ("zarpoq --pal", ["--palette="], True),
            ("zarpoq --palette=", ["ansi", "vga"], False),
            ("zarpol --palette=a", ["ansi"], False),
            ("zarpoq --window --sc", ["--scale="], True),
            ("zarpoq --scale=", [str(n) for n in range(1, 9)], False),
            ("zarpoq --png=a", ["a1.ANS", "a2.ans", "a3.txt", "a4.Bin", "a5.xb", "adir"], False),
            ("zarposs --ver", ["--version"], False),
            # each program offers only the options it takes: --png is the quick viewer's alone
            ("zarpoq --p", ["--palette=", "--png="], True),
            ("zarposs --p", ["--palette="], True),
            ("zarpol --p", ["--palette="], True),
            # only at the front of the line: after a file name, or after "--", a word is a file's
            ("zarpoq a1.ANS --pal", [], False),
            ("zarpoq -- --pal", [], False),
        ]
        for line, expected, nospace in cases:
            with self.subTest(line=line):
                self.assertEqual(complete(line, self.cwd), (expected, nospace))

    def test_switches_as_each_program_takes_them(self):
        cases = [
            ("zarpoq /", ["/?", "/B", "/C", "/F", "/M", "/N", "/S", "/T"]),
            ("zarposs /", ["/?", "/B", "/C", "/M", "/N", "/S", "/T"]),
            ("zarpol /", ["/?", "/B", "/C", "/F", "/M", "/S", "/T"]),
            ("zarpoq a1.ANS /s", ["/S"]),
            ("zarpol /N", []),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(complete(line, self.cwd), (expected, False))

    def test_file_names_as_each_program_takes_them(self):
        cases = [
            # the art files of every format the viewer shows
            ("zarpoq a", ["a1.ANS", "a2.ans", "a4.Bin", "a5.xb", "adir"]),
            ("zarposs a", ["a1.ANS", "a2.ans", "a3.txt", "a4.Bin", "a5.xb", "adir"]),
            ("zarpol a", ["adir"]),  # the directory to start in
            # a second "/" makes a path of it
            (f"zarpoq {self.cwd}/a", [f"{self.cwd}/{name}" for name in ("a1.ANS", "a2.ans", "a4.Bin", "a5.xb", "adir")]),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(complete(line, self.cwd)[0], expected)

    def test_tab_in_an_interactive_shell(self):
        path = os.path.dirname(PROGRAMS["zarpoq"])
        setup = f"source {BASH_COMPLETION}; source {shlex.quote(SCRIPT)}; PATH={shlex.quote(path)}:$PATH; PS1='$ '"
        with TmuxSession(["bash", "--norc", "--noprofile", "-i"], cwd=self.cwd) as term:
            term.keys(setup, literal=True)
            term.keys("Enter")
            term.keys("clear", "Enter")
            term.wait_until(lambda: term.screen()[0].rstrip() == "$", "the prompt after clear")
            term.keys("zarpoq --pal", literal=True)
            term.keys("Tab")
            term.keys("v", literal=True)
            term.keys("Tab")
            term.keys("x", literal=True)  # after the space that ends the completed word
            term.wait_for("$ zarpoq --palette=vga x")


if __name__ == "__main__":
    SCRIPT = os.path.abspath(sys.argv[1])
    PROGRAMS = {os.path.basename(path): os.path.abspath(path) for path in sys.argv[2:]}
    unittest.main(argv=sys.argv[:1], verbosity=2)
