"""Installing as a user meets it: make install and make uninstall into a staging directory (DESTDIR),
with the default prefix and with one of the user's own; the installed programs run, the sample slide
show finds its pictures, the manual pages name the prefix installed to, and every manual page renders
without warnings and documents every long option and switch that its program offers. The Debian
package, where Debian's packaging tools are present: its files, its dependencies against the
libraries the code loads by name, lintian, an install into a scratch root that runs the programs and
leaves nothing behind once removed, and, in its extracted tree, every example of the manual pages
run as written, the thumbnailer run as a file manager runs it, and the mailcap line that Debian's
generator makes of the desktop entries. The desktop entries and the MIME type pass their validators."""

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
import time
import unittest
import xml.etree.ElementTree as ElementTree

import harness
import images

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
                 "share/thumbnailers/zarpoq.thumbnailer", "share/mime/packages/zarpo.xml",
                 "share/doc/zarpo/copyright", "share/doc/zarpo/changelog.gz"}
    return expected


def desktop_file(name):
    """A desktop file as the build leaves it for installing: zarpoq's entries are made from a template."""
    made = os.path.join(BUILD, "desktop", name)
    return made if os.path.exists(made) else os.path.join(SOURCE, "desktop", name)


def page_for_prefix(program, prefix):
    """The manual page's source with the prefix that an install puts into it."""
    with open(os.path.join(SOURCE, "man", program + ".1")) as page:
        return re.sub(r"(?m)^\.ds zarpo-prefix .*$", lambda _: ".ds zarpo-prefix " + prefix, page.read())


def art_mime_types(mime_xml):
    namespace = "{http://www.freedesktop.org/standards/shared-mime-info}"
    return [node.get("type") for node in ElementTree.parse(mime_xml).getroot().iter(namespace + "mime-type")]


def same_text(path, source):
    """Whether an installed file, gzipped or not, holds the source's bytes."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as installed, open(source, "rb") as original:
        return installed.read() == original.read()


def rendered_page(path):
    """A manual page as man shows it, in ASCII, each paragraph's tag on one line."""
    environment = dict(os.environ, MANWIDTH="300", LC_ALL="C")
    shown = run(["man", "--warnings", "-E", "ascii", "-l", path], env=environment)
    assert (shown.returncode, shown.stderr) == (0, ""), shown.stderr
    return shown.stdout


def example_commands(rendered):
    """The commands of a rendered page's EXAMPLES section: its lines at the section's own indent."""
    section = rendered.split("\nEXAMPLES\n", 1)[1]
    section = re.split(r"\n(?=\S)", section, maxsplit=1)[0]
    return [line.strip() for line in section.splitlines() if re.match(r" {7}\S", line)]


def make(target, stage, prefix):
    argv = ["make", "--no-print-directory", "-C", SOURCE, target, f"BUILD={BUILD}", f"DESTDIR={stage}"]
    if prefix is not None:
        argv.append(f"PREFIX={prefix}")
    return run(argv)


class MakeInstallAndUninstall(unittest.TestCase):
    def test_default_and_own_prefix(self):
        # The build was made for the default prefix; the other one is given only to the install.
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
                    with gzip.open(os.path.join(root, "share/man/man1", program + ".1.gz"), "rt") as page:
                        self.assertEqual(page.read(), page_for_prefix(program, "/" + installed_at))
                    self.assertTrue(same_text(os.path.join(root, "share/bash-completion/completions", program),
                                              os.path.join(SOURCE, "completion/zarpo")))
                for name in examples():
                    self.assertTrue(filecmp.cmp(os.path.join(root, "share/zarpo/examples", name),
                                                os.path.join(SOURCE, "examples", name), shallow=False))
                for name in ("applications/zarpol.desktop", "applications/zarpoq.desktop",
                             "thumbnailers/zarpoq.thumbnailer"):
                    self.assertTrue(filecmp.cmp(os.path.join(root, "share", name),
                                                desktop_file(os.path.basename(name)), shallow=False), name)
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


# What the programs show on the screen when a file or a script cannot be found or shown.
FAILURE_TEXTS = ("Not Found", "NOT FOUND", "Could not find", "cannot be opened", "No files", "ENCRYPTED",
                 "TOO LARGE", "DAMAGED PACK")
VGA_COLOURS = {bytes.fromhex(colour) for colour in (
    "000000 0000aa 00aa00 00aaaa aa0000 aa00aa aa5500 aaaaaa "
    "555555 5555ff 55ff55 55ffff ff5555 ff55ff ffff55 ffffff").split()}
