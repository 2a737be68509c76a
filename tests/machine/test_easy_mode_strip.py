"""Easy mode's Boot Priority strip with more boot options than it shows at once: the keys, the wheel
and a drag reach every one of them, and a drag of the last to the front is the order saved."""

import struct

from common import BUILD
from test_easy_mode import BOOT_AREA, END_OF_PATH, LOAD_OPTION_ACTIVE, boot_order, enter_setup, save_and_reset

SHOTS = BUILD / "machine-tests" / "easy-mode-strip"
SHOTS.mkdir(parents=True, exist_ok=True)

# Words that the recogniser reads whole, one per option, in the boot order.
NAMES = ["Amber", "Birch", "Cedar", "Dune", "Ember", "Fjord", "Grove", "Harbor", "Indigo"]
FIRST_NUMBER = 0x60
STRIP_LEFT = 32  # Where the strip's window begins; the pointer held left of it slides the content.


def option(name):
    description = f"Loader {name}\0".encode("utf-16-le")
    return struct.pack("<IH", LOAD_OPTION_ACTIVE, len(END_OF_PATH)) + description + END_OF_PATH


def shown(machine, name):
    return machine.text(BOOT_AREA).find(name)


def wheel_until(machine, turn, name):
    """Turns the wheel over the strip until the option's name shows."""
    middle = ((BOOT_AREA[0] + BOOT_AREA[2]) // 2, (BOOT_AREA[1] + BOOT_AREA[3]) // 2)

    def turned():
        machine.click(*middle, name=turn, changes=False)
        return shown(machine, name)

    return machine.wait_until(turned, f"the wheel to bring {name} into the strip")


def test_the_strip_reaches_the_ninth_option_and_a_drag_of_it_to_the_front_is_saved(machine):
    numbers = [FIRST_NUMBER + index for index in range(len(NAMES))]
    for name, number in zip(NAMES, numbers):
        machine.variables.set(f"Boot{number:04X}", option(name))
    machine.variables.set("BootOrder", struct.pack(f"<{len(numbers)}H", *numbers))
    enter_setup(machine)
    machine.press_until("f7", "Boot Priority", "easy mode")
    machine.wait_for_text(NAMES[0], BOOT_AREA)
    machine.screenshot().save(SHOTS / "strip_start.png")
    assert not shown(machine, NAMES[-1])

    # The keys walk the focus along, and the strip follows it.
    machine.click_text(NAMES[0], BOOT_AREA)
    for _ in NAMES[1:]:
        machine.press("right")
    machine.wait_for_text(NAMES[-1], BOOT_AREA)
    machine.screenshot().save(SHOTS / "strip_end_by_keys.png")

    # The wheel over the strip scrolls it back and forth.
    wheel_until(machine, "wheel-up", NAMES[0])
    last = wheel_until(machine, "wheel-down", NAMES[-1])
    machine.screenshot().save(SHOTS / "strip_end_by_wheel.png")

    # Held against the strip's start, the dragged entry slides past all the others.
    machine.move(*last)
    machine.button(True, changes=False)
    machine.move(STRIP_LEFT // 2, last[1])
    machine.wait_until(lambda: shown(machine, NAMES[0]), "the strip to slide to its start")
    machine.screenshot().save(SHOTS / "strip_dragging.png")
    machine.button(False)
    machine.move(512, 330)
    machine.screenshot().save(SHOTS / "strip_dropped.png")
    text = machine.text(BOOT_AREA)
    assert text.find(NAMES[-1])[0] < text.find(NAMES[0])[0], "the ninth entry is not first"

    save_and_reset(machine)
    order = [number for number in boot_order(machine) if number in numbers]
    assert order == [numbers[-1], *numbers[:-1]]
