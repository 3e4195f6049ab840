#!/usr/bin/env python3
"""Writes programs/list/splash_drawing.txt, the list viewer's splash picture and monochrome logo.

The picture is drawn on a grid of half-cell pixels (each screen cell holds an upper and a lower one,
shown with the half-block glyphs), so the lettering gets smooth edges and a colour gradient that
changes every half row; texts and frames are laid over it cell by cell. Run it again after changing
the drawing here; the build reads only the text file it writes."""

import os

WIDTH, HEIGHT = 64, 19  # screen columns 16-79 of rows 1-19; column 16 lies under the list's frame

BIG_FONT = {  # 9 x 12 pixels
    "Z": ["#########", "#########", "     ####", "    #### ", "   ####  ", "   ####  ",
          "  ####   ", " ####    ", "####     ", "####     ", "#########", "#########"],
    "A": ["  #####  ", " ####### ", "####  ###", "###   ###", "###   ###", "###   ###",
          "#########", "#########", "###   ###", "###   ###", "###   ###", "###   ###"],
    "R": ["######## ", "#########", "###  ####", "###   ###", "###   ###", "#########",
          "######## ", "###  ### ", "###   ###", "###   ###", "###   ###", "###   ###"],
    "P": ["######## ", "#########", "###  ####", "###   ###", "###   ###", "#########",
          "######## ", "###      ", "###      ", "###      ", "###      ", "###      "],
    "O": [" ####### ", "#########", "####  ###", "###   ###", "###   ###", "###   ###",
          "###   ###", "###   ###", "###   ###", "###  ####", "#########", " ####### "],
}
# top to bottom, one colour per pixel row: white, a grey glint, light cyan, cyan and light blue;
# where two colours share a cell, one of them is a dark one (a background can only be dark)
BIG_GRADIENT = [15, 15, 15, 7, 11, 11, 11, 3, 3, 9, 9, 9]
BIG_SHADOW = 1

SMALL_FONT = {  # 5 pixels high
    "L": ["#   ", "#   ", "#   ", "#   ", "####"],
    "I": ["###", " # ", " # ", " # ", "###"],
    "S": [" ###", "#   ", " ## ", "   #", "### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  "],
    "V": ["#   #", "#   #", "#   #", " # # ", "  #  "],
    "E": ["####", "#   ", "### ", "#   ", "####"],
    "W": ["#   #", "#   #", "# # #", "## ##", "#   #"],
    "R": ["### ", "#  #", "### ", "#  #", "#  #"],
    " ": ["  "] * 5,
}
SMALL_GRADIENT = [14, 14, 14, 6, 6]

# The monochrome logo: nine lines of 39 visible characters; "~" switches to and from the highlight.
LOGO_LETTERS = {  # 7 x 7 characters of double-line strokes
    "Z": ["══════╗", "    ╔═╝", "   ╔╝  ", "  ╔╝   ", " ╔╝    ", "╔╝     ", "╚══════"],
    "A": ["╔═════╗", "║     ║", "║     ║", "╠═════╣", "║     ║", "║     ║", "╩     ╩"],
    "R": ["╔═════╗", "║     ║", "║     ║", "╠════╦╝", "║    ╚╗", "║     ║", "╩     ╩"],
    "P": ["╔═════╗", "║     ║", "║     ║", "╠═════╝", "║      ", "║      ", "╩      "],
    "O": ["╔═════╗", "║     ║", "║     ║", "║     ║", "║     ║", "║     ║", "╚═════╝"],
}
LOGO = (["~" + " ".join(LOGO_LETTERS[letter][row] for letter in "ZARPO") + "~" for row in range(7)]
        + [" " * 39, "──────── ~L i s t   V i e w e r~ ────────"])