UPDATE_MIME = "/usr/sbin/update-mime"


def run_example(command, cwd, environment, timeout=90):
    """Runs a shell command in a terminal as a user would: once it rests (the final "Press any key!",
    a screen that stays the same for a while, or a while after the last key) it gets Escape, until it
    ends. Returns its exit code and every screen seen, one after the other."""
    with harness.TmuxSession(["sh", "-c", command], cwd=cwd, env=environment) as session:
        screens, changed, answered = [""], time.time(), time.time()
        deadline = time.time() + timeout
        while time.time() < deadline:
            history = session.history()
            now = time.time()
            if history != screens[-1]:
                screens.append(history)
                changed = now
            ended = [line for line in history.split("\n") if line.startswith(harness.EXIT_MARK)]
            if ended:
                return int(ended[0][len(harness.EXIT_MARK):].strip() or "-1"), "\n".join(screens)
            if "Press any key!" in "\n".join(session.screen()) or now - changed > 1.5 or now - answered > 2.5:
                session.keys("Escape")
                answered = changed = time.time()
            time.sleep(0.1)
        return None, "\n".join(screens)


def read_key_file(path):
    """A key file (the format of desktop entries) as {group: {key: value}}; fails on any line that is
    neither a group, a key=value pair, a comment nor empty, and on a key given twice."""
    groups, group = {}, None
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            header = re.fullmatch(r"\[([^\[\]]+)\]", line)
            if header:
                group = groups.setdefault(header.group(1), {})
                continue
            pair = re.fullmatch(r"([A-Za-z0-9-]+)\s*=\s*(.*)", line)
            assert pair and group is not None, f"{path}:{number}: {line!r}"
            assert pair.group(1) not in group, f"{path}:{number}: {pair.group(1)} given twice"
            group[pair.group(1)] = pair.group(2)
    return groups


