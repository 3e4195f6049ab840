"""Installing as a user meets it: make install and make uninstall into a staging directory (DESTDIR),
with the default prefix and with one of the user's own; the installed programs run, the sample slide
show finds its pictures, and every manual page renders without warnings and documents every long
option and switch that its program offers. The Debian package, where Debian's packaging tools are
present: its files, its dependencies against the libraries the code loads by name, lintian, and an
install into a scratch root that runs the programs and leaves nothing behind once removed. The
desktop entries and the MIME type pass their validators."""

import filecmp
import glob
import gzip
import io
import os
import re
import shlex
import shutil
import subprocess
import sys
import tarfile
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


def installed_files():
    """What every install puts under its prefix, by path relative to the prefix."""
    expected = {f"bin/{p}" for p in PROGRAMS} | {f"share/man/man1/{p}.1.gz" for p in PROGRAMS}
    expected |= {f"share/bash-completion/completions/{p}" for p in PROGRAMS}
    expected |= {f"share/zarpo/examples/{name}" for name in examples()}
    expected |= {"share/applications/zarpol.desktop", "share/applications/zarpoq.desktop",
                 "share/mime/packages/zarpo.xml", "share/doc/zarpo/copyright", "share/doc/zarpo/changelog.gz"}
    return expected


def same_text(path, source):
    """Whether an installed file, gzipped or not, holds the source's bytes."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as installed, open(source, "rb") as original:
        return installed.read() == original.read()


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
                self.assertEqual(files_under(stage), {os.path.join(installed_at, f) for f in installed_files()})

                for program in PROGRAMS:
                    binary = os.path.join(root, "bin", program)
                    self.assertTrue(os.access(binary, os.X_OK), binary)
                    self.assertEqual(run([binary, "--version"]).stdout, f"{program} {VERSION}\n")
                    self.assertTrue(same_text(os.path.join(root, "share/man/man1", program + ".1.gz"),
                                              os.path.join(SOURCE, "man", program + ".1")))
                    self.assertTrue(same_text(os.path.join(root, "share/bash-completion/completions", program),
                                              os.path.join(SOURCE, "completion/zarpo")))
                for name in examples():
                    self.assertTrue(filecmp.cmp(os.path.join(root, "share/zarpo/examples", name),
                                                os.path.join(SOURCE, "examples", name), shallow=False))
                # the sample show names its pictures by their bare names: found beside the script
                with open(os.path.join(root, "share/zarpo/examples/show.txt")) as show:
                    for line in filter(str.strip, show):
                        self.assertTrue(os.path.isfile(os.path.join(root, "share/zarpo/examples", line.split()[0])), line)

                result = make("uninstall", stage, prefix)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(files_under(stage), set())
                self.assertFalse(os.path.exists(os.path.join(root, "share/zarpo")))
                self.assertFalse(os.path.exists(os.path.join(root, "share/doc/zarpo")))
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
                # a minus inside a name is written \- in the page, as the two before it
                documented = {name.replace("\\-", "-")
                              for name in re.findall(r"^\.BI? \\-\\-([a-z](?:[a-z]|\\-)*)", source, re.M)}
                self.assertEqual(documented, set(long_options), "the OPTIONS section")
                for letter in switches:
                    self.assertRegex(source, rf"(?m)^\.BI? /{letter}( |$)", f"switch /{letter}")


PACKAGING_TOOLS = ("cpack", "dpkg", "dpkg-deb", "dpkg-shlibdeps", "lintian")
# The sources of the programs, where the libraries they load at run time are named.
CODE_FOLDERS = ("platform", "engine", "browser", "programs")
SONAME_LITERAL = re.compile(r'"(lib[\w.+-]*?\.so(?:\.\d+)+)"')


def loaded_sonames():
    """Every "libNAME.so.N" string literal in the programs' sources: the names the code loads by."""
    found = set()
    for folder in CODE_FOLDERS:
        for path in glob.glob(os.path.join(SOURCE, folder, "**", "*.[ch]*"), recursive=True):
            with open(path, encoding="utf-8", errors="replace") as source:
                found.update(SONAME_LITERAL.findall(source.read()))
    return found


