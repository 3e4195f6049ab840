"""A private virtual X display (Xvfb) for the window's tests and benchmarks.

The server is started on a display number drawn at random from a wide range, not on the lowest free
one, so that servers of parallel runs that start and stop at the same moment never meet on one
number. It never resets: an X server by default starts over whenever its last client leaves, and a
client that connects in that moment is refused (the program under test would find no display while
the test's own short-lived tools come and go). The server reports on a pipe when it accepts
connections."""

import os
import random
import subprocess
import time

FIRST_NUMBER, LAST_NUMBER = 200, 30000


class VirtualDisplay:
    def __init__(self, size="1600x1000x24", attempts=20):
        for _ in range(attempts):
            number = random.randint(FIRST_NUMBER, LAST_NUMBER)
            read_end, write_end = os.pipe()
            server = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0", size,
                                       "-nolisten", "tcp", "-noreset"], pass_fds=[write_end], start_new_session=True,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as reported:
                ready = reported.readline().strip()
            if ready == str(number):
                self.server = server
                self.name = f":{number}"
                break
            server.wait()  # the number was taken: another one
        else:
            raise RuntimeError("no virtual display could be started")
        self.env = dict(os.environ, DISPLAY=self.name, SDL_AUDIODRIVER="dummy")
        self.env.pop("WAYLAND_DISPLAY", None)

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()

    def run(self, *argv, timeout=30, **options):
        return subprocess.run(list(argv), env=self.env, capture_output=True, text=True, timeout=timeout, **options)

    def window_of(self, title, program=None, timeout=20.0):
        """The id of the first window with that title; fails at once when the program has ended."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = self.run("xdotool", "search", "--name", title).stdout.split()
            if found:
                return found[0]
            if program is not None and program.poll() is not None:
                raise AssertionError(f"the program ended with {program.returncode}: {program.communicate()}")
            time.sleep(0.05)
        raise AssertionError(f"no window named {title!r}")
