"""Builds, runs and tests Vorn Setup. Every command first installs the Debian packages it lacks."""

import argparse
import sys

import benchmarks
import building
import fuzzing
import lint
import running
import testing
from common import Failure, say


def _build(options):
    building.build(options.stage, targets=options.targets)
    if options.stage == "firmware" and not options.targets:
        say("Built build/firmware/setup.efi and build/firmware/board.fv")


def _lint(options):
    lint.check_format()
    lint.check_includes()
    lint.check_globals()
    lint.check_dropped_errors()
    lint.check_protocol_calls()
    if not options.quick:
        building.build("host")
        lint.check_tidy(options.folders)


def _parser():
    parser = argparse.ArgumentParser(prog="./dev", description=__doc__)
    commands = parser.add_subparsers(required=True, metavar="COMMAND")

    def command(name, action, summary):
        sub = commands.add_parser(name, help=summary, description=summary)
        sub.set_defaults(action=action)
        return sub

    running.add_options(command("run", running.main, "build, and start the machine in QEMU"))
    testing.add_options(command("test", testing.main, "lint, host tests and machine tests"))

    sub = command("build", _build, "build the driver and the reference board, or another stage")
    sub.add_argument("stage", nargs="?", default="firmware", choices=building.STAGES)
    sub.add_argument("targets", nargs="*", help="only these targets of the stage")

    sub = command("lint", _lint, "check formatting, include direction and clang-tidy's rules")
    sub.add_argument("--quick", action="store_true", help="leave out clang-tidy")
    sub.add_argument("folders", nargs="*", help="run clang-tidy only below these")

    command("format", lambda _: lint.reformat(), "format the sources")
    fuzzing.add_options(command("fuzz", fuzzing.main, "run the fuzzers"))
    benchmarks.add_options(command("bench", benchmarks.main, "measure speed against its targets"))
    command("install", lambda _: None, "only install the packages")
    return parser


def main():
    options = _parser().parse_args()
    try:
        options.action(options)
    except Failure as failure:
        sys.exit(f"dev: {failure}")
    except KeyboardInterrupt:
        sys.exit(130)


if __name__ == "__main__":
    main()
