"""The graphical setup on the machine: DEL at the logo, its tabs, an edit, and the way out."""

import time

from common import BUILD

SHOTS = BUILD / "machine-tests" / "setup-window"


# A page that a tab opens slides in for a moment: its text is looked for that long before the key
# is pressed again.
SLIDE_SECONDS = 2


def press_until(machine, key, text, what):
    """Presses the key until the text shows: the driver drops keys that come while it is busy."""

    def pressed():
        machine.press(key)
        deadline = time.monotonic() + SLIDE_SECONDS
        while not (found := machine.text().find(text)) and time.monotonic() < deadline:
            pass
        return found

    return machine.wait_until(pressed, what)


def test_del_opens_the_window_whose_tabs_walk_and_whose_switch_changes(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on()
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")
    machine.wait_for_text("System Date")
    # The language is a list of the platform's languages, which the main page shows as one row.
    machine.wait_for_text("System Language")
    machine.screenshot().save(SHOTS / "main.png")

    press_until(machine, "right", "Memory Profile", "the tuning tab")
    machine.screenshot().save(SHOTS / "tuning.png")
    press_until(machine, "right", "Virtualization", "the advanced tab")
    before = machine.screenshot()
    machine.press("ret")
    machine.wait_until(lambda: machine.screenshot().tobytes() != before.tobytes(), "the switch to move")
    machine.screenshot().save(SHOTS / "advanced.png")

    # Another driver's form set opens as a sub-page, and Esc goes back to the advanced page.
    place = machine.wait_for_text("RAM Disk Configuration")
    machine.click(*place)
    machine.wait_for_text("Back")
    machine.screenshot().save(SHOTS / "ram_disk.png")
    press_until(machine, "esc", "Virtualization", "the advanced page again")
    press_until(machine, "right", "Monitor", "the monitor tab")
    press_until(machine, "right", "Setup Prompt Timeout", "the boot tab")
    machine.screenshot().save(SHOTS / "boot.png")

    press_until(machine, "esc", "Quit without saving?", "the exit question")
    machine.screenshot().save(SHOTS / "exit_question.png")
    machine.press("left", "ret")
    machine.wait_until(lambda: not machine.text().find("Quit without saving?"), "the question to go")
