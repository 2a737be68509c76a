"""Easy mode's Boot Priority strip with more options than it shows at once."""

import struct

from common import BUILD
from test_easy_mode import (BOOT_AREA, END_OF_PATH, LOAD_OPTION_ACTIVE, boot_order, press_until,
                            enter_setup)

SHOTS = BUILD / "machine-tests" / "easy-mode-strip"
SHOTS.mkdir(parents=True, exist_ok=True)

OPTION_COUNT = 9
FIRST_NUMBER = 0x60


def option(name):
    description = (name + "\0").encode("utf-16-le")
    return struct.pack("<IH", LOAD_OPTION_ACTIVE, len(END_OF_PATH)) + description + END_OF_PATH


def test_explore(machine):
    numbers = [FIRST_NUMBER + index for index in range(OPTION_COUNT)]
    for index, number in enumerate(numbers):
        machine.variables.set(f"Boot{number:04X}", option(f"Loader number {index + 1}"))
    machine.variables.set("BootOrder", struct.pack(f"<{len(numbers)}H", *numbers))
    enter_setup(machine)
    press_until(machine, "f7", "Boot Priority", "easy mode")
    machine.wait_for_text("number 1", area=BOOT_AREA)
    machine.screenshot().save(SHOTS / "first.png")
    print(machine.text(BOOT_AREA))
