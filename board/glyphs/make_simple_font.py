"""make_simple_font.py FONT.hex CHARACTERS OUTPUT: writes the body of an HII simple-font package.

It has the scripts and symbols of the text screen, and every character that CHARACTERS lists.
"""

import struct
import sys
from pathlib import Path

ACCENTED_LATIN = range(0x00A1, 0x0180)
CYRILLIC = range(0x0400, 0x0460)
ARROWS = range(0x2190, 0x2196)
BOXES_AND_BLOCKS = range(0x2500, 0x25A0)
SHAPES = range(0x25A0, 0x25D0)
ALWAYS = {*ACCENTED_LATIN, *CYRILLIC, *ARROWS, *BOXES_AND_BLOCKS, *SHAPES}

FONT_ROWS = 16
# They fill up the cell's 19 rows, and put the baseline where the console's own font has it.
ROWS_ABOVE, ROWS_BELOW = 1, 2
WIDE_ATTRIBUTE = 0x02


def read_font(path):
    """The rows of each character: a byte apiece if it is narrow, two if it is wide."""
    entries = (line.split(":") for line in Path(path).read_text(encoding="ascii").split())
    return {int(code, 16): bytes.fromhex(rows) for code, rows in entries}


def fill_cell(code, rows):
    if code in BOXES_AND_BLOCKS:  # Their lines must meet those of the next row.
        return rows[:1] * ROWS_ABOVE + rows + rows[-1:] * ROWS_BELOW
    return bytes(ROWS_ABOVE) + rows + bytes(ROWS_BELOW)


def narrow_glyph(code, rows):
    return struct.pack("<HB19s", code, 0, fill_cell(code, rows))


def wide_glyph(code, rows):
    left, right = fill_cell(code, rows[0::2]), fill_cell(code, rows[1::2])
    return struct.pack("<HB19s19s3x", code, WIDE_ATTRIBUTE, left, right)


def main(font_path, characters, output):
    font = read_font(font_path)
    listed = set(map(ord, Path(characters).read_text(encoding="utf-8")))
    codes = sorted((ALWAYS | listed) & font.keys())
    narrow = [narrow_glyph(code, font[code]) for code in codes if len(font[code]) == FONT_ROWS]
    wide = [wide_glyph(code, font[code]) for code in codes if len(font[code]) == 2 * FONT_ROWS]
    Path(output).write_bytes(struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide))


if __name__ == "__main__":
    main(*sys.argv[1:])
