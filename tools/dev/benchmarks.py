"""./dev bench

A benchmark is tests/bench/<name>_bench.cpp (on the host) or <name>_bench.py (in QEMU). It prints
each figure as a line: "figure", what, measured, at most; separated by tabs. With no names, the table
also holds the size of setup.efi, which every image must keep within.
"""

import os
import subprocess
import sys

import building
from common import BUILD, ROOT, Failure, run, say

MEBIBYTE = 1024 * 1024
LARGEST_IMAGE_MIB = 2  # The driver must fit beside the rest of a board's firmware in its flash.


def add_options(parser):
    parser.add_argument("names", nargs="*", help="only these benchmarks")


def _figures(source):
    say(f"Measuring {source.stem}")
    if source.suffix == ".cpp":
        building.build("bench", targets=[source.stem])
        command = [BUILD / "bench" / source.stem]
    else:
        building.build("firmware")
        command = [sys.executable, source]
    search_path = f"{ROOT / 'tools/dev'}:{ROOT / 'tests/machine'}"
    output = run(*command, stdout=subprocess.PIPE, text=True, env={**os.environ, "PYTHONPATH": search_path}).stdout
    rows = [line.split("\t") for line in output.splitlines() if line.startswith("figure\t")]
    # What else a benchmark prints (a profile, say) is for the reader.
    for line in output.splitlines():
        if not line.startswith("figure\t"):
            print(line)
    return [(what, float(measured), float(limit)) for _, what, measured, limit in rows]


def _image_size():
    building.build("firmware")
    size = (BUILD / "firmware" / "setup.efi").stat().st_size
    return ("size of setup.efi, in MiB", size / MEBIBYTE, LARGEST_IMAGE_MIB)


def main(options):
    sources = [path for path in sorted((ROOT / "tests/bench").glob("*_bench.*"))
               if not options.names or path.stem.removesuffix("_bench") in options.names]
    if not sources:
        raise Failure("no such benchmark in tests/bench")
    figures = [figure for source in sources for figure in _figures(source)]
    if not options.names:
        figures.append(_image_size())
    if not figures:
        return

    width = max(len(what) for what, _, _ in figures)
    print(f"\n{'':{width}}  measured   at most")
    for what, measured, limit in figures:
        print(f"{what:{width}}  {measured:8.2f}  {limit:8.2f}  {'missed' if measured > limit else 'holds'}")
    if any(measured > limit for _, measured, limit in figures):
        raise Failure("a target was missed; measure again on a quiet machine, then profile")
