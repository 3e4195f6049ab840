"""A soak of the list viewer: the real zarpol in a real terminal (tmux, 80x25), run again and again in
a directory that a second process keeps changing, driven for SOAK_SECONDS (1800 unless set) by
random keys, pointer motion, clicks and the wheel. The list viewer may end on its own (Escape or the
right button in the list end it): it must end with code 0 and is started again. At the end it must
still answer (it ends on Escape within a few presses, with code 0), and after every run the terminal
must be as it was before the first: the pane's modes, and the tty settings (stty -a).

    soak_list_viewer.py ZARPOL [SEED]

Prints what it ran; exits 1 when the program crashed, hung, or left the terminal changed."""

import contextlib
import os
import random
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import (LEFT, MODES, MOTION, RIGHT, WHEEL_DOWN, WHEEL_UP, TmuxSession,  # noqa: E402
                     sgr_report, temp_dir)

EXAMPLES = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "examples"))
CHANGER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "change_directory.py")
CHECK_EVERY_S = 5.0
ANSWER_TRIES = 8

# Keys of the list, its dialogs and the viewer, by weight. Escape ends the list, so it is rare; no
# Ctrl-C, which between two runs would stop the runner itself.
LIST_KEYS = ["Up"] * 6 + ["Down"] * 6 + ["PageUp", "PageDown", "Home", "End", "C-Home", "C-End",
             "Left", "Right", "Space", "F1", "M-n", "M-e", "M-s", "M-t", "M-o", "M-d", "M-z",
             "Enter", "Enter", "M-c", "BSpace", "Delete", "Insert", "y", "n", "a", "*", "?", "."]
RARE_KEYS = ["Escape", "M-b", "q", "F10"]


# The terminal's one program: the tty settings noted, then zarpol run again and again, each run
# after the soak has made the go file, its code shown and the tty settings noted after it. No shell
# reads the terminal, so that keys sent while no run is going do nothing.
RUNNER = """
stty -a > "$1/stty-before"
run=0
while :; do
  while [ ! -e "$1/go" ]; do sleep 0.1; done
  rm -f "$1/go"
  run=$((run + 1))
  "$2"
  code=$?
  stty -a > "$1/stty-after-$run"
  echo "$code" > "$1/code-$run"
done
"""


