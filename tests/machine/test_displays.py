"""Setup and its text boxes on other display devices than the board's own: QEMU's standard VGA
lists its 1024x600 mode before 1024x768 and starts the firmware's console at 1280x800."""

import struct

import pytest

from test_password_prompt import ENDLESS, ENGINE, passwords

DESIGN = (1024, 768)
BOX_BLUE = (0x00, 0x00, 0x98)  # The password box's background, attribute 0x1F.
CENTRE_SLACK = 24  # Pixels: a box in whole text cells cannot always sit exactly in the middle.


def has_box(screen):
    return BOX_BLUE in {colour for _, colour in screen.convert("RGB").getcolors(1 << 24)}


def box_centre(screen):
    """The middle of the blue box's pixels."""
    width, height = screen.size
    pixels = screen.convert("RGB").load()
    blue = [(x, y) for y in range(0, height, 2) for x in range(0, width, 2) if pixels[x, y] == BOX_BLUE]
    assert blue, "no password box on the screen"
    xs, ys = [x for x, _ in blue], [y for _, y in blue]
    return (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2


def test_setup_takes_1024x768_on_the_standard_vga(machine):
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on(display="vga")
    machine.press_until("delete", "Hardware Monitor", "the advanced-mode window")
    assert machine.screenshot().size == DESIGN


# Setup switches the screen to its own mode before it asks for the password.
@pytest.mark.parametrize("display", ["ramfb", "vga"])
def test_the_password_box_at_the_entry_into_setup_is_in_the_middle_of_the_screen(machine, display):
    machine.variables.set("OXADOVSetup", passwords(administrator="Vorn"), vendor=ENGINE)
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on(display=display)
    start = len(machine.serial())

    def press_and_look():
        machine.press("delete")
        return "Enter Password" in machine.serial()[start:]

    machine.wait_until(press_and_look, "the password question")
    screen = machine.wait_until(lambda: has_box(shot := machine.screenshot()) and shot,
                                "the password box")
    x, y = box_centre(screen)
    width, height = screen.size
    assert abs(x - width / 2) <= CENTRE_SLACK and abs(y - height / 2) <= CENTRE_SLACK, \
        f"the box's middle is at {x:.0f},{y:.0f} on a {width}x{height} screen"

    machine.type("vorn")
    machine.press("ret")
    machine.wait_for_text("Hardware Monitor")
    assert machine.screenshot().size == DESIGN
