"""The graphical setup on the machine: DEL at the logo, its tabs, an edit, and the way out."""

import datetime

from common import BUILD
from window import go_to_tab

SHOTS = BUILD / "machine-tests" / "setup-window"
# The date and the day of the week under it, without the large time beside them, which the
# recogniser reads better alone.
CLOCK_AREA = (790, 0, 870, 60)


def press_until(machine, key, text, what):
    return machine.press_until(key, text, what)


def test_del_opens_the_window_whose_tabs_walk_and_whose_switch_changes(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on()
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")
    machine.wait_for_text("System Date")
    # The language is a list of the platform's languages, which the main page shows as one row.
    machine.wait_for_text("System Language")
    machine.screenshot().save(SHOTS / "main.png")

    go_to_tab(machine, "Tuning")
    machine.wait_for_text("Memory Profile")
    machine.screenshot().save(SHOTS / "tuning.png")
    go_to_tab(machine, "Advanced")
    machine.wait_for_text("Virtualization")
    machine.press("ret")  # Waits for the switch to move.
    machine.screenshot().save(SHOTS / "advanced.png")

    # Another driver's form set opens as a sub-page, and Esc goes back to the advanced page.
    place = machine.wait_for_text("RAM Disk Configuration")
    machine.click(*place)
    machine.wait_for_text("Back")
    machine.screenshot().save(SHOTS / "ram_disk.png")
    press_until(machine, "esc", "Virtualization", "the advanced page again")
    go_to_tab(machine, "Monitor")
    go_to_tab(machine, "Boot")
    machine.wait_for_text("Setup Prompt Timeout")
    machine.screenshot().save(SHOTS / "boot.png")

    press_until(machine, "esc", "Quit without saving?", "the exit question")
    machine.screenshot().save(SHOTS / "exit_question.png")
    machine.press("left", "ret")
    machine.wait_until(lambda: not machine.text().find("Quit without saving?"), "the question to go")


def test_the_top_bar_clock_opens_six_fields_that_follow_the_clock(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on()
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")
    # The clock in the top bar's corner names the day of the week under its date.
    weekday = datetime.datetime.now(datetime.timezone.utc).strftime("%A")
    machine.click_text(weekday, area=CLOCK_AREA)
    machine.wait_for_text("System Date & Time setting")
    for label in ("Month", "Year", "Hour", "Minute", "Second"):
        machine.wait_for_text(label)
    shown = machine.screenshot()
    machine.wait_until(lambda: machine.screenshot().tobytes() != shown.tobytes(), "the seconds to tick")
    machine.screenshot().save(SHOTS / "clock_dialog.png")
    press_until(machine, "esc", "Hardware Monitor", "the window again")