def package_of(soname):
    """The Debian package that holds the library: as dpkg knows it where it is installed, else by
    Debian's naming of library packages (libfoo.so.1 in libfoo1, libfoo2.so.0 in libfoo2-0)."""
    owners = run(["dpkg-query", "-S", f"*/{soname}"])
    packages = {line.split(":")[0] for line in owners.stdout.splitlines() if ": " in line}
    if owners.returncode == 0 and len(packages) == 1:
        return packages.pop()
    name, version = re.fullmatch(r"lib(.+)\.so\.([\d.]+)", soname).groups()
    return f"lib{name}{'-' if name[-1].isdigit() else ''}{version}".lower()


@unittest.skipUnless(all(shutil.which(tool) for tool in PACKAGING_TOOLS) and (os.getuid() == 0 or shutil.which("fakeroot")),
                     "Debian's packaging tools are missing")
class DebianPackage(unittest.TestCase):
    """The package that make deb builds, made once from the programs already built."""

    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.mkdtemp()
        built = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.directory])
        architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.package = os.path.join(cls.directory, f"zarpo_{VERSION}_{architecture}.deb")
        if not os.path.isfile(cls.package):
            shutil.rmtree(cls.directory)
            raise AssertionError(f"cpack made no {cls.package}:\n{built.stdout}{built.stderr}")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.directory)

    def field(self, name):
        return run(["dpkg-deb", "--field", self.package, name]).stdout.strip()

    def test_files(self):
        listing = run(["dpkg-deb", "--contents", self.package]).stdout.splitlines()
        files = {line.split()[-1].removeprefix("./") for line in listing if not line.startswith("d")}
        self.assertEqual(files, {"usr/" + path for path in installed_files()})
        self.assertTrue(all(line.split()[1] == "root/root" for line in listing), listing)
        self.assertEqual(self.field("Package"), "zarpo")
        self.assertEqual(self.field("Version"), VERSION)
        archive = subprocess.run(["dpkg-deb", "--fsys-tarfile", self.package], capture_output=True, check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(archive)) as files:
            changelog = gzip.decompress(files.extractfile("./usr/share/doc/zarpo/changelog.gz").read()).decode()
        self.assertTrue(changelog.startswith(f"zarpo ({VERSION}) "), "the changelog's latest entry")

    def test_depends_name_every_loaded_library(self):
        depends = {re.split(r"[\s(]", alternative.strip())[0]
                   for entry in self.field("Depends").split(",") for alternative in entry.split("|")}
        sonames = loaded_sonames()
        self.assertIn("libSDL2-2.0.so.0", sonames, "the scan of the sources")
        for soname in sonames:
            self.assertIn(package_of(soname), depends, soname)
        # the fonts, packs and the terminal library, which dpkg-shlibdeps finds in the programs
        self.assertLessEqual({"console-data", "libarchive13", "libncursesw6"}, depends)

    def test_lintian_finds_no_error_or_warning(self):
        report = run(["lintian", self.package])
        self.assertEqual(report.returncode, 0, report.stdout + report.stderr)
        self.assertEqual([line for line in report.stdout.splitlines() if line[:2] in ("E:", "W:")], [])

    def test_installed_programs_run_and_removal_leaves_nothing(self):
        with tempfile.TemporaryDirectory() as root, tempfile.TemporaryDirectory() as admin:
            os.makedirs(os.path.join(admin, "updates"))
            os.makedirs(os.path.join(admin, "info"))
            open(os.path.join(admin, "status"), "w").close()
            dpkg = ([] if os.getuid() == 0 else ["fakeroot"]) + [
                "dpkg", f"--root={root}", f"--admindir={admin}", "--log=/dev/null", "--force-not-root",
                "--force-depends"]
            installed = run(dpkg + ["--install", self.package])
            self.assertEqual(installed.returncode, 0, installed.stderr)
            self.assertEqual(files_under(root), {"usr/" + path for path in installed_files()})
            for program in PROGRAMS:
                self.assertEqual(run([os.path.join(root, "usr/bin", program), "--version"]).stdout,
                                 f"{program} {VERSION}\n")
            removed = run(dpkg + ["--remove", "zarpo"])
            self.assertEqual(removed.returncode, 0, removed.stderr)
            self.assertEqual(os.listdir(root), [], "what the removal left")


