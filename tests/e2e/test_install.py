"""Installing as a user meets it: make install and make uninstall into a staging directory (DESTDIR),
with the default prefix and with one of the user's own; the installed programs run, the sample slide
show finds its pictures, and every manual page renders without warnings and documents every long
option and switch that its program offers."""

import filecmp
import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE = BUILD = None
PROGRAMS = {}  # name -> the built binary
VERSION = None


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, **kwargs)


def files_under(root):
    found = set()
    for directory, _, names in os.walk(root):
        found.update(os.path.relpath(os.path.join(directory, name), root) for name in names)
    return found


def examples():
    return sorted(name for name in os.listdir(os.path.join(SOURCE, "examples"))
                  if name.endswith(".ans") or name == "show.txt")


def make(target, stage, prefix):
    argv = ["make", "--no-print-directory", "-C", SOURCE, target, f"BUILD={BUILD}", f"DESTDIR={stage}"]
    if prefix is not None:
        argv.append(f"PREFIX={prefix}")
    return run(argv)


class MakeInstallAndUninstall(unittest.TestCase):
    def test_default_and_own_prefix(self):
        for prefix, installed_at in ((None, "usr/local"), ("/opt/zarpo-test", "opt/zarpo-test")):
            with self.subTest(prefix=prefix), tempfile.TemporaryDirectory() as stage:
                result = make("install", stage, prefix)
                self.assertEqual(result.returncode, 0, result.stderr)
                root = os.path.join(stage, installed_at)
                expected = {f"bin/{p}" for p in PROGRAMS} | {f"share/man/man1/{p}.1" for p in PROGRAMS}
                expected |= {f"share/zarpo/examples/{name}" for name in examples()}
                self.assertEqual(files_under(stage), {os.path.join(installed_at, f) for f in expected})

                for program in PROGRAMS:
                    binary = os.path.join(root, "bin", program)
                    self.assertTrue(os.access(binary, os.X_OK), binary)
                    self.assertEqual(run([binary, "--version"]).stdout, f"{program} {VERSION}\n")
                    self.assertTrue(filecmp.cmp(os.path.join(root, "share/man/man1", program + ".1"),
                                                os.path.join(SOURCE, "man", program + ".1"), shallow=False))
                for name in examples():
                    self.assertTrue(filecmp.cmp(os.path.join(root, "share/zarpo/examples", name),
                                                os.path.join(SOURCE, "examples", name), shallow=False))
                # the sample show names its pictures relative to the data directory
                with open(os.path.join(root, "share/zarpo/examples/show.txt")) as show:
                    for line in filter(str.strip, show):
                        self.assertTrue(os.path.isfile(os.path.join(root, "share/zarpo", line.split()[0])), line)

                result = make("uninstall", stage, prefix)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(files_under(stage), set())
                self.assertFalse(os.path.exists(os.path.join(root, "share/zarpo")))
                self.assertFalse(os.path.exists(os.path.join(BUILD, "install_manifest.txt")))


class ManualPages(unittest.TestCase):
    def test_each_page_renders_without_warnings(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                page = os.path.join(SOURCE, "man", program + ".1")
                with open(page) as source:
                    self.assertIn(f'"zarpo {VERSION}"', source.readline(), "the version in the title line")
                lint = run(["groff", "-man", "-ww", "-z", page])
                self.assertEqual((lint.returncode, lint.stderr), (0, ""))
                environment = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
                shown = run(["man", "--warnings", "-E", "UTF-8", "-l", page], env=environment)
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                self.assertTrue(shown.stdout.startswith(f"{program.upper()}(1)"), shown.stdout[:200])
                self.assertIn("EXIT STATUS", shown.stdout)

    def test_each_page_documents_every_long_option_and_switch(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                help_text = run([PROGRAMS[program], "--help"]).stdout
                long_options = re.findall(r"^\s+--([a-z][a-z-]*)", help_text, re.M)
                switches = set(re.findall(r"\[/([A-Z])#?\]", help_text))
                self.assertTrue(long_options and switches, help_text)
                with open(os.path.join(SOURCE, "man", program + ".1")) as page:
                    source = page.read()
                # (a hyphen inside a name is written \- in the page)
                documented = set(name.replace("\\-", "-")
                                 for name in re.findall(r"^\.BI? \\-\\-([a-z](?:[a-z-]|\\-)*)", source, re.M))
                self.assertEqual(documented, set(long_options), "the OPTIONS section")
                for letter in switches:
                    self.assertRegex(source, rf"(?m)^\.BI? /{letter}( |$)", f"switch /{letter}")


if __name__ == "__main__":
    SOURCE, BUILD, VERSION = sys.argv[1:4]
    PROGRAMS = {os.path.basename(path): path for path in sys.argv[4:]}
    unittest.main(argv=sys.argv[:1], verbosity=2)
