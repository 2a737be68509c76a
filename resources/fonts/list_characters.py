"""list_characters.py OUTPUT TEXT...: lists the characters beyond ASCII that the texts hold."""

import re
import sys
import unicodedata
from pathlib import Path

ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})")


def characters_of(path):
    text = Path(path).read_text(encoding="utf-8")
    found = set(text) | {chr(int(digits, 16)) for digits in ESCAPE.findall(text)}
    # The categories that begin with C are controls and other codes without a shape.
    return {c for c in found if not c.isascii() and not unicodedata.category(c).startswith("C")}


def main(output, *texts):
    listing = "".join(sorted(set().union(*map(characters_of, texts))))
    output = Path(output)
    if not output.exists() or output.read_text(encoding="utf-8") != listing:
        output.write_text(listing, encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:])
