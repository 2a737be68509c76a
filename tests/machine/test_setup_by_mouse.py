"""The graphical setup on the machine by the pointer: tabs, a sub-page, edits, F10's list and Ok,
and the Last modified list after the reset. The keys only type what a number or a text field
takes."""

from common import BUILD
from variable_store import SETUP

SHOTS = BUILD / "machine-tests" / "setup-by-mouse"
TOP_BAR = (160, 0, 800, 60)
TAB_BAR = (0, 60, 1024, 110)
PAGE = (16, 112, 792, 664)
DIALOG = (112, 104, 912, 664)
CHANGE_LIST = (136, 200, 888, 596)
BUTTON_PITCH = 128  # From one of a dialog's buttons to the next.
QUESTION = (272, 264, 752, 504)  # A question's box, in the middle of the screen.
YES = (539, 462)  # Its lit button, whose dark text on orange the eyes cannot read.
VALUES = (500, 760)  # The left and right edge of the page's value column.
ROW_HALF_HEIGHT = 16
SWITCH_OFF_X = 727  # The "Off" half of a switch, which ends the value column.
TABS = {"Favorites": "Favorites", "Main": "System Information", "Tuning": "Memory Profile",
        "Advanced": "Virtualization", "Monitor": "Fan Warning", "Boot": "Setup Prompt Timeout",
        "Tools": "Setup Mode", "Exit": "Discard Changes and Exit"}
SAVED_LINES = ["Virtualization [Enabled]->[Disabled]", "SATA Mode [AHCI]->[RAID]", "]->[7]",
               "Owner Name []->[Vorn]"]


def open_setup(machine):
    machine.press_until("delete", "Advanced", "the advanced-mode window", TAB_BAR)


def open_tab(machine, name):
    machine.click_text(name, TAB_BAR)
    machine.wait_for_text(TABS[name], PAGE)


def scroll_to(machine, prompt):
    """The wheel over the page until the prompt shows."""

    def turned():
        found = machine.text(PAGE).find(prompt)
        if not found:
            machine.click(PAGE[2] // 2, PAGE[3] // 2, "wheel-down")
        return found

    return machine.wait_until(turned, f"{prompt} on the page")


def value_area(machine, prompt):
    """The value column of the prompt's row."""
    y = scroll_to(machine, prompt)[1]
    return VALUES[0], y - ROW_HALF_HEIGHT, VALUES[1], y + ROW_HALF_HEIGHT


def value_of(machine, prompt):
    return str(machine.text(value_area(machine, prompt)))


def click_value(machine, prompt):
    left, top, right, bottom = value_area(machine, prompt)
    machine.click((left + right) // 2, (top + bottom) // 2)


def type_into(machine, prompt, text):
    area = value_area(machine, prompt)
    before = machine.screenshot().crop(area).tobytes()
    machine.click((area[0] + area[2]) // 2, (area[1] + area[3]) // 2)
    machine.type(text)
    machine.press("ret")
    machine.wait_until(lambda: machine.screenshot().crop(area).tobytes() != before, f"{prompt} to change")


def choose(machine, prompt, choice):
    """Opens the row's drop-down and clicks the choice, which is listed under the row."""
    left, top, right, bottom = value_area(machine, prompt)
    click_value(machine, prompt)
    machine.click_text(choice, (left, bottom, right, PAGE[3]))
    machine.wait_until(lambda: choice in value_of(machine, prompt), f"{prompt} to read {choice}")


def save_and_reset(machine, listed=(), unlisted=()):
    """Ok to the question of the exit page's Save Changes and Reset, which F10 also asks, once it
    lists those changes and not the unlisted ones."""
    open_tab(machine, "Exit")
    machine.click_text("Save Changes and Reset", PAGE)
    machine.wait_for_text("Save configuration", DIALOG)
    changes = machine.text(CHANGE_LIST)
    for line in listed:
        assert line in changes, str(changes)
    for line in unlisted:
        assert line not in changes, str(changes)
    # Ok, the lit button, reads badly; it stands left of Cancel.
    cancel_x, cancel_y = machine.wait_for_text("Cancel", DIALOG)
    resets = machine.resets()
    machine.click(cancel_x - BUTTON_PITCH, cancel_y)
    machine.wait_until(lambda: machine.resets() > resets, "the reset")


def test_the_pointer_alone_walks_the_tabs_edits_and_saves(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on()
    open_setup(machine)
    for tab in TABS:
        open_tab(machine, tab)

    open_tab(machine, "Advanced")
    area = value_area(machine, "Virtualization")
    before = machine.screenshot().crop(area).tobytes()
    machine.click(SWITCH_OFF_X, (area[1] + area[3]) // 2)
    machine.wait_until(lambda: machine.screenshot().crop(area).tobytes() != before, "the switch to move")
    click_value(machine, "SATA Mode")
    machine.click_text("RAID")
    machine.wait_until(lambda: "RAID" in value_of(machine, "SATA Mode"), "SATA Mode to read RAID")
    # Changed and changed back: no line.
    for choice in ("Disabled", "Enabled"):
        choose(machine, "Resizable BAR", choice)
    machine.screenshot().save(SHOTS / "advanced.png")

    # A sub-page, and its button back.
    machine.click(*scroll_to(machine, "CPU Configuration"))
    machine.click_text("Back", PAGE)
    machine.wait_until(lambda: "Back" not in machine.text(PAGE), "the advanced page again")

    open_tab(machine, "Boot")
    type_into(machine, "Setup Prompt Timeout", "7")
    open_tab(machine, "Tools")
    type_into(machine, "Owner Name", "Vorn")

    setup_before = machine.variables.get("Setup", SETUP)
    save_and_reset(machine, SAVED_LINES, ["Resizable BAR"])

    assert machine.variables.get("Setup", SETUP) != setup_before
    assert machine.variables.get("Timeout") == (7).to_bytes(2, "little")
    open_setup(machine)
    open_tab(machine, "Advanced")
    assert "RAID" in value_of(machine, "SATA Mode")
    open_tab(machine, "Tools")
    assert "Vorn" in value_of(machine, "Owner Name")
    machine.screenshot().save(SHOTS / "tools_after_reset.png")

    machine.click_text("Last Modified", TOP_BAR)
    machine.wait_for_text("Show the items that you last modified", DIALOG)
    logged = machine.text(CHANGE_LIST)
    machine.screenshot().save(SHOTS / "last_modified.png")
    for line in SAVED_LINES:
        assert line in logged, str(logged)
    assert "Resizable BAR" not in logged, str(logged)
