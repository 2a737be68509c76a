"""./dev test"""

import os
import sys

import building
import lint
from common import BUILD, JOBS, run, say

# Each machine is an emulator with a recogniser reading its screen.
MACHINES_AT_ONCE = max(1, JOBS * 3 // 4)


def add_options(parser):
    parser.add_argument("kind", nargs="?", choices=["host", "machine"], help="only this kind")
    parser.add_argument("pattern", nargs="?", help="only these: a regular expression over the host "
                        "tests' names, or a pytest -k expression for the machine tests")


def _host_tests(pattern):
    say("Host tests")
    only = ["-R", pattern] if pattern else []
    run("ctest", "--test-dir", BUILD / "host", f"-j{JOBS}", "--output-on-failure", "--progress",
        "--no-tests=error", *only, failure="host tests failed")


def _machine_tests(pattern):
    say("Machine tests")
    only = ["-k", pattern] if pattern else []
    run(sys.executable, "-m", "pytest", "tests/machine", "-q", "-rs", f"-n{MACHINES_AT_ONCE}",
        *only, env={**os.environ, "OMP_THREAD_LIMIT": "1"},
        failure="machine tests failed; their screens and logs are in build/machine-tests")


def main(options):
    if options.kind is None:
        say("Lint")
        lint.check_format()
        lint.check_includes()
    if options.kind != "machine":
        building.build("host")
        if options.kind is None:
            lint.check_tidy()
        _host_tests(options.pattern)
    if options.kind != "host":
        building.build("firmware")
        _machine_tests(options.pattern)
