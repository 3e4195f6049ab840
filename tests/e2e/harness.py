"""Runs a real program in a real terminal (a private tmux server) and reads its screen back."""

import atexit
import os
import re
import shlex
import subprocess
import tempfile
import time
import uuid

EXIT_MARK = "__ZARPO_EXIT__"

# The xterm-256 entries that show PC colours 0-15 (the nearest to the VGA palette): what a
# 256-colour terminal shows, and tmux captures, by default.
VGA_256 = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]

# The terminal's modes that a program may change and must put back.
MODES = ("#{alternate_on} #{cursor_flag} #{insert_flag} #{keypad_cursor_flag} #{keypad_flag} "
         "#{mouse_any_flag} #{mouse_button_flag} #{mouse_standard_flag} #{mouse_all_flag} "
         "#{mouse_sgr_flag} #{mouse_utf8_flag} #{origin_flag} #{wrap_flag}")

# xterm's mouse report buttons: pointer motion without a button, the buttons, drag, the wheel.
MOTION, LEFT, RIGHT, DRAG, WHEEL_UP, WHEEL_DOWN = 35, 0, 2, 32, 64, 65


def sgr_report(button, column, row, release=False):
    """An xterm mouse report in the SGR encoding (1-based cell)."""
    return f"\x1b[<{button};{column};{row}{'m' if release else 'M'}".encode()


# Sessions not closed yet: whatever way a test run ends, none of their servers outlives it.
_open_sessions = set()


@atexit.register
def _close_open_sessions():
    for session in list(_open_sessions):
        session.close()


class TmuxSession:
    """One program in a detached tmux session of the given size, on a private tmux server."""

    def __init__(self, argv, cwd=None, width=80, height=25, env=None):
        self.socket = "zarpo-e2e-" + uuid.uuid4().hex[:10]
        self.name = "run"
        environment = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                       "SDL_AUDIODRIVER": "dummy"}
        environment.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in environment.items())
        # The shell traps SIGINT (its children get the default action back), so that it lives on to
        # tell the exit code of a program that Ctrl-C ended.
        command = (f"trap : INT; env {exports} {' '.join(shlex.quote(a) for a in argv)}; "
                   f"echo {EXIT_MARK}$?; sleep 600")
        self._tmux("-f", "/dev/null", "new-session", "-d", "-s", self.name, "-x", str(width),
                   "-y", str(height), "-c", cwd or os.getcwd(), command)
        _open_sessions.add(self)
        try:
            self._tmux("set-option", "-t", self.name, "status", "off")
        except BaseException:
            self.close()
            raise

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=check,
                              capture_output=True, text=True)

    def keys(self, *keys, literal=False):
        """Sends keys: tmux key names (Enter, Escape, F1, C-c) or, with literal, plain text."""
        for key in keys:
            args = ["send-keys", "-t", self.name] + (["-l"] if literal else []) + [key]
            self._tmux(*args)
            time.sleep(0.05)

    def send_bytes(self, data):
        """Bytes as if the terminal had sent them (mouse reports, raw key sequences)."""
        self._tmux("send-keys", "-t", self.name, "-H", *[f"{byte:02x}" for byte in data])

    def display(self, form):
        """A tmux format (display-message) for the pane, such as MODES."""
        return self._tmux("display-message", "-p", "-t", self.name, form).stdout.strip()

    def screen(self):
        """The visible lines, without colours."""
        return self._tmux("capture-pane", "-p", "-t", self.name).stdout.split("\n")

    def screen_with_colours(self):
        """The visible lines with the terminal's colour sequences (capture-pane -e)."""
        return self._tmux("capture-pane", "-p", "-e", "-t", self.name).stdout

    def history_with_colours(self):
        """Everything the pane shows and scrolled off, with colours."""
        return self._tmux("capture-pane", "-p", "-e", "-S", "-200", "-t", self.name).stdout

    def history(self):
        """Everything the pane shows and scrolled off, without colours."""
        return self._tmux("capture-pane", "-p", "-S", "-200", "-t", self.name).stdout

    def cells(self, rows=25, columns=80, black=VGA_256[0]):
        """The visible screen as a user sees it: rows of (glyph, background, foreground), the
        foreground only where a glyph shows it. Cells that the capture leaves out at a row's end
        (cleared ones) and cells on the default background are blanks on black."""
        seen = []
        for row in parse_captured_rows(self.screen_with_colours())[:rows]:
            cells = [(glyph, black if background is None else background, None if glyph == " " else foreground)
                     for glyph, foreground, background, _ in row[:columns]]
            seen.append(cells + [(" ", black, None)] * (columns - len(cells)))
        return seen

    def wait_until(self, condition, what, timeout=10.0):
        """Waits until condition() gives a true value, and returns it."""
        deadline = time.time() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError(f"{what} did not happen; screen:\n" + "\n".join(self.screen()))
            time.sleep(0.05)

    def wait_for(self, text, timeout=10.0):
        """Waits until text appears on the screen; returns the screen lines."""
        def showing():
            lines = self.screen()
            return lines if any(text in line for line in lines) else None
        return self.wait_until(showing, f"{text!r} appearing", timeout)

    def wait_exit(self, timeout=10.0):
        """Waits for the program to end; returns its exit code."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for line in self.history().split("\n"):
                if line.startswith(EXIT_MARK):
                    return int(line[len(EXIT_MARK):].strip() or "-1")
            time.sleep(0.05)
        raise AssertionError("the program did not end; screen:\n" + "\n".join(self.screen()))

    def close(self):
        """Ends the tmux server and with it the program (SIGHUP); safe to call more than once."""
        self._tmux("kill-server", check=False)
        _open_sessions.discard(self)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def shell_session(command, cwd=None):
    """A session whose interactive shell (with job control: Ctrl-Z and fg) has started the command."""
    term = TmuxSession(["bash", "--norc", "--noprofile", "-i"], cwd=cwd, env={"PS1": "$ "})
    term.wait_for("$")
    term.keys(command, literal=True)
    term.keys("Enter")
    return term


def suspend_and_resume(term):
    """Ctrl-Z, then fg once the shell says the job stopped."""
    term.keys("C-z")
    term.wait_for("Stopped")
    term.keys("fg", "Enter")


def parse_captured_rows(capture):
    """A captured pane (capture-pane -e) as rows of cells (glyph, foreground, background, blink).
    tmux writes a style only where it changes, so a style runs on from one row into the next. Cells
    that the terminal cleared (erased with a background) at a row's end are not in the capture."""
    style = {"fg": None, "bg": None, "blink": False}
    return [parse_captured_row(line, style) for line in capture.split("\n")]


