"""Fetches the libraries that are compiled into the driver, from Debian's source packages.

apt is pointed at a private list made from the machine's own sources, so the system's set-up stays
as it is and no root is needed.
"""

import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from common import CACHE, Failure, locked, say

SOURCES = CACHE / "sources"
PACKAGES = ["freetype", "libpng1.6", "zlib", "xz-utils"]


def _write_source_lists(folder):
    apt = Path("/etc/apt")
    for path in [apt / "sources.list", *sorted((apt / "sources.list.d").glob("*"))]:
        if path.suffix == ".sources":
            text = re.sub(r"(?m)^Types:.*$", "Types: deb-src", path.read_text())
        elif path.suffix == ".list" and path.exists():
            text = "".join(f"deb-src{m}\n" for m in re.findall(r"(?m)^deb(\s.*)$", path.read_text()))
        else:
            continue
        (folder / path.name).write_text(text)


def _apt(work, tool, *arguments):
    options = {
        "Dir::Etc::sourcelist": os.devnull,
        "Dir::Etc::sourceparts": work / "parts",
        "Dir::State::lists": work / "lists",
        "Dir::Cache": work / "cache",
    }
    flags = [f"-o{name}={value}" for name, value in options.items()]
    return subprocess.run([tool, *flags, *arguments], cwd=work, capture_output=True, text=True)


def _fetch(work, package):
    listing = _apt(work, "apt-cache", "madison", package).stdout
    # Newest first. A mirror may list a version that it does not hold.
    for version in re.findall(r"\|\s*(\S+)\s*\|.*Sources", listing):
        if _apt(work, "apt-get", "source", f"{package}={version}").returncode == 0:
            tree = next(path for path in work.glob(f"{package}-*") if path.is_dir())
            shutil.move(tree, SOURCES / package)
            return
    raise Failure(f"cannot fetch the source package {package}: check that apt can reach Debian")


def fetch_missing():
    SOURCES.mkdir(parents=True, exist_ok=True)
    with locked(SOURCES / "lock"):
        missing = [package for package in PACKAGES if not (SOURCES / package).exists()]
        if not missing:
            return
        say("Fetching the sources of " + ", ".join(missing))
        with tempfile.TemporaryDirectory(dir=CACHE) as name:
            work = Path(name)
            for folder in ("parts", "lists/partial", "cache"):
                (work / folder).mkdir(parents=True)
            _write_source_lists(work / "parts")
            _apt(work, "apt-get", "update")  # One unreachable source need not stop us.
            for package in missing:
                _fetch(work, package)
