"""cut_font.py COLLECTION FACE OUTPUT [CHARACTERS]: cuts a font down to what the setup shows."""

import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

# What every font has, as far as the source does: drive names and the forms of other drivers bring
# texts that are in no file of ours.
COMMON_RANGES = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x017F),  # Latin-1 and Latin Extended-A
    (0x0400, 0x045F),  # Cyrillic
    (0x0490, 0x0491),
    (0x2010, 0x203A),  # Dashes, quotes, bullet, ellipsis
    (0x2190, 0x2195),  # Arrows
]
COMMON_SYMBOLS = "€℃℉№™Ωμ−≈≠≤≥■□▲▶▼◀○●★☆✓\ufffd"

# The driver neither shapes nor kerns, and writes only across.
UNUSED_TABLES = ["FFTM", "GDEF", "GPOS", "GSUB", "vhea", "vmtx"]


def main(collection, face, output, characters=None):
    font = TTFont(collection, fontNumber=int(face), lazy=True, recalcTimestamp=False)
    present = font.getBestCmap()

    required = Path(characters).read_text(encoding="utf-8") if characters else ""
    missing = [f"{c} (U+{ord(c):04X})" for c in required if ord(c) not in present]
    if missing:
        sys.exit(f"error: a text below resources/ or board/ has no glyph for {', '.join(missing)}")

    codes = {code for first, last in COMMON_RANGES for code in range(first, last + 1)}
    codes.update(map(ord, COMMON_SYMBOLS + required))

    options = subset.Options(notdef_outline=True, recalc_bounds=True, name_IDs=["*"])
    options.drop_tables += UNUSED_TABLES
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes & present.keys())
    subsetter.subset(font)
    font.save(output)


if __name__ == "__main__":
    main(*sys.argv[1:])
