#!/usr/bin/env python3
"""The packs of the pack benchmarks, written once for a run into one directory:

    art-pack.zip   300 members of art sizes (a few hundred bytes to a few hundred KB, about 10 MB in
                   all, deflated as art packs are), FILE_ID.DIZ and a few text files among them, and
                   VIEW.ANS of 20 KB in the middle
    view.ans       the same 20 KB as a file on disk
    packs/         1,000 small packs (pack-0001.zip ...)
    files/         1,000 plain files of the same sizes (file-0001.ans ...)
    small.zip      one small member, SMALL.ANS
    bomb.zip       one member, BOMB.ANS, that inflates to 1 GB, its headers saying so
    liar.zip       the same member with headers that say it holds 20,000 bytes
    members-2000.zip  2,000 small members (art of a few hundred bytes to 8 KB), and the same files on
                   disk in members-2000/
    seek-100000.zip   100,000 members, MEMBER.ANS (20 KB) in the middle; seek-10.zip the same member
                   among 10

The members' bytes are the corpus's art one after the other (generated art without the corpus).

    make_packs.py CORPUS OUT_DIRECTORY
"""

import glob
import os
import random
import struct
import sys
import zipfile

MEMBERS = 300
TOTAL_BYTES = 10 * 1024 * 1024
VIEW_BYTES = 20 * 1024
FOLDER_PACKS = 1000
BOMB_BYTES = 1 << 30
LIAR_CLAIM = 20_000


def art_source(corpus):
    """A few hundred KB of art to cut members from: the corpus, else generated colour and text."""
    files = sorted(glob.glob(os.path.join(corpus, "**", "*.[aA][nN][sS]"), recursive=True))
    data = b"".join(open(name, "rb").read().split(b"\x1aSAUCE")[0] for name in files)
    if len(data) >= 64 * 1024:
        return data
    generator = random.Random(17)
    parts = []
    while sum(map(len, parts)) < 512 * 1024:
        colour = f"\x1b[{generator.choice([0, 1])};{30 + generator.randrange(8)};{40 + generator.randrange(8)}m"
        parts.append(colour.encode() + bytes(generator.choice(b"\xdb\xb0\xb1\xb2 .:oO#") for _ in range(40)))
        if generator.random() < 0.3:
            parts.append(b"\r\n")
    return b"".join(parts)


def cut(source, offset, size):
    """size bytes of source from offset on, going round."""
    out = bytearray()
    while len(out) < size:
        start = (offset + len(out)) % len(source)
        out += source[start:start + size - len(out)]
    return bytes(out)


def member_sizes():
    """Sizes as an art pack holds them: mostly a few KB to a few tens of KB, a few large ones."""
    generator = random.Random(20261221)
    sizes = [int(min(max(generator.lognormvariate(9.9, 1.0), 300), 400_000)) for _ in range(MEMBERS)]
    scale = TOTAL_BYTES / sum(sizes)
    return [max(int(size * scale), 200) for size in sizes]


def write_art_pack(directory, source):
    sizes = member_sizes()
    view = cut(source, 12345, VIEW_BYTES)
    with open(os.path.join(directory, "view.ans"), "wb") as out:
        out.write(view)
    with zipfile.ZipFile(os.path.join(directory, "art-pack.zip"), "w", zipfile.ZIP_DEFLATED) as pack:
        pack.writestr("FILE_ID.DIZ", b"a monthly art pack, made up for the benchmarks\r\n")
        offset = 0
        for number, size in enumerate(sizes, 1):
            if number == MEMBERS // 2:
                pack.writestr("VIEW.ANS", view)
                continue
            name = f"GRP-{number:03d}.ANS" if number % 25 else f"NEWS-{number:03d}.TXT"
            pack.writestr(name, cut(source, offset, size))
            offset += size


def write_folders(directory, source):
    small = os.path.join(directory, "small.zip")
    with zipfile.ZipFile(small, "w", zipfile.ZIP_DEFLATED) as pack:
        pack.writestr("SMALL.ANS", cut(source, 0, 4000))
        pack.writestr("FILE_ID.DIZ", b"small\r\n")
    small_bytes = open(small, "rb").read()
    os.makedirs(os.path.join(directory, "packs"))
    os.makedirs(os.path.join(directory, "files"))
    for number in range(1, FOLDER_PACKS + 1):
        with open(os.path.join(directory, "packs", f"pack-{number:04d}.zip"), "wb") as out:
            out.write(small_bytes)
        with open(os.path.join(directory, "files", f"file-{number:04d}.ans"), "wb") as out:
            out.write(cut(source, number, len(small_bytes)))


def write_bombs(directory):
    bomb = os.path.join(directory, "bomb.zip")
    with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as pack:
        with pack.open("BOMB.ANS", "w") as member:
            block = bytes(1 << 20)
            for _ in range(BOMB_BYTES >> 20):
                member.write(block)
    data = bytearray(open(bomb, "rb").read())
    # The inflated size in the one local header (at the start, offset 22) and in the central
    # directory's one entry (the last of its signature, offset 24).
    struct.pack_into("<I", data, 22, LIAR_CLAIM)
    struct.pack_into("<I", data, data.rfind(b"PK\x01\x02") + 24, LIAR_CLAIM)
    with open(os.path.join(directory, "liar.zip"), "wb") as out:
        out.write(data)


PNG_MEMBERS = 2000
SEEK_MEMBERS = 100_000


def write_png_members(directory, source):
    generator = random.Random(2000)
    folder = os.path.join(directory, "members-2000")
    os.makedirs(folder)
    with zipfile.ZipFile(os.path.join(directory, "members-2000.zip"), "w", zipfile.ZIP_DEFLATED) as pack:
        offset = 0
        for number in range(1, PNG_MEMBERS + 1):
            size = int(min(max(generator.lognormvariate(7.5, 0.8), 300), 8000))
            name = f"ART{number:04d}.ANS"
            data = cut(source, offset, size)
            offset += size
            pack.writestr(name, data)
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)


def write_seek_packs(directory, source):
    member = cut(source, 777, VIEW_BYTES)
    for count in (SEEK_MEMBERS, 10):
        with zipfile.ZipFile(os.path.join(directory, f"seek-{count}.zip"), "w", zipfile.ZIP_DEFLATED) as pack:
            for number in range(count):
                if number == count // 2:
                    pack.writestr("MEMBER.ANS", member)
                pack.writestr(f"F{number:06d}.ANS", cut(source, number * 97, 120))


def main():
    corpus, directory = sys.argv[1:3]
    os.makedirs(directory, exist_ok=True)
    source = art_source(corpus)
    write_art_pack(directory, source)
    write_folders(directory, source)
    write_bombs(directory)
    write_png_members(directory, source)
    write_seek_packs(directory, source)


if __name__ == "__main__":
    main()
