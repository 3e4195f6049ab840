"""Processes that a test starts, ended on every path: each in a process group of its own, killed
(with everything it started) by a cleanup that the test case registers before anything can fail."""

import os
import signal
import subprocess


def end_group(process):
    """Kills the process and its whole group, and reaps it."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        pass
    for stream in (process.stdin, process.stdout, process.stderr):
        if stream is not None:
            stream.close()


def start(test, argv, **options):
    """Popen in a new process group, ended by a cleanup of the test case (a unittest.TestCase)."""
    process = subprocess.Popen(argv, start_new_session=True, **options)
    test.addCleanup(end_group, process)
    return process
