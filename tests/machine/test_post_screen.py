"""The POST screen: the logo, the prompt and the keys that it listens for."""

import struct

import pytest

import qemu
from common import BUILD

PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"
EARLY_MESSAGE = "Press DEL or F2 to enter setup, or F8 for the boot menu."
ACCENT = (0xF0, 0x80, 0x40)
ENDLESS = 0xFFFF
DEMO_STARTED = "Demonstration system started"
LOGO = BUILD / "generated/board/logos/logo.bmp"


def power_on_waiting_forever(machine):
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on()
    machine.wait_for_text(PROMPT)
    return machine.screenshot()


def accent_in(screen, box):
    left, top, right, bottom = box
    return sum(screen.getpixel((x, y)) == ACCENT for y in range(top, bottom) for x in range(left, right))


def middle_of(screen):
    width, height = screen.size
    return width // 4, height // 4, width * 3 // 4, height * 3 // 4


def test_tab_leaves_the_logo_for_the_messages_and_ctrl_del_is_no_setup_key(machine):
    screen = power_on_waiting_forever(machine)
    assert accent_in(screen, middle_of(screen)) > 2000, "the logo"

    # Were Ctrl+DEL a setup key, the wait would be over and TAB would no longer count. Of the keys
    # that come within one poll of the POST's timer only the first counts; Ctrl+DEL shows nothing,
    # and the wait for its effect is longer than a poll.
    machine.press("ctrl-delete", changes=False)
    machine.press("tab")
    message = machine.wait_for_text(EARLY_MESSAGE)
    assert machine.wait_for_text("DEMO DISK")[1] > message[1]
    screen = machine.screenshot()
    assert accent_in(screen, middle_of(screen)) == 0
    assert accent_in(screen, (0, 0, screen.width // 2, message[1])) > 200, "the small logo"
    assert PROMPT not in machine.text()

    machine.press("f2")
    machine.wait_until(lambda: EARLY_MESSAGE not in machine.text(), "the end of the wait")


def test_del_ends_the_endless_wait(machine):
    power_on_waiting_forever(machine)
    machine.press("delete")
    machine.wait_until(lambda: PROMPT not in machine.text(), "the end of the wait")


@pytest.mark.parametrize("field, value", [(22, 0x7FFFFFFF), (10, 0xFFFFFFF0), (28, 7)],
                         ids=["height", "pixel offset", "depth"])
def test_a_damaged_logo_is_left_out_and_the_machine_still_boots(machine, tmp_path, field, value):
    logo = LOGO.read_bytes()
    damaged = bytearray(logo)
    struct.pack_into("<I" if field != 28 else "<H", damaged, field, value)
    loader = qemu.built("loader.efi").read_bytes()
    assert loader.count(logo) == 1
    (tmp_path / "loader.efi").write_bytes(loader.replace(logo, bytes(damaged)))
    machine.power_on("-kernel", tmp_path / "loader.efi")

    screens = []

    def booted():
        screens.append(machine.screenshot())
        return DEMO_STARTED in machine.serial()

    machine.wait_until(booted, "the demonstration system")
    assert all(accent_in(screen, middle_of(screen)) == 0 for screen in screens)
