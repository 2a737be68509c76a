"""The graphical setup on the machine by the keyboard alone: every tab and a sub-page, a switch, a
one-of, a number and a text, F10's list and Ok; after the reset the values are stored and shown,
and "Last Modified" lists what was saved, but not a setting that was changed and changed back."""

import datetime

import window
from common import BUILD
from top_bar import focus_tool
from test_setup_by_mouse import CHANGE_LIST, DIALOG, PAGE, TABS, VALUES, ROW_HALF_HEIGHT
from variable_store import SETUP

SHOTS = BUILD / "machine-tests" / "setup-by-keyboard"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
HELP_LINE = (16, 666, 792, 696)  # Under the page: the help of the row that has the focus.
TAB_ORDER = list(TABS)
START_TAB = "Main"
LAST_MODIFIED = (136, 200, 888, 596)  # The list of the "Last modified" dialog.
HELP = {"Virtualization": "Lets an operating system run virtual machines",
        "SATA Mode": "AHCI suits one drive on each port",
        "Resizable BAR": "Lets the processor reach all of the graphics card",
        "CPU Configuration": "The processor's features and power saving",
        "Setup Prompt Timeout": "How many seconds to wait for the setup key",
        "Owner Name": "Shown at power-on, so that a lost machine"}
SAVED_LINES = ["Virtualization [Enabled]->[Disabled]", "SATA Mode [AHCI]->[RAID]",
               "Setup Prompt Timeout [", "]->[7]", "Owner Name []->[Vorn]"]


def open_setup(machine):
    machine.press_until("delete", TABS[START_TAB], "the advanced-mode window", PAGE)


def go_to_tab(machine, name, current):
    """Left or right, one tab at a time, each page waited for."""
    here, there = TAB_ORDER.index(current), TAB_ORDER.index(name)
    step = 1 if there > here else -1
    for index in range(here + step, there + step, step):
        window.go_to_tab(machine, TAB_ORDER[index])
        machine.wait_for_text(TABS[TAB_ORDER[index]], PAGE)
    return name


def focus(machine, prompt, key="down"):
    """Moves the focus with the key until the help line tells that the prompt's row has it."""

    def moved():
        if machine.text(HELP_LINE).find(HELP[prompt]):
            return True
        machine.press(key)
        return False

    machine.wait_until(moved, f"the focus on {prompt}")


def value_area(machine, prompt):
    y = machine.wait_for_text(prompt, PAGE)[1]
    return VALUES[0], y - ROW_HALF_HEIGHT, VALUES[1], y + ROW_HALF_HEIGHT


def wait_for_value(machine, prompt, value):
    machine.wait_until(lambda: value in machine.text(value_area(machine, prompt)), f"{prompt} to read {value}")


def choose(machine, prompt, key, value):
    """Opens the focused row's drop-down, which lights the current choice, moves and takes."""
    machine.press("ret")
    machine.wait_for_text(value, (VALUES[0], 0, VALUES[1], PAGE[3]))
    machine.press(key, "ret")
    wait_for_value(machine, prompt, value)


def enter_value(machine, prompt, text):
    """Enter, each character judged by the words that the field reads, and Enter once the field
    reads all of it. The focused field already wears its caret and its frame, so neither Enter
    shows: each is pressed once, and the save's list tells whether the value was taken."""
    area = value_area(machine, prompt)
    machine.press("ret", changes=False)
    machine.type(text, area=area)
    wait_for_value(machine, prompt, text)
    machine.press("ret", changes=False)


def edit_the_advanced_page(machine):
    """A switch, a one-of, a one-of changed and changed back, and a sub-page and back."""
    focus(machine, "Virtualization", "up")
    area = value_area(machine, "Virtualization")
    machine.press("ret", area=area)  # The switch moves.

    focus(machine, "SATA Mode")
    choose(machine, "SATA Mode", "down", "RAID")
    focus(machine, "Resizable BAR")
    choose(machine, "Resizable BAR", "up", "Disabled")
    # A list that was shown and cancelled is not what the save logs.
    machine.press("f10")
    machine.wait_for_text("Resizable BAR", CHANGE_LIST)
    machine.press("esc")
    machine.wait_until(lambda: "Save configuration" not in machine.text(DIALOG), "the dialog to close")
    choose(machine, "Resizable BAR", "down", "Enabled")
    machine.screenshot().save(SHOTS / "advanced.png")

    focus(machine, "CPU Configuration")
    machine.press("ret")
    machine.wait_for_text("SMT Mode", PAGE)
    machine.screenshot().save(SHOTS / "cpu_configuration.png")
    machine.press("esc")
    machine.wait_for_text("Board Settings", PAGE)


def open_last_modified(machine):
    focus_tool(machine, "Last Modified")
    machine.press("ret")
    machine.wait_for_text("Show the items that you last modified", DIALOG)


def test_the_keyboard_alone_walks_the_tabs_edits_saves_and_lists_the_changes(machine):
    machine.power_on()
    open_setup(machine)
    tab = go_to_tab(machine, TAB_ORDER[0], START_TAB)
    tab = go_to_tab(machine, TAB_ORDER[-1], tab)
    tab = go_to_tab(machine, "Advanced", tab)
    edit_the_advanced_page(machine)

    tab = go_to_tab(machine, "Boot", tab)
    focus(machine, "Setup Prompt Timeout", "up")
    enter_value(machine, "Setup Prompt Timeout", "7")
    tab = go_to_tab(machine, "Tools", tab)
    focus(machine, "Owner Name")
    enter_value(machine, "Owner Name", "Vorn")

    setup_before = machine.variables.get("Setup", SETUP)
    machine.press("f10")
    machine.wait_for_text("Save configuration", DIALOG)
    changes = machine.text(CHANGE_LIST)
    machine.screenshot().save(SHOTS / "change_list.png")
    for line in SAVED_LINES:
        assert line in changes, str(changes)
    assert "Resizable BAR" not in changes, str(changes)
    machine.press("ret", changes=False)  # Ok has the focus; the machine resets.
    machine.wait_until(lambda: machine.resets(), "the reset")

    assert machine.variables.get("Setup", SETUP) != setup_before
    assert machine.variables.get("Timeout") == (7).to_bytes(2, "little")
    open_setup(machine)
    tab = go_to_tab(machine, "Advanced", START_TAB)
    wait_for_value(machine, "SATA Mode", "RAID")
    tab = go_to_tab(machine, "Tools", tab)
    focus(machine, "Owner Name")
    wait_for_value(machine, "Owner Name", "Vorn")

    open_last_modified(machine)
    logged = machine.text(LAST_MODIFIED)
    machine.screenshot().save(SHOTS / "last_modified.png")
    for line in SAVED_LINES:
        assert line in logged, str(logged)
    assert "Resizable BAR" not in logged, str(logged)
    # The time stamp comes first.
    stamp = logged.find(f"{datetime.date.today().year}/")
    assert stamp and stamp[1] < logged.find("Virtualization")[1], str(logged)