class DesktopFiles(unittest.TestCase):
    def test_entries_and_mime_type_validate(self):
        for entry in ("zarpol", "zarpoq"):
            with self.subTest(entry=entry):
                if not shutil.which("desktop-file-validate"):
                    self.skipTest("desktop-file-validate is missing")
                result = run(["desktop-file-validate", os.path.join(SOURCE, "desktop", entry + ".desktop")])
                self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        if not shutil.which("xmllint"):
            self.skipTest("xmllint is missing")
        result = run(["xmllint", "--noout", os.path.join(SOURCE, "desktop/zarpo.xml")])
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_entries_run_the_viewers_as_described(self):
        """Each entry's command, run by the shell as a launcher would, with stand-ins for the programs
        that tell where they ran and with what."""
        with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as bin_directory:
            for program in ("zarpol", "zarpoq"):
                stand_in = os.path.join(bin_directory, program)
                with open(stand_in, "w") as script:
                    script.write('#!/bin/sh\necho "$(pwd) $*"\n')
                os.chmod(stand_in, 0o755)
            chosen = os.path.join(home, "art dir", "a b.ANS")
            environment = dict(os.environ, HOME=home, PATH=bin_directory + os.pathsep + os.environ["PATH"])
            for entry, expected in (("zarpol", f"{home} --window"), ("zarpoq", f"/ --window -- {chosen}")):
                with self.subTest(entry=entry), open(os.path.join(SOURCE, "desktop", entry + ".desktop")) as lines:
                    command = next(line[5:].strip() for line in lines if line.startswith("Exec="))
                    command = command.replace("%f", shlex.quote(chosen))
                    result = run(["sh", "-c", command], cwd="/", env=environment)
                    self.assertEqual(result.stdout, expected + "\n", result.stderr)

    @unittest.skipUnless(shutil.which("update-mime-database"), "shared-mime-info is missing")
    def test_mime_type_names_art_files_in_any_case(self):
        with tempfile.TemporaryDirectory() as data:
            mime = os.path.join(data, "mime")
            os.makedirs(os.path.join(mime, "packages"))
            shutil.copy(os.path.join(SOURCE, "desktop/zarpo.xml"), os.path.join(mime, "packages"))
            result = run(["update-mime-database", mime], env=dict(os.environ, XDG_DATA_DIRS=data))
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            with open(os.path.join(mime, "globs2")) as globs:
                rules = [line.strip().split(":") for line in globs if not line.startswith("#")]
            with open(os.path.join(mime, "magic"), "rb") as magic:
                magic_rules = magic.read()
        # weight:type:pattern, with a fourth field "cs" only where the case must match
        self.assertEqual(sorted(rule[1:] for rule in rules),
                         [["image/x-binary-text", "*.bin"], ["image/x-icedraw", "*.idf"], ["image/x-tundra", "*.tnd"],
                          ["image/x-xbin", "*.xb"], ["text/x-ansi-art", "*.ans"], ["text/x-avatar", "*.avt"],
                          ["text/x-pcboard", "*.pcb"]])
        self.assertNotIn("*.adf", [rule[2] for rule in rules], "*.adf is the Amiga's disk images")
        for mark, type_name in ((b"XBIN\x1a", b"image/x-xbin"), (b"\x18TUNDRA24", b"image/x-tundra"),
                                (b"\x041.4", b"image/x-icedraw"), (b"\x01\x00\x00\x00\x00\x00\x2a", b"image/x-artworx")):
            self.assertIn(mark, magic_rules)
            self.assertIn(type_name, magic_rules)
        with open(os.path.join(SOURCE, "desktop/zarpoq.desktop")) as entry:
            self.assertIn("MimeType=text/x-ansi-art;image/x-binary-text;image/x-xbin;image/x-artworx;image/x-icedraw;"
                          "image/x-tundra;text/x-pcboard;text/x-avatar;\n", entry.read())


if __name__ == "__main__":
    SOURCE, BUILD, VERSION = sys.argv[1:4]
    PROGRAMS = {os.path.basename(path): path for path in sys.argv[4:]}
    unittest.main(argv=sys.argv[:1], verbosity=2)
