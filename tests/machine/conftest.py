"""The `machine` fixture: a reference board with a state of its own, not yet switched on."""

import re
import shutil

import pytest

from common import BUILD
from machine import Machine


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item):
    report = (yield).get_result()
    if report.when == "call":
        item.failed = report.failed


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
