"""Leaving setup and booting from its menus: F8's list, Exit Without Saving through the front page,
F5's defaults, the boot tab's order, and setup entered again in the same boot."""

from boot_marks import DISK_MARK, STICK_MARK, assert_the_stick_booted_first, give_both_loaders
from common import BUILD
from front_page import WINDOW, enter_setup, leave_setup
from variable_store import SETUP
from window import focus_row, go_to_tab

SHOTS = BUILD / "machine-tests" / "exit-and-boot-menus"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)


# Where the boot menu's list stands. Read alone, as the black around it puts the reader off.
BOOT_MENU_AREA = (240, 230, 780, 580)


def press_until(machine, key, text, what, area=None):
    return machine.press_until(key, text, what, area)


def flip_a_switch(machine):
    """On the advanced tab, whose first row is a switch and has the focus."""
    go_to_tab(machine, "Advanced")
    machine.wait_for_text("Virtualization")
    machine.press("ret")  # Waits for the switch to move.


def stored_setup(machine):
    return machine.variables.get("Setup", vendor=SETUP)


def test_f8_lists_the_entries_then_enter_setup_and_boots_the_choice_first(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    give_both_loaders(machine)
    machine.power_on()
    press_until(machine, "f8", "Enter Setup", "the boot menu", BOOT_MENU_AREA)
    listed = machine.text(BOOT_MENU_AREA)
    machine.screenshot().save(SHOTS / "f8_menu.png")
    for entry in ("DEMO DISK", "USB STICK"):
        assert listed.find(entry), f"{entry} is not listed"
    assert listed.find("Enter Setup")[1] > listed.find("USB STICK")[1], "Enter Setup is not last"
    machine.click_text("USB STICK", BOOT_MENU_AREA)
    assert_the_stick_booted_first(machine, "the choice")


def test_exit_without_saving_stores_nothing_and_boots_on(machine):
    machine.boot_into("boot_mark")
    machine.power_on()
    enter_setup(machine)
    before = stored_setup(machine)
    flip_a_switch(machine)
    leave_setup(machine)
    machine.wait_for_serial(DISK_MARK)
    assert stored_setup(machine) == before


def save_and_reset(machine):
    """F10, and Ok on the list of changes, which must name the setting."""
    place = press_until(machine, "f10", "Virtualization", "the change list")
    machine.press("ret", changes=False)  # The machine resets: what shows next is no sign of the key.
    return place


def test_f5_loads_the_defaults_and_they_are_saved(machine):
    """The switch is saved away from its default, then F5 brings it back, and that is saved."""
    machine.boot_into("boot_mark")
    machine.power_on()
    enter_setup(machine)
    flip_a_switch(machine)
    save_and_reset(machine)
    machine.wait_until(lambda: machine.resets() > 0, "the reset after the save")
    enter_setup(machine)
    changed = stored_setup(machine)

    press_until(machine, "f5", "Load Optimized Defaults?", "the defaults question")
    machine.screenshot().save(SHOTS / "f5_question.png")
    machine.press("left", "ret")
    machine.wait_until(lambda: not machine.text().find("Load Optimized Defaults?"), "the question to go")
    save_and_reset(machine)
    machine.screenshot().save(SHOTS / "f5_changes.png")
    machine.wait_for_serial(DISK_MARK)
    assert stored_setup(machine) != changed


def test_the_boot_tabs_first_option_is_booted_first(machine):
    give_both_loaders(machine)
    machine.power_on()
    enter_setup(machine)
    go_to_tab(machine, "Boot")
    focus_row(machine, "Boot Option #1")
    machine.press("ret")
    # The option's name, after its drive and its label, takes two lines of the list.
    machine.wait_for_text("STICK")
    machine.screenshot().save(SHOTS / "boot_tab.png")
    machine.press("down", "ret")
    # The change list leaves the boot order out.
    machine.press("f10")
    machine.wait_for_text("Save configuration and reset?")
    machine.press("ret", changes=False)  # The machine resets.
    assert_the_stick_booted_first(machine)


def test_setup_is_left_and_entered_again_in_one_boot(machine):
    machine.boot_into("stick_mark", machine.stick)
    machine.power_on(disks=[])
    enter_setup(machine)
    for time in (1, 2):
        leave_setup(machine)
        machine.wait_until(lambda: machine.serial().count(STICK_MARK) == time, "the stick's loader")
        machine.wait_for_text(WINDOW)
    assert machine.resets() == 0
