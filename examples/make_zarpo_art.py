#!/usr/bin/env python3
"""Writes examples/zarpo.ans, the project's own sample picture: a framed title in block letters,
shaded bars, cursor moves, saved and restored positions, and a page mark before its second half."""

import os

ESC = "\x1b["
FONT = {  # 5 rows of 6 columns per letter, '#' a full block
    "Z": ["######", "   ## ", "  ##  ", " ##   ", "######"],
    "A": [" #### ", "##  ##", "######", "##  ##", "##  ##"],
    "R": ["##### ", "##  ##", "##### ", "##  ##", "##  ##"],
    "P": ["##### ", "##  ##", "##### ", "##    ", "##    "],
    "O": [" #### ", "##  ##", "##  ##", "##  ##", " #### "],
}
LETTER_COLOURS = ["1;31", "1;33", "1;32", "1;36", "1;35"]


def at(row, column):
    return f"{ESC}{row};{column}H"


def colour(code):
    return f"{ESC}{code}m"


def frame():
    out = [colour("0;36;44"), f"{ESC}2J", colour("1;36;44")]
    out.append(at(1, 1) + "\xc9" + "\xcd" * 78 + "\xbb")
    for row in range(2, 24):
        out.append(at(row, 1) + "\xba" + at(row, 80) + "\xba")
    out.append(at(24, 1) + "\xc8" + "\xcd" * 78 + "\xbc")
    return "".join(out)


def title():
    out = []
    left = 22
    for index, letter in enumerate("ZARPO"):
        out.append(colour("0;44") + colour(LETTER_COLOURS[index]))
        for line, bits in enumerate(FONT[letter]):
            out.append(at(4 + line, left + index * 8))
            for bit in bits:
                out.append("\xdb" if bit == "#" else f"{ESC}C")
        # a shadow under each letter, drawn with half blocks
        out.append(colour("0;30;44") + at(9, left + index * 8 + 1) + "\xdf" * 6)
    return "".join(out)


def bars():
    shades = "\xb0\xb1\xb2\xdb"
    out = []
    for row, (fg, bg) in enumerate([("31", "41"), ("33", "43"), ("32", "42"), ("36", "46")]):
        out.append(at(12 + row, 6) + colour(f"0;{fg};44"))
        out.append("".join(shade * 4 for shade in shades))
        out.append(colour(f"1;{fg};44") + "".join(shade * 4 for shade in reversed(shades)))
    out.append(f"{ESC}s")
    out.append(at(12, 44) + colour("1;37;44") + "ANSI art with its music,")
    out.append(at(13, 44) + "at the speed of a modem line.")
    out.append(at(14, 44) + colour("0;37;44") + "Any key pauses, Escape stops.")
    out.append(f"{ESC}u" + f"{ESC}2B" + colour("1;33;44") + "  \x0e  \x0e")
    return "".join(out)


def page_mark():
    return at(20, 3) + colour("0;36;44") + "Answer the question below with Y for the second half." + "\r\n\x05"


def second_half():
    out = [colour("1;37;44")]
    for index, (row, column) in enumerate([(17, 8), (19, 70), (21, 30), (18, 55), (22, 12), (16, 76)]):
        out.append(at(row, column) + colour("1;33;44" if index % 2 else "1;37;44") + "\x0f")
    out.append(at(20, 2) + f"{ESC}K" + colour("1;36;44") + at(20, 80) + "\xba")
    out.append(at(21, 34) + colour("1;37;44") + "Thank you for watching")
    out.append(at(22, 30) + colour("0;36;44") + "\xc4" * 30)
    out.append(colour("0") + at(25, 1))
    return "".join(out)


def main():
    art = frame() + title() + bars() + page_mark() + second_half()
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zarpo.ans")
    with open(path, "wb") as out:
        out.write(art.encode("latin-1") + b"\x1a")


if __name__ == "__main__":
    main()
