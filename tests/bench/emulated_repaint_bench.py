"""What showing and repainting a busy page costs on the emulated processor, where setup really runs.

The guest builds the page of rendering_bench.cpp twice, the second time with its glyphs known, and
then repaints it from its caches. Each figure is in milliseconds.
"""

import tempfile
from pathlib import Path

from machine import Machine

# A page should show well within the tenth of a second in which a change feels instant, and a
# repaint should fit into one frame.
FIGURES = [
    ("showing a busy page in the machine, glyphs included", 40),
    ("showing it once more", 50),
    ("repainting it from its caches", 16),
]
REPORT = r"first shown in (\d+) us, shown in (\d+) us, painted in (\d+) us"


def main():
    with tempfile.TemporaryDirectory() as folder, Machine(Path(folder)) as machine:
        machine.boot_into("repaint_page")
        machine.power_on()
        found = machine.wait_for_serial(REPORT)
    for group, (what, most) in enumerate(FIGURES, start=1):
        print(f"figure\t{what}, in milliseconds\t{int(found[group]) / 1000}\t{most}")


if __name__ == "__main__":
    main()
