"""Places and small helpers that all of ./dev's commands share."""

import contextlib
import fcntl
import os
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build"
CACHE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "vorn-setup"
JOBS = int(os.environ.get("VORN_JOBS") or os.cpu_count())


class Failure(Exception):
    """Ends the command with one line that says what to do."""


def say(text):
    print(f"== {text}", flush=True)


def run(*command, failure=None, **options):
    words = [str(word) for word in command]
    try:
        result = subprocess.run(words, cwd=ROOT, **options)
    except FileNotFoundError:
        raise Failure(f"{words[0]} is missing: run ./dev install") from None
    if result.returncode != 0:
        raise Failure(failure or f"{Path(words[0]).name} failed; its messages are above")
    return result


@contextlib.contextmanager
def locked(path):
    with open(path, "w") as file:
        fcntl.flock(file, fcntl.LOCK_EX)
        yield