class Soak:
    def __init__(self, zarpol, top, directory, rng):
        self.top = top
        self.directory = directory
        self.rng = rng
        self.counts = {"keys": 0, "pointer motions": 0, "wheel steps": 0, "clicks": 0,
                       "runs": 0, "returns to the directory": 0, "screen checks": 0}
        self.pointer = [40, 12]
        self.ended_runs = 0
        # A sanitizer build's options reach it (a report to a file, say).
        passed_on = {name: os.environ[name] for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS") if name in os.environ}
        self.term = TmuxSession(["sh", "-c", RUNNER, "runner", top, zarpol], cwd=directory, env=passed_on)
        try:
            self.wait_for_the_runner()
        except BaseException:
            self.term.close()
            raise

    def wait_for_the_runner(self):
        top = self.top
        self.term.wait_until(lambda: os.path.exists(os.path.join(top, "stty-before")), "the runner starting")
        time.sleep(0.2)
        self.modes_before = self.term.display(MODES)
        with open(os.path.join(top, "stty-before")) as before:
            self.stty_before = before.read()

    def close(self):
        self.term.close()

    def start(self):
        open(os.path.join(self.top, "go"), "w").close()
        self.counts["runs"] += 1

    def tmux_keys(self, *args):
        self.term._tmux("send-keys", "-t", self.term.name, *args)

    def send_pointer(self):
        rng = self.rng
        roll = rng.random()
        if roll < 0.6:
            self.pointer[0] = min(80, max(1, self.pointer[0] + rng.randint(-6, 6)))
            self.pointer[1] = min(25, max(1, self.pointer[1] + rng.randint(-3, 3)))
            self.term.send_bytes(sgr_report(MOTION, *self.pointer))
            self.counts["pointer motions"] += 1
        elif roll < 0.9:
            self.term.send_bytes(sgr_report(rng.choice([WHEEL_UP, WHEEL_DOWN]), *self.pointer))
            self.counts["wheel steps"] += 1
        else:
            button = LEFT if rng.random() < 0.9 else RIGHT
            self.term.send_bytes(sgr_report(button, *self.pointer))
            self.term.send_bytes(sgr_report(button, *self.pointer, release=True))
            self.counts["clicks"] += 1

    def send_key(self):
        rng = self.rng
        self.tmux_keys(rng.choice(RARE_KEYS) if rng.random() < 0.01 else rng.choice(LIST_KEYS))
        self.counts["keys"] += 1

    def back_to_the_directory(self):
        """The directory dialog, its text replaced by the changing directory's mask: the list may
        have gone up or into a subdirectory. Typed text is upper-cased and resolved without regard
        to case."""
        self.tmux_keys("M-c")
        time.sleep(0.1)
        self.tmux_keys("End")
        self.tmux_keys("-N", "120", "BSpace")
        self.tmux_keys("-l", os.path.join(self.directory, "*.ANS"))
        self.tmux_keys("Enter")
        self.counts["returns to the directory"] += 1

    def run_codes(self):
        """The codes of the runs that ended, in order."""
        codes = []
        while True:
            path = os.path.join(self.top, f"code-{len(codes) + 1}")
            if not os.path.exists(path):
                return codes
            with open(path) as code:
                text = code.read().strip()
            if not text:
                return codes  # being written
            codes.append(int(text))

    def check_ended_runs(self):
        """A run that ended must have ended well and left the terminal as it was."""
        codes = self.run_codes()
        while self.ended_runs < len(codes):
            code = codes[self.ended_runs]
            self.ended_runs += 1
            if code != 0:
                raise AssertionError(f"zarpol ended with code {code}; screen:\n" + "\n".join(self.term.screen()))
            with open(os.path.join(self.top, f"stty-after-{self.ended_runs}")) as after:
                if after.read() != self.stty_before:
                    raise AssertionError(f"run {self.ended_runs} left the tty settings changed")
            if self.term.display(MODES) != self.modes_before:
                raise AssertionError(f"run {self.ended_runs} left the terminal's modes changed: "
                                     f"{self.term.display(MODES)!r}, not {self.modes_before!r}")
        return len(codes)

    def check(self):
        """Ended runs checked; the list viewer started again when it is not running."""
        self.counts["screen checks"] += 1
        if self.check_ended_runs() == self.counts["runs"]:
            self.start()

    def drive(self, seconds):
        deadline = time.time() + seconds
        next_check = time.time() + CHECK_EVERY_S
        next_return = time.time() + 30
        while time.time() < deadline:
            if self.rng.random() < 0.35:
                self.send_pointer()
            else:
                self.send_key()
            time.sleep(self.rng.random() * 0.05)
            if time.time() >= next_return:
                self.back_to_the_directory()
                next_return = time.time() + 30
            if time.time() >= next_check:
                self.check()
                next_check = time.time() + CHECK_EVERY_S

    def finish(self):
        """Escape until the program ends: it must, with code 0, within a few presses."""
        self.check()
        time.sleep(1.0)
        for _ in range(ANSWER_TRIES):
            self.tmux_keys("Escape")
            time.sleep(1.0)
            if len(self.run_codes()) == self.counts["runs"]:
                break
        if len(self.run_codes()) < self.counts["runs"]:
            raise AssertionError("zarpol did not answer Escape; screen:\n" + "\n".join(self.term.screen()))
        self.check_ended_runs()


def stop(process):
    if process.poll() is None:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def main():
    zarpol = os.path.abspath(sys.argv[1])
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else int(time.time())
    seconds = float(os.environ.get("SOAK_SECONDS", "1800"))
    rng = random.Random(seed)
    # A signal ends the soak through the same clean-up as its end.
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, lambda *_: sys.exit(1))
    with temp_dir() as top, contextlib.ExitStack() as cleanup:
        directory = os.path.join(top, "changing")
        os.mkdir(directory)
        for name in sorted(os.listdir(EXAMPLES)):
            if name.endswith(".ans"):
                with open(os.path.join(EXAMPLES, name), "rb") as source, \
                        open(os.path.join(directory, name), "wb") as copy:
                    copy.write(source.read())
        soak = Soak(zarpol, top, directory, rng)
        cleanup.callback(soak.close)
        changer = subprocess.Popen([sys.executable, CHANGER, directory, str(seed), soak.term.socket],
                                   stdout=subprocess.PIPE, text=True, start_new_session=True)
        cleanup.callback(stop, changer)

        started = time.time()
        soak.start()
        soak.drive(seconds)
        soak.finish()
        ran_s = time.time() - started
        stop(changer)
        operations = changer.stdout.read().strip()
        summary = ", ".join(f"{name} {count}" for name, count in soak.counts.items())
        print(f"soak: seed {seed}, {ran_s:.0f} s: {summary}; changer {operations}; every run ended "
              "with code 0 and left the terminal's modes and tty settings as before; the last on Escape")


if __name__ == "__main__":
    main()
