"""Runs a real program in a real terminal (a private tmux server) and reads its screen back."""

import os
import shlex
import subprocess
import tempfile
import time
import uuid

EXIT_MARK = "__ZARPO_EXIT__"

# The xterm-256 entries that show PC colours 0-15 (the nearest to the VGA palette): what a
# 256-colour terminal shows, and tmux captures, by default.
VGA_256 = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]


class TmuxSession:
    """One program in a detached tmux session of the given size, on a private tmux server."""

    def __init__(self, argv, cwd=None, width=80, height=25, env=None):
        self.socket = "zarpo-e2e-" + uuid.uuid4().hex[:10]
        self.name = "run"
        environment = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                       "SDL_AUDIODRIVER": "dummy"}
        environment.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in environment.items())
        command = (f"env {exports} {' '.join(shlex.quote(a) for a in argv)}; "
                   f"echo {EXIT_MARK}$?; sleep 600")
        self._tmux("-f", "/dev/null", "new-session", "-d", "-s", self.name, "-x", str(width),
                   "-y", str(height), "-c", cwd or os.getcwd(), command)
        self._tmux("set-option", "-t", self.name, "status", "off")

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=check,
                              capture_output=True, text=True)

    def keys(self, *keys, literal=False):
        """Sends keys: tmux key names (Enter, Escape, F1, C-c) or, with literal, plain text."""
        for key in keys:
            args = ["send-keys", "-t", self.name] + (["-l"] if literal else []) + [key]
            self._tmux(*args)
            time.sleep(0.05)

    def screen(self):
        """The visible lines, without colours."""
        return self._tmux("capture-pane", "-p", "-t", self.name).stdout.split("\n")

    def screen_with_colours(self):
        """The visible lines with the terminal's colour sequences (capture-pane -e)."""
        return self._tmux("capture-pane", "-p", "-e", "-t", self.name).stdout

    def history(self):
        """Everything the pane shows and scrolled off, without colours."""
        return self._tmux("capture-pane", "-p", "-S", "-200", "-t", self.name).stdout

    def wait_for(self, text, timeout=10.0):
        """Waits until text appears on the screen; returns the screen lines."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            lines = self.screen()
            if any(text in line for line in lines):
                return lines
            time.sleep(0.05)
        raise AssertionError(f"{text!r} did not appear; screen:\n" + "\n".join(self.screen()))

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
        self._tmux("kill-server", check=False)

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


def temp_dir():
    return tempfile.TemporaryDirectory(prefix="zarpo-e2e-")