class Canvas:
    def __init__(self):
        self.pixels = [[None] * WIDTH for _ in range(HEIGHT * 2)]
        self.cells = {}  # (column, row) -> (glyph, foreground, background), laid over the pixels

    def pixel(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT * 2:
            self.pixels[y][x] = colour

    def text(self, x, y, string, foreground, background=0):
        for offset, glyph in enumerate(string):
            self.cells[(x + offset, y)] = (glyph, foreground, background)

    def cell(self, x, y):
        if (x, y) in self.cells:
            return self.cells[(x, y)]
        upper, lower = self.pixels[2 * y][x], self.pixels[2 * y + 1][x]
        if upper == lower:
            return (" ", 7, 0) if upper is None else ("█", upper, 0)
        if upper is None:
            return ("▄", lower, 0)
        if lower is None:
            return ("▀", upper, 0)
        if lower < 8:
            return ("▀", upper, lower)
        if upper < 8:
            return ("▄", lower, upper)
        raise ValueError(f"two bright colours in one cell at column {x}, row {y}")


def lettering(canvas, font, word, x, y, gradient, gap, shadow=None):
    """Draws word in a pixel font with one colour per pixel row; a shadow one pixel down and right."""
    shapes = []
    column = x
    for letter in word:
        glyph = font[letter]
        for row, bits in enumerate(glyph):
            for offset, bit in enumerate(bits):
                if bit == "#":
                    shapes.append((column + offset, y + row))
        column += len(glyph[0]) + gap
    filled = set(shapes)
    if shadow is not None:
        for px, py in shapes:
            if (px + 1, py + 1) not in filled:
                canvas.pixel(px + 1, py + 1, shadow)
    for px, py in shapes:
        canvas.pixel(px, py, gradient[py - y])
    return column - gap


def width_of(font, word, gap):
    return sum(len(font[letter][0]) for letter in word) + gap * (len(word) - 1)


STARS = [  # column index, row, glyph, colour: a few faint points of light in the empty space
    (2, 0, "·", 8), (14, 0, "∙", 3), (31, 0, "·", 8), (47, 0, "·", 1), (60, 0, "∙", 8),
    (62, 4, "·", 8), (2, 8, "·", 1), (24, 8, "∙", 8), (45, 8, "·", 3), (61, 8, "·", 8),
    (4, 12, "∙", 8), (21, 12, "·", 1), (40, 12, "·", 8), (61, 12, "∙", 3), (9, 15, "·", 3),
    (14, 17, "·", 8), (52, 15, "∙", 8), (58, 17, "·", 1), (33, 18, "·", 8), (3, 18, "·", 1),
]


def draw(canvas):
    # the big title, centred in the free columns 17-79 (indexes 1-63), on screen rows 2-8
    big_gap = 3
    big_left = 1 + (63 - width_of(BIG_FONT, "ZARPO", big_gap) - 1) // 2
    lettering(canvas, BIG_FONT, "ZARPO", big_left, 2, BIG_GRADIENT, big_gap, BIG_SHADOW)

    # the program's name in small letters between two rules, on screen rows 10-12
    small_gap = 1
    small_width = width_of(SMALL_FONT, "LIST VIEWER", small_gap)
    small_left = 1 + (63 - small_width) // 2
    lettering(canvas, SMALL_FONT, "LIST VIEWER", small_left, 18, SMALL_GRADIENT, small_gap)
    canvas.text(small_left - 5, 10, "░▒▓▒", 1)
    canvas.text(small_left + small_width + 1, 10, "▒▓▒░", 1)

    # the charity's name in a frame, on screen rows 14-17
    name = " The KELVORA Project "
    box_width = len(name) + 8
    box_left = 1 + (63 - box_width) // 2
    top = 13
    canvas.text(box_left, top, "┌" + "─" * (box_width - 2) + "┐", 8)
    for row in (top + 1, top + 2):
        canvas.text(box_left, row, "│", 8)
        canvas.text(box_left + box_width - 1, row, "│", 8)
    canvas.text(box_left, top + 3, "└" + "─" * (box_width - 2) + "┘", 8)
    supporting = " S U P P O R T I N G "
    canvas.text(box_left + (box_width - len(supporting)) // 2, top, supporting, 7)
    name_left = box_left + 4
    canvas.text(name_left, top + 2, name, 15)
    canvas.text(name_left, top + 2, " The ", 7)
    canvas.text(name_left + len(" The KELVORA"), top + 2, " Project ", 7)
    canvas.text(name_left - 2, top + 2, "♥", 12)
    canvas.text(name_left + len(name) + 1, top + 2, "♥", 12)

    for x, y, glyph, colour in STARS:
        if canvas.cell(x, y)[0] != " ":
            raise ValueError(f"a star on the drawing at column {x}, row {y}")
        canvas.text(x, y, glyph, colour)


def write(canvas, path):
    glyphs, foregrounds, backgrounds = [], [], []
    for y in range(HEIGHT):
        row = [canvas.cell(x, y) for x in range(WIDTH)]
        glyphs.append("|" + "".join(glyph for glyph, _, _ in row) + "|")
        foregrounds.append("|" + "".join("%X" % fg for _, fg, _ in row) + "|")
        backgrounds.append("|" + "".join("%X" % bg for _, _, bg in row) + "|")
    with open(path, "w", encoding="utf-8") as out:
        out.write("# The list viewer's splash picture (screen columns 16-79 of rows 1-19; the rest of the\n"
                  "# 80 x 25 screen is blank in white on black) and its monochrome logo.\n"
                  "# Written by make_splash_drawing.py; each row stands between two '|'.\n"
                  "# [glyphs]: the characters; [foreground]: one hexadecimal colour per cell (0-F);\n"
                  "# [background]: one colour per cell (0-7); [logo]: nine lines, '~' toggles the highlight.\n"
                  "# To look at the picture: splash_to_cpp.py --ans splash_drawing.txt splash.ans; zarpoq splash.ans\n")
        for name, rows in (("glyphs", glyphs), ("foreground", foregrounds), ("background", backgrounds),
                           ("logo", ["|" + line + "|" for line in LOGO])):
            out.write(f"[{name}]\n" + "\n".join(rows) + "\n")


def main():
    canvas = Canvas()
    draw(canvas)
    write(canvas, os.path.join(os.path.dirname(os.path.abspath(__file__)), "splash_drawing.txt"))


if __name__ == "__main__":
    main()
