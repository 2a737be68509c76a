"""Reads the words on a screenshot."""

import csv
import io
import re
import subprocess

from PIL import Image, ImageChops, ImageOps

ENLARGEMENT = 2  # The recogniser is made for print, whose letters are larger.

# Characters that it takes for one another count as the same.
LOOK_ALIKES = str.maketrans("0il|!5", "o1111s")


def _folded(text):
    return re.sub(r"[^\w+%|!]", "", text.lower()).translate(LOOK_ALIKES)


def reads_alike(one, other):
    """Whether two readings are the same text but for case, spacing and look-alike characters."""
    return _folded(one) == _folded(other)


class ScreenText:
    def __init__(self, image, area=None):
        """`area` is (left, top, right, bottom). A small one is read faster and better."""
        self._origin = area[:2] if area else (0, 0)
        red, green, blue = (image.crop(area) if area else image).convert("RGB").split()
        ink = ImageOps.invert(ImageChops.lighter(ImageChops.lighter(red, green), blue))
        picture = io.BytesIO()
        ink.resize((ink.width * ENLARGEMENT, ink.height * ENLARGEMENT), Image.BICUBIC).save(picture, "ppm")
        table = subprocess.run(["tesseract", "-", "-", "--psm", "11", "tsv"], input=picture.getvalue(),
                               capture_output=True, check=True).stdout.decode()
        rows = csv.DictReader(io.StringIO(table), delimiter="\t", quoting=csv.QUOTE_NONE)
        self._words = [row for row in rows if (row["text"] or "").strip()]

    def __str__(self):
        return " ".join(word["text"] for word in self._words)

    def find(self, text):
        """The middle of the word in which the text starts, or None. Case and spacing are ignored."""
        position = _folded(str(self)).find(_folded(text))
        if position < 0:
            return None
        for word in self._words:
            position -= len(_folded(word["text"]))
            if position < 0:
                left, top, width, height = (int(word[field]) for field in ("left", "top", "width", "height"))
                return (self._origin[0] + (left + width // 2) // ENLARGEMENT,
                        self._origin[1] + (top + height // 2) // ENLARGEMENT)
        return None

    def lines(self, tolerance=6):
        """The words grouped by height into lines, top first: (text, left edge, middle height)."""
        lines = []
        for word in sorted(self._words, key=lambda word: (int(word["top"]) + int(word["height"]) // 2,
                                                          int(word["left"]))):
            middle = (int(word["top"]) + int(word["height"]) // 2) // ENLARGEMENT
            left = int(word["left"]) // ENLARGEMENT
            if lines and abs(lines[-1][2] - middle) <= tolerance:
                lines[-1][0].append((left, word["text"]))
            else:
                lines.append([[(left, word["text"])], left, middle])
        placed = []
        for words, _, middle in lines:
            words.sort()
            placed.append((" ".join(text for _, text in words), self._origin[0] + words[0][0],
                           self._origin[1] + middle))
        return placed

    def __contains__(self, text):
        return self.find(text) is not None
