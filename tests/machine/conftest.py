"""The `machine` fixture: a reference board with a state of its own, not yet switched on. Also how
slow this machine runs the firmware, measured once a run, and each test's time limit."""

import os
import re
import shutil
import signal
import struct
import tempfile
import time

import pytest

import machine as board_module
from common import BUILD, busy_cores
from machine import Machine, scaled
from qemu import MACHINE_CORES

# On a quiet machine, the POST screen's logo shows this many seconds after QEMU is started: measured
# on the 15-core build machine with little else running, where it took 6.4 to 7.0 s over six boots
# (the fastest is the reference).
QUIET_SECONDS_TO_THE_LOGO = 6.4
ACCENT = (0xF0, 0x80, 0x40)
LOGO_PIXELS = 2000  # Of the accent, in the middle of the screen, once the logo is there.
ENDLESS = 0xFFFF

# A test that takes longer has a machine that is stuck: it fails with its screen and its serial log.
# In seconds on a quiet machine; `@pytest.mark.time_limit(seconds)` sets another.
TIME_LIMIT = 300
# A call that does not come back (QEMU's monitor that no longer answers) is broken off this much later.
HANG_MARGIN = 60


def pytest_configure(config):
    config.addinivalue_line("markers", "time_limit(seconds): the test's own limit, on a quiet machine")
    # Measured once a run: by the controller of pytest-xdist's workers, which inherit the result.
    if not hasattr(config, "workerinput") and not os.environ.get("VORN_MACHINE_SLOWNESS"):
        slowness = measured_slowness(int(getattr(config.option, "numprocesses", None) or 1))
        os.environ["VORN_MACHINE_SLOWNESS"] = f"{slowness:.2f}"
        board_module.SLOWNESS = slowness


def _logo_shows(board):
    screen = board.screenshot().convert("RGB")
    width, height = screen.size
    middle = screen.crop((width // 4, height // 4, width * 3 // 4, height * 3 // 4))
    return sum(count for count, colour in middle.getcolors(width * height) if colour == ACCENT) > LOGO_PIXELS


def measured_slowness(machines):
    """How many times longer than on a quiet machine things take here, never less than 1: as the
    POST screen's logo takes to show, and as the share of the processors that each of so many
    machines at once will get beside the work that is going on, whichever is more."""
    share = (busy_cores() + machines * MACHINE_CORES) / os.cpu_count()
    with tempfile.TemporaryDirectory() as folder, Machine(folder) as board:
        board.variables.set("Timeout", struct.pack("<H", ENDLESS))
        started = time.monotonic()
        board.power_on()
        board.wait_until(lambda: _logo_shows(board), "the POST screen's logo")
        seconds = time.monotonic() - started
    return max(1.0, seconds / QUIET_SECONDS_TO_THE_LOGO, share)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item):
    report = (yield).get_result()
    if report.when == "call":
        item.failed = report.failed


class TimeLimit(Exception):
    pass


def _time_limit(item):
    marker = item.get_closest_marker("time_limit")
    return scaled(marker.args[0] if marker else TIME_LIMIT)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    """The machine's waits fail once the limit has passed, so that its screen can still be taken; a
    call that hangs is broken off by an alarm a little later."""
    limit = _time_limit(item)
    if board := item.funcargs.get("machine"):
        board.deadline = time.monotonic() + limit

    def alarm(*_):
        raise TimeLimit(f"the test took longer than its limit of {limit:.0f} s and was broken off")

    previous = signal.signal(signal.SIGALRM, alarm)
    signal.setitimer(signal.ITIMER_REAL, limit + HANG_MARGIN)
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


@pytest.fixture
def machine(request, tmp_path):
    evidence = BUILD / "machine-tests" / re.sub(r"\W+", "-", request.node.name).strip("-")
    shutil.rmtree(evidence, ignore_errors=True)
    with Machine(tmp_path) as board:
        yield board
        crash = board.crash()
        if crash or getattr(request.node, "failed", False):
            board.keep_evidence(evidence)
        assert not crash, f"the firmware crashed: {crash}"
    shutil.rmtree(tmp_path)


def pytest_terminal_summary(terminalreporter):
    terminalreporter.write_line(f"machine slowness: {os.environ.get('VORN_MACHINE_SLOWNESS')}, "
                                "by which every wait of the machine tests was longer")
