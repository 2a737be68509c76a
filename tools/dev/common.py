"""Places and small helpers that all of ./dev's commands share."""

import contextlib
import fcntl
import os
import re
import subprocess
import time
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


# Looks at how many processes want to run, over the moment `busy_cores` measures.
RUN_QUEUE_LOOKS = 10


def busy_cores(seconds=1.0):
    """How many cores' worth of work the processors have over the next moment: the time they were
    busy, by /proc/stat, or the processes that wanted to run, where that is more. The busy time
    cannot tell more work than there are cores; a machine with three times as much work as cores
    reads as merely full by it."""

    def stat():
        return Path("/proc/stat").read_text()

    def times(text):
        fields = [int(field) for field in text.split("\n")[0].split()[1:]]
        idle = fields[3] + fields[4]  # Idle, and waiting for a disk.
        return sum(fields[:8]) - idle, sum(fields[:8])

    def running(text):
        # Less this process, which is running while it reads.
        return int(re.search(r"(?m)^procs_running (\d+)", text)[1]) - 1

    first = stat()
    queue = []
    for _ in range(RUN_QUEUE_LOOKS):
        time.sleep(seconds / RUN_QUEUE_LOOKS)
        last = stat()
        queue.append(running(last))
    (busy, total), (busy_after, total_after) = times(first), times(last)
    busy_time = os.cpu_count() * (busy_after - busy) / max(1, total_after - total)
    return max(busy_time, sum(queue) / len(queue))
