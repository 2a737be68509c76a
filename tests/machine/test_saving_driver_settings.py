"""Saves on the plain machine, whose drivers have forms of their own: F10's list names every
driver's change and the boot order's in plain text, and a save hands the network boot driver
nothing it already has, so it adds no boot option."""

import struct

from boot_marks import give_both_loaders
from common import BUILD
from test_ovmf_forms_in_setup import PAGE_TITLE, find_on_page
from test_setup_by_mouse import CHANGE_LIST, DIALOG, PAGE, open_setup, open_tab, value_area, value_of

SHOTS = BUILD / "machine-tests" / "saving-driver-settings"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
NO_CHANGES = "You have not made any changes"
SAVES = 3
SECURE_BOOT_FORM = "Secure Boot Configuration"


def boot_order(machine):
    stored = machine.variables.get("BootOrder") or b""
    return list(struct.unpack(f"<{len(stored) // 2}H", stored))


def open_the_save_dialog(machine):
    machine.press_until("f10", "Save configuration", "the save dialog", DIALOG)
    return machine.text(CHANGE_LIST)


def press_ok(machine):
    """Ok has the focus when the dialog opens."""
    resets = machine.resets()
    machine.press("ret", changes=False)  # The machine resets: what shows next is no sign of the key.
    machine.wait_until(lambda: machine.resets() > resets, "the reset after the save")


def test_saving_three_times_adds_no_boot_option(machine):
    machine.power_on()
    open_setup(machine)
    options = [boot_order(machine)]
    for save in range(SAVES):
        changes = open_the_save_dialog(machine)
        machine.screenshot().save(SHOTS / f"save_{save}.png")
        assert changes.find(NO_CHANGES), str(changes)
        press_ok(machine)
        open_setup(machine)
        options.append(boot_order(machine))
    assert options == [options[0]] * (SAVES + 1)


def choose_in_form(machine, prompt, choice, shown=None):
    """Opens the row's drop-down and clicks the choice, which the list shows below the row or, at
    the foot of the page, above it. The row then reads the choice, or its start `shown` where the
    value box is narrower than the choice's name."""
    left, top, right, bottom = value_area(machine, prompt)
    machine.click((left + right) // 2, (top + bottom) // 2)
    machine.click_text(choice, (left, PAGE[1], right, PAGE[3]))
    shown = shown or choice
    machine.wait_until(lambda: shown in value_of(machine, prompt), f"{prompt} to read {shown}")


def turn_above_4g_decoding_off(machine):
    """A drop-down whose options have the toolkit's colours."""
    open_tab(machine, "Advanced")
    choose_in_form(machine, "Above 4G Decoding", "Disabled")
    machine.screenshot().save(SHOTS / "above_4g_decoding.png")


def choose_custom_secure_boot_mode(machine):
    open_tab(machine, "Advanced")
    machine.click(*find_on_page(machine, SECURE_BOOT_FORM))
    machine.wait_for_text(SECURE_BOOT_FORM, PAGE_TITLE)
    choose_in_form(machine, "Secure Boot Mode", "Custom Mode")
    machine.screenshot().save(SHOTS / "secure_boot_mode.png")
    machine.press("esc")
    machine.wait_until(lambda: SECURE_BOOT_FORM not in machine.text(PAGE_TITLE), "the advanced page again")


def put_the_stick_first(machine):
    """The disk's option comes first, and the stick's second. The row shows the start of an
    option's name, after its drive's model, cut with an ellipsis."""
    open_tab(machine, "Boot")
    machine.wait_until(lambda: "HARDDISK, DE" in value_of(machine, "Boot Option #1"), "the disk first")
    choose_in_form(machine, "Boot Option #1", "USB STICK", shown="HARDDISK, US")
    machine.screenshot().save(SHOTS / "boot_order.png")


def test_f10_lists_a_board_setting_a_secure_boot_setting_and_the_boot_order(machine):
    give_both_loaders(machine)
    machine.power_on()
    open_setup(machine)
    turn_above_4g_decoding_off(machine)
    choose_custom_secure_boot_mode(machine)
    put_the_stick_first(machine)

    changes = open_the_save_dialog(machine)
    machine.screenshot().save(SHOTS / "change_list.png")
    for line in ("Above 4G Decoding [Enabled]->[Disabled]",
                 "Secure Boot Mode [Standard Mode]->[Custom Mode]",
                 "Boot Option #1 [UEFI: QEMU HARDDISK, DEMO DISK",
                 "->[UEFI: QEMU HARDDISK, USB STICK",
                 "Boot Option #2 [UEFI: QEMU HARDDISK, USB STICK"):
        assert changes.find(line), str(changes)
    # Nothing of the colour tags of the switch's two options.
    for colour in ("FFA5D6A7", "FFEF9A9A"):
        assert not changes.find(colour), str(changes)
