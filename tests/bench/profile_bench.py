"""Where the time goes, in the machine: the profile build (platform/hardware/profile.h) writes the
time-stamp counter's marks of a boot with timeout 0, and for each key in setup the time of each step
of its answer, to the serial line. This prints them as tables; it has no figures with limits, which
are the other benchmarks'. Its figures are the guest's own clock, and so slower than they would be
on a real board by as much as the emulation is."""

import re
import statistics
import struct
import sys
import tempfile
from pathlib import Path

import building
import qemu
from boot_bench import time_to_loader
from disks import REMOVABLE_LOADER
from machine import Machine
from setup_keys_bench import ENDLESS, OUR_PAGE_TEXT, PROMPT, _turn_slides_off
from variable_store import VariableStore

SAMPLES = 6
RATE = re.compile(r"profile cycles-per-ms (\d+)")
MARK = re.compile(r"profile mark (\d+) ([^\r\n]+)")
ANSWER = re.compile(r"profile answer ms total ([\d.]+)((?: [a-z]+ [\d.]+)+)")


def _answers(serial, start):
    """Each answer after `start` in the serial log, as {step: ms}, with "total"."""
    answers = []
    for found in ANSWER.finditer(serial, start):
        words = found[2].split()
        answers.append({"total": float(found[1]), **{words[i]: float(words[i + 1]) for i in range(0, len(words), 2)}})
    return answers


def _boot_marks(folder):
    state = qemu.State(folder)
    state.disk.write(REMOVABLE_LOADER, qemu.built("guest_boot_mark.efi").read_bytes())
    VariableStore(state.variables).set("Timeout", struct.pack("<H", 0))
    time_to_loader(state, board=True)  # Settles the variables.
    time_to_loader(state, board=True)
    serial = state.serial_log.read_text("latin-1")
    rate = RATE.search(serial)
    if not rate:
        sys.exit("the profile build wrote no counter rate before the loader")
    per_ms = int(rate[1])
    return per_ms, [(int(counter) / per_ms, what) for counter, what in MARK.findall(serial)]


def _median_answer(machine, keys):
    start = len(machine.serial())
    for sample in range(SAMPLES):
        machine.press(keys[sample % len(keys)])
    answers = _answers(machine.serial(), start)
    if not answers:
        sys.exit("the profile build wrote no answers to the keys")
    return {step: statistics.median(answer[step] for answer in answers) for step in answers[0]}


def _setup_answers(folder):
    with Machine(folder) as machine:
        _turn_slides_off_before_power_on(machine)
        machine.power_on()
        machine.wait_for_text(PROMPT)
        start = len(machine.serial())
        machine.press("delete")
        machine.wait_for_text(OUR_PAGE_TEXT, still=True)
        serial = machine.serial()
        entry = _answers(serial, start)[:1]
        setup_marks = MARK.findall(serial, start)
        page = _median_answer(machine, ["right", "left"])
        focus = _median_answer(machine, ["down", "up"])
    return entry, setup_marks, page, focus


def _turn_slides_off_before_power_on(machine):
    # The board writes its Setup variable on the first boot: one boot to the prompt makes it.
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on()
    machine.wait_for_text(PROMPT)
    machine.power_off()
    _turn_slides_off(machine)


def _print_answer(what, answer):
    steps = "  ".join(f"{step} {ms:.1f}" for step, ms in answer.items() if step != "total")
    print(f"{what}: {answer['total']:.1f} ms of the guest's clock; {steps}")


def main():
    building.build_profile_firmware()
    qemu.FIRMWARE = building.PROFILE_FIRMWARE
    with tempfile.TemporaryDirectory() as folder:
        per_ms, marks = _boot_marks(Path(folder) / "boot")
        entry, setup_marks, page, focus = _setup_answers(Path(folder) / "setup")
    print("Profile of a boot with timeout 0, in ms from power-on by the guest's clock:")
    last = 0.0
    for ms, what in marks:
        print(f"  {ms:9.1f}  (+{ms - last:7.1f})  {what}")
        last = ms
    print("Marks from DEL to setup's first page, in ms of the guest's clock after the first:")
    first = int(setup_marks[0][0]) if setup_marks else 0
    for counter, what in setup_marks:
        print(f"  {(int(counter) - first) / per_ms:9.1f}  {what}")
    print("Profile of answers in setup, page animation off:")
    if entry:
        _print_answer("  DEL to the first page at rest", entry[0])
    _print_answer("  opening a page (Right, Left), median", page)
    _print_answer("  a focus move (Down, Up), median", focus)


if __name__ == "__main__":
    main()
