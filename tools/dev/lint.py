"""The checks that read the sources: formatting, the direction of includes, and clang-tidy."""

import hashlib
import json
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from common import BUILD, CACHE, JOBS, ROOT, Failure, run

# Each folder with the folders that it may include, besides itself and those that they may.
LAYERS = {
    "platform": [],
    "resources": ["platform"],
    "graphics": ["platform"],
    "toolkit": ["graphics", "resources"],
    "engine": ["resources"],
    "post": ["engine", "toolkit"],
    "frontend/menu": ["post"],
    "utilities": ["frontend/menu"],
    "update/net": ["platform"],
    "update": ["utilities", "update/net"],
    "frontend/screens": ["update"],
    "driver": ["frontend/screens"],
    "tools": ["engine"],
    "board": ["resources"],
}


def _layer_of(path):
    return max((name for name in LAYERS if path.startswith(name + "/")), key=len, default=None)


def _reach(layer):
    return {layer}.union(*(_reach(lower) for lower in LAYERS[layer]))


def _may_include(source, header):
    upper, lower = _layer_of(source), _layer_of(header)
    if upper is None:  # Tests may include anything.
        return True
    if upper == "board" and "/assets/" in source and lower == "tools":
        return True  # That code runs at build time.
    return lower in _reach(upper)


def source_files():
    listing = run("git", "ls-files", "--cached", "--others", "--exclude-standard", "*.cpp", "*.h",
                  ":!cmake", capture_output=True, text=True).stdout
    return sorted({name for name in listing.split() if (ROOT / name).exists()})


def check_includes():
    wrong = [
        f"{source}: must not include {header}"
        for source in source_files()
        for header in re.findall(r'(?m)^#include "(.*)"', (ROOT / source).read_text())
        if not _may_include(source, header)
    ]
    if wrong:
        print("\n".join(wrong))
        raise Failure("includes point down only: declare what is needed in the lower ports.h")


def check_globals():
    """A global is found by its type, so one keyed by a library type is shared by every module
    that asks for the same type. Tests may do as they like."""
    wrong = [
        f"{source}:{number}: {line.strip()}"
        for source in source_files() if _layer_of(source)
        for number, line in enumerate((ROOT / source).read_text().splitlines(), 1)
        if re.search(r"\bGlobal<\s*(::)?std::", line)
    ]
    if wrong:
        print("\n".join(wrong))
        raise Failure("a Global<> needs a type of its own module: wrap the library type in a struct")


def check_format():
    run("clang-format-19", "--dry-run", "--Werror", *source_files(),
        failure="some files are not formatted: run ./dev format")


def reformat():
    run("clang-format-19", "-i", *source_files())


def _tidy(entry, passed):
    """Returns clang-tidy's complaints. The object file stands for all that a source includes."""
    built = Path(entry["directory"]) / re.search(r" -o (\S+)", entry["command"])[1]
    inputs = [ROOT / ".clang-tidy", Path(entry["file"]), built]
    mark = passed / hashlib.sha256(b"".join(path.read_bytes() for path in inputs)).hexdigest()
    if mark.exists():
        return ""
    result = subprocess.run(["clang-tidy-19", "--quiet", "-p", BUILD / "host", entry["file"]],
                            capture_output=True, text=True)
    if result.returncode != 0:
        return result.stdout or result.stderr
    mark.touch()
    return ""


def check_tidy(below=()):
    """Needs the host stage built. `below` narrows the check to some folders."""
    wanted = {str(ROOT / name) for name in source_files()
              if _layer_of(name) and name.startswith(tuple(below) or "")}
    entries = json.loads((BUILD / "host/compile_commands.json").read_text())
    passed = CACHE / "tidy"
    passed.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(JOBS) as pool:
        reports = pool.map(lambda entry: _tidy(entry, passed),
                           [entry for entry in entries if entry["file"] in wanted])
        complaints = "".join(reports)
    if complaints:
        print(complaints)
        raise Failure("clang-tidy has complaints; they are above")