def mailcap_from_entries(applications, scratch):
    """The mailcap lines that Debian's generator (update-mime) makes of the desktop entries in
    applications: the generator itself, with its files moved into scratch."""
    with open(UPDATE_MIME) as script:
        generator = script.read()
    places = {"$mailcap": os.path.join(scratch, "mailcap"), "$mimedir": os.path.join(scratch, "packages"),
              "$appsdir": applications, "$orderfile": os.path.join(scratch, "mailcap.order"),
              "$conffile": os.path.join(scratch, "update-mime.conf")}
    for variable, place in places.items():
        generator, count = re.subn(rf'(?m)^my \{variable}\s*=\s*"[^"]*";', f'my {variable} = "{place}";',
                                   generator)
        assert count == 1, f"update-mime sets {variable} in another way"
    os.makedirs(places["$mimedir"])
    result = subprocess.run(["perl", "-"], input=generator, capture_output=True, text=True,
                            env={k: v for k, v in os.environ.items() if k != "DPKG_RUNNING_VERSION"})
    assert (result.returncode, result.stderr) == (0, ""), result.stderr
    with open(places["$mailcap"]) as mailcap:
        return mailcap.read()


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
        # The package's files as dpkg would unpack them, under a root of their own.
        cls.root = os.path.join(cls.directory, "root")
        subprocess.run(["dpkg-deb", "-x", cls.package, cls.root], check=True)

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

    def in_root(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    @unittest.skipUnless(shutil.which("tmux") and shutil.which("man"), "tmux or man is missing")
    def test_every_example_of_the_manual_pages_runs_as_written(self):
        """Each command of each page's EXAMPLES, run by the shell in a terminal of its own from an
        empty directory, with the unpacked tree standing in for /usr: it shows what it names and ends
        with code 0, Escape answering it whenever it waits."""
        data = "/usr/share/zarpo"
        environment = {"PATH": self.in_root("/usr/bin") + os.pathsep + os.environ["PATH"]}
        for program in PROGRAMS:
            rendered = rendered_page(self.in_root(f"/usr/share/man/man1/{program}.1.gz"))
            self.assertIn(data + "/examples", rendered, "the page names the package's data directory")
            self.assertNotIn("/usr/local", rendered)
            commands = example_commands(rendered)
            self.assertGreaterEqual(len(commands), 2, program)
            for command in commands:
                with self.subTest(command=command), tempfile.TemporaryDirectory() as empty:
                    self.assertIn(program, command)
                    code, screens = run_example(command.replace(data, self.in_root(data)), empty, environment)
                    failures = [text for text in FAILURE_TEXTS if text in screens]
                    self.assertEqual((code, failures), (0, []), screens[-2500:])

    def test_thumbnailer_draws_the_top_of_the_sample_art_as_a_file_manager_asks(self):
        entry = read_key_file(self.in_root("/usr/share/thumbnailers/zarpoq.thumbnailer"))
        self.assertEqual(list(entry), ["Thumbnailer Entry"])
        keys = entry["Thumbnailer Entry"]
        self.assertEqual(sorted(keys), ["Exec", "MimeType", "TryExec"])
        self.assertEqual(keys["TryExec"], "zarpoq")
        self.assertEqual(keys["Exec"], "zarpoq --png=%o --thumbnail=%s -- %i")
        registered = art_mime_types(self.in_root("/usr/share/mime/packages/zarpo.xml"))
        self.assertTrue(registered)
        self.assertEqual(keys["MimeType"], "".join(f"{mime};" for mime in registered))

        art = self.in_root("/usr/share/zarpo/examples/zarpo.ans")
        zarpoq = self.in_root("/usr/bin/zarpoq")
        with tempfile.TemporaryDirectory() as scratch:
            # The file manager's way: a name without .png, the size, the file; and every failure
            # leaves nothing.
            output = os.path.join(scratch, "thumbnail-128")
            fields = [field.replace("%o", output).replace("%s", "128").replace("%i", art)
                      for field in shlex.split(keys["Exec"])]
            result = run([zarpoq] + fields[1:])
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            width, height, lines = images.read_png(output)
            missing = run([zarpoq] + [field.replace(art, os.path.join(scratch, "missing.ans")).replace(
                output, os.path.join(scratch, "none")) for field in fields[1:]])
            self.assertEqual(missing.returncode, 1)
            self.assertEqual(sorted(os.listdir(scratch)), ["thumbnail-128"])

            # Against the whole picture at full size: its first screen, 640x400, five by five
            # pixels to a thumbnail pixel; where those are all of one colour the thumbnail has it.
            full = os.path.join(scratch, "full.png")
            self.assertEqual(run([zarpoq, f"--png={full}", art]).returncode, 0)
            full_width, full_height, full_lines = images.read_png(full)
        self.assertEqual((full_width, min(full_height, 400)), (640, 400))
        self.assertEqual((width, height), (128, 80))
        uniform, colours = 0, set()
        for y in range(height):
            for x in range(width):
                block = {full_lines[5 * y + dy][15 * x + 3 * dx:15 * x + 3 * dx + 3]
                         for dy in range(5) for dx in range(5)}
                if len(block) == 1:
                    uniform += 1
                    colour = block.pop()
                    colours.add(colour)
                    self.assertEqual(lines[y][3 * x:3 * x + 3], colour, (x, y))
        self.assertGreater(uniform, width * height // 2)
        self.assertLessEqual(colours, VGA_COLOURS)
        self.assertGreaterEqual(len(colours), 5, "the background and the letters' colours")

    @unittest.skipUnless(os.path.exists(UPDATE_MIME), "update-mime (Debian's mailcap package) is missing")
    def test_mailcap_line_of_the_desktop_entries_opens_the_file_in_a_window(self):
        with tempfile.TemporaryDirectory() as scratch:
            mailcap = mailcap_from_entries(self.in_root("/usr/share/applications"), scratch)
        lines = [line for line in mailcap.splitlines() if "zarpo" in line]
        registered = art_mime_types(self.in_root("/usr/share/mime/packages/zarpo.xml"))
        self.assertEqual(lines, [f'{mime}; zarpoq --window -- %s; test=test -n "$DISPLAY"' for mime in registered])


class DesktopFiles(unittest.TestCase):
    def test_entries_and_mime_type_validate(self):
        for entry in ("zarpol", "zarpoq"):
            with self.subTest(entry=entry):
                if not shutil.which("desktop-file-validate"):
                    self.skipTest("desktop-file-validate is missing")
                result = run(["desktop-file-validate", desktop_file(entry + ".desktop")])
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
                with self.subTest(entry=entry), open(desktop_file(entry + ".desktop")) as lines:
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
        # the quick viewer opens every type of art that the package registers, in the package's order
        with open(desktop_file("zarpoq.desktop")) as entry:
            self.assertIn("MimeType=text/x-ansi-art;image/x-binary-text;image/x-xbin;image/x-artworx;image/x-icedraw;"
                          "image/x-tundra;text/x-pcboard;text/x-avatar;\n", entry.read())


if __name__ == "__main__":
    SOURCE, BUILD, VERSION = sys.argv[1:4]
    PROGRAMS = {os.path.basename(path): path for path in sys.argv[4:]}
    unittest.main(argv=sys.argv[:1], verbosity=2)
