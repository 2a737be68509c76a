"""Leaving setup and booting by the pointer alone: Discard Changes and Exit, the legend's F5, and the
boot tab's order."""

from boot_marks import DISK_MARK, assert_the_stick_booted_first, give_both_loaders
from common import BUILD
from test_exit_and_boot_menus import stored_setup
from test_setup_by_mouse import (PAGE, QUESTION, SWITCH_OFF_X, YES, click_value, open_setup, open_tab,
                                 save_and_reset, value_area, value_of)

SHOTS = BUILD / "machine-tests" / "exit-and-boot-by-mouse"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
LEGEND = (0, 732, 1024, 768)
FIRST_BOOT_OPTION = "Boot Option #1"
# The board names the option after its drive and the stick's label, which the value box cuts short.
STICK = "HARDDISK, US"


def switch_virtualization_off(machine):
    open_tab(machine, "Advanced")
    area = value_area(machine, "Virtualization")
    before = machine.screenshot().crop(area).tobytes()
    machine.click(SWITCH_OFF_X, (area[1] + area[3]) // 2)
    machine.wait_until(lambda: machine.screenshot().crop(area).tobytes() != before, "the switch to move")


def answer_yes(machine, question):
    machine.wait_for_text(question, QUESTION)
    machine.screenshot().save(SHOTS / f"{question.rstrip('?').replace(' ', '_').lower()}.png")
    machine.click(*YES)


def test_discard_changes_and_exit_stores_nothing_and_boots_on(machine):
    machine.boot_into("boot_mark")
    machine.power_on()
    open_setup(machine)
    before = stored_setup(machine)
    switch_virtualization_off(machine)
    open_tab(machine, "Exit")
    machine.click_text("Discard Changes and Exit", PAGE)
    answer_yes(machine, "Quit without saving?")
    machine.wait_for_serial(DISK_MARK)
    assert stored_setup(machine) == before


def test_the_legends_f5_loads_the_defaults_and_they_are_saved(machine):
    machine.boot_into("boot_mark")
    machine.power_on()
    open_setup(machine)
    switch_virtualization_off(machine)
    save_and_reset(machine, ["Virtualization [Enabled]->[Disabled]"])
    open_setup(machine)
    changed = stored_setup(machine)

    machine.click_text("F5: Optimized Defaults", LEGEND)
    answer_yes(machine, "Load Optimized Defaults?")
    machine.wait_until(lambda: "Load Optimized Defaults?" not in machine.text(QUESTION), "the question to go")
    save_and_reset(machine, ["Virtualization [Disabled]->[Enabled]"])
    machine.wait_for_serial(DISK_MARK)
    assert stored_setup(machine) != changed


def test_the_first_option_chosen_on_the_boot_tab_is_booted_first(machine):
    give_both_loaders(machine)
    machine.power_on()
    open_setup(machine)
    open_tab(machine, "Boot")
    left, _, right, _ = value_area(machine, FIRST_BOOT_OPTION)
    assert STICK not in value_of(machine, FIRST_BOOT_OPTION)
    click_value(machine, FIRST_BOOT_OPTION)
    # The row stands low on the page, so its list opens above it; no other row names the stick.
    machine.click_text(STICK, (left, PAGE[1], right, PAGE[3]))
    machine.wait_until(lambda: STICK in value_of(machine, FIRST_BOOT_OPTION), "the stick to come first")
    machine.screenshot().save(SHOTS / "boot_tab.png")
    # The change list leaves the boot order out.
    save_and_reset(machine)
    assert_the_stick_booted_first(machine)