def parse_captured_row(line, style):
    cells = []
    position = 0
    while position < len(line):
        match = re.match(r"\x1b\[([0-9;:]*)m", line[position:])
        if match:
            apply_sgr(style, match.group(1))
            position += match.end()
            continue
        if line[position] == "\x1b":
            raise AssertionError(f"a sequence other than colours in the pane: {line[position:]!r}")
        cells.append((line[position], style["fg"], style["bg"], style["blink"]))
        position += 1
    return cells


def apply_sgr(style, parameters):
    numbers = [int(n) if n else 0 for n in re.split("[;:]", parameters)] if parameters else [0]
    i = 0
    while i < len(numbers):
        n = numbers[i]
        if n == 0:
            style.update(fg=None, bg=None, blink=False)
        elif n == 5:
            style["blink"] = True
        elif n == 25:
            style["blink"] = False
        elif 30 <= n <= 37:
            style["fg"] = n - 30
        elif 90 <= n <= 97:
            style["fg"] = n - 90 + 8
        elif n == 39:
            style["fg"] = None
        elif 40 <= n <= 47:
            style["bg"] = n - 40
        elif 100 <= n <= 107:
            style["bg"] = n - 100 + 8
        elif n == 49:
            style["bg"] = None
        elif n in (38, 48) and i + 2 < len(numbers) and numbers[i + 1] == 5:
            style["fg" if n == 38 else "bg"] = numbers[i + 2]
            i += 2
        elif n in (38, 48) and i + 4 < len(numbers) and numbers[i + 1] == 2:
            style["fg" if n == 38 else "bg"] = tuple(numbers[i + 2:i + 5])  # an exact RGB colour
            i += 4
        i += 1


def shown_part(term):
    """The first row of the band and the first column that a terminal smaller than the screen shows,
    as its cue (the terminal's title) names them; (1, 1) while the whole screen shows."""
    title = term.display("#{pane_title}")
    rows, columns = re.search(r"rows (\d+)-", title), re.search(r"columns (\d+)-", title)
    return int(rows.group(1)) if rows else 1, int(columns.group(1)) if columns else 1


def window_onto(rows, width, height, top=1, left=1):
    """What a terminal of width x height shows of the screen's rows (texts or lists of cells): the bottom
    row on its last line, the band of rows from top on the lines above, the columns from left."""
    lines = rows if height >= len(rows) else rows[top - 1:top - 1 + height - 1] + [rows[-1]]
    return [line[left - 1:left - 1 + width] for line in lines]


def temp_dir():
    return tempfile.TemporaryDirectory(prefix="zarpo-e2e-")
