"""./dev test"""

import contextlib
import os
import subprocess
import sys

import building
import lint
from common import BUILD, JOBS, busy_cores, run, say
from qemu import MACHINE_CORES

# Each machine is let in only while each would still get half a core beside the work going on.
SMALLEST_SHARE = 0.5
# A host test that takes longer is stuck, on a quiet machine; the longest, the random input, takes
# about ten minutes there.
HOST_TIME_LIMIT = 900
BUSY_PROCESS = "while True: pass"


def add_options(parser):
    parser.add_argument("kind", nargs="?", choices=["host", "machine"], help="only this kind")
    parser.add_argument("pattern", nargs="?", help="only these: a regular expression over the host "
                        "tests' names, or a pytest -k expression for the machine tests")
    parser.add_argument("--load", type=int, default=0, metavar="N",
                        help="run N busy processes beside the machine tests, to try them on a busy machine")


def host_time_limit():
    """HOST_TIME_LIMIT, longer by as many times as the processors have more work than cores: the
    work going on now, and VORN_JOBS's tests at once."""
    return round(HOST_TIME_LIMIT * max(1.0, (busy_cores() + JOBS) / os.cpu_count()))


def _host_tests(pattern):
    limit = host_time_limit()
    say(f"Host tests, each within {limit} s")
    only = ["-R", pattern] if pattern else []
    run("ctest", "--test-dir", BUILD / "host", f"-j{JOBS}", f"--timeout={limit}", "--output-on-failure",
        "--progress", "--no-tests=error", *only, failure="host tests failed")


def machines_at_once():
    """Three for every four of VORN_JOBS's cores, but no more than leave each machine SMALLEST_SHARE of a core beside
    what the processors are busy with now."""
    cores = os.cpu_count()
    room = (cores / SMALLEST_SHARE - busy_cores()) / MACHINE_CORES
    return max(1, min(JOBS * 3 // 4, int(room)))


@contextlib.contextmanager
def busy_processes(count):
    processes = [subprocess.Popen([sys.executable, "-c", BUSY_PROCESS]) for _ in range(count)]
    if count:
        say(f"{count} busy processes beside the machine tests")
    try:
        yield
    finally:
        for process in processes:
            process.kill()
            process.wait()


def _machine_tests(pattern, load):
    with busy_processes(load):
        machines = machines_at_once()
        say(f"Machine tests, {machines} at once")
        only = ["-k", pattern] if pattern else []
        run(sys.executable, "-m", "pytest", "tests/machine", "-q", "-rs", f"-n{machines}", "--durations=10",
            *only, env={**os.environ, "OMP_THREAD_LIMIT": "1"},
            failure="machine tests failed; their screens and logs are in build/machine-tests")


def main(options):
    if options.kind is None:
        say("Lint")
        lint.check_format()
        lint.check_includes()
        lint.check_globals()
        lint.check_dropped_errors()
        lint.check_protocol_calls()
    if options.kind != "machine":
        building.build("host")
        if options.kind is None:
            lint.check_tidy()
        _host_tests(options.pattern)
    if options.kind != "host":
        building.build("firmware")
        _machine_tests(options.pattern, options.load)
