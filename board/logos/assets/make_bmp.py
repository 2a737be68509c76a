"""make_bmp.py DRAWING.svg OUTPUT.bmp: with a colour table, which is enough for flat art."""

import io
import subprocess
import sys

from PIL import Image

drawing, output = sys.argv[1:]
png = subprocess.run(["rsvg-convert", drawing], check=True, stdout=subprocess.PIPE).stdout
picture = Image.open(io.BytesIO(png)).convert("RGB")
picture.quantize(method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(output, "BMP")
