"""Keeps changing a directory until it is stopped: files added, removed, renamed (also to another
case of the same name), rewritten, and subdirectories made and removed, under odd names too (control
bytes, invalid UTF-8, 255-byte names, "*" and "?").

    change_directory.py DIRECTORY SEED TMUX_SOCKET

It ends on SIGTERM, and by itself when the process that started it has gone; then it also stops
that process's tmux server, so that neither outlives a soak that was killed."""

import os
import random
import signal
import subprocess
import sys
import time

ODD_NAMES = [b"\x1b]0;retitled\x07.ans", b"\xff\xfe\xc3(.ans", b"l" * 251 + b".ans", b"*.ans",
             b"?.ANS", b"a*b?c.ans", b"new\nline.ans", b"tab\t.ANS", b"\x9b2J.ans", b" blank .ans",
             b"..dots...ans", b"-n.ans", "ünïcode.ans".encode()]
MOST_ENTRIES = 400
BURST = 300


def art(rng):
    colour = rng.randint(30, 37)
    text = f"\x1b[1;{colour}m" + "".join(rng.choice("#*+=-. ") for _ in range(rng.randint(0, 400)))
    data = text.encode() + b"\r\n"
    if rng.random() < 0.3:
        data += b"\x1aSAUCE00" + b"T" * 35 + b" " * 40 + b"20260101" + bytes(4) + bytes([1, 1]) + bytes(8) \
            + bytes([0, 0]) + bytes(22)
    return data


def new_name(rng):
    roll = rng.random()
    if roll < 0.25:
        return rng.choice(ODD_NAMES)
    stem = "".join(rng.choice("abcxyzABCXYZ0123456789_") for _ in range(rng.randint(1, 12)))
    return (stem + rng.choice([".ans", ".ANS", ".AnS", ".txt", ""])).encode()


def other_case(name):
    swapped = name.swapcase()
    return swapped if swapped != name else name + b"2"


class Changer:
    def __init__(self, directory, rng):
        self.directory = os.fsencode(directory)
        self.rng = rng
        self.operations = 0
        self.done = {"added": 0, "removed": 0, "renamed": 0, "rewritten": 0, "subdirectories": 0, "bursts": 0}

    def path(self, name):
        return os.path.join(self.directory, name)

    def names(self):
        try:
            return os.listdir(self.directory)
        except OSError:
            return []

    def step(self):
        rng = self.rng
        names = self.names()
        roll = rng.random()
        try:
            if roll < 0.35 and len(names) < MOST_ENTRIES:
                with open(self.path(new_name(rng)), "wb") as out:
                    out.write(art(rng))
                self.done["added"] += 1
            elif roll < 0.55 and names:
                victim = self.path(rng.choice(names))
                if os.path.isdir(victim):
                    for inner in os.listdir(victim):
                        os.remove(os.path.join(victim, inner))
                    os.rmdir(victim)
                else:
                    os.remove(victim)
                self.done["removed"] += 1
            elif roll < 0.8 and names:
                old = rng.choice(names)
                new = other_case(old) if rng.random() < 0.4 else new_name(rng)
                os.rename(self.path(old), self.path(new))
                self.done["renamed"] += 1
            elif roll < 0.9 and names:
                target = self.path(rng.choice(names))
                if os.path.isfile(target):
                    with open(target, "wb") as out:
                        out.write(art(rng))
                    self.done["rewritten"] += 1
            elif roll < 0.97:
                sub = self.path(b"dir" + str(rng.randint(0, 9)).encode())
                os.makedirs(sub, exist_ok=True)
                with open(os.path.join(sub, b"inner.ans"), "wb") as out:
                    out.write(art(rng))
                self.done["subdirectories"] += 1
            else:
                self.burst()
                self.done["bursts"] += 1
        except OSError:
            pass  # a name the file system refuses, or one the other steps already took away
        self.operations += 1

    def burst(self):
        """Many files at once, then most of them gone again."""
        made = []
        for n in range(BURST):
            name = self.path(b"burst%04d.ans" % n)
            with open(name, "wb") as out:
                out.write(b"burst\r\n")
            made.append(name)
        time.sleep(self.rng.random() * 0.5)
        for name in made[: BURST - 10]:
            os.remove(name)


def main():
    directory, seed, socket = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    parent = os.getppid()
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    changer = Changer(directory, random.Random(seed))
    try:
        while not stopping:
            if os.getppid() != parent:
                subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
                break
            changer.step()
            time.sleep(changer.rng.random() * 0.02)
    finally:
        done = ", ".join(f"{kind} {count}" for kind, count in changer.done.items())
        print(f"operations {changer.operations} ({done}; the rest refused or raced)", flush=True)


if __name__ == "__main__":
    main()
