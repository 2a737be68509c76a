"""The tuning wizard on the machine: F11, two answers, the board's estimate, and the profile."""

from common import BUILD
from variable_store import SETUP

SHOTS = BUILD / "machine-tests" / "tuning-wizard"
SCENARIO, COOLER = 456, 457
GAMING, WATER = 2, 2
AWAY = (8, 760)
BUTTON_STEP = 128  # From one button's middle to the next one's, at the wizard's foot.


def click_next(machine):
    """Next wears the accent, which the text reader cannot read: it stands left of Cancel. The
    pointer must not rest on Cancel, which would then be lit."""
    machine.move(*AWAY)
    x, y = machine.wait_for_text("Cancel")
    machine.click(x - BUTTON_STEP, y)


def open_wizard_at_the_estimate(machine):
    machine.press("f11")
    machine.wait_for_text("QV Tuning Wizard")
    # The summary waits behind the spinner the first time.
    machine.wait_for_text("BCLK")
    click_next(machine)
    machine.click_text("Gaming/Media Editing")
    click_next(machine)
    machine.click_text("Water cooler")
    click_next(machine)
    machine.wait_for_text("Estimation tuning result")


def test_the_wizard_shows_the_boards_estimate_and_yes_applies_it_and_resets(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on()
    machine.press_until("delete", "Hardware Monitor", "the advanced-mode window")
    open_wizard_at_the_estimate(machine)
    machine.wait_for_text("24% up")
    machine.wait_for_text("28% up")
    machine.screenshot().save(SHOTS / "estimate.png")

    # Cancel leaves everything as it was, and the wizard keeps the answers for the next opening.
    machine.click_text("Cancel")
    machine.wait_until(lambda: not machine.text().find("Estimation tuning result"), "the wizard to close")
    machine.press_until("f10", "You have not made any changes", "the save dialog with no changes")
    machine.press("esc")
    machine.wait_until(lambda: not machine.text().find("You have not made any changes"), "the dialog to close")
    open_wizard_at_the_estimate(machine)
    click_next(machine)
    machine.wait_for_text("Do you want to continue?")
    machine.screenshot().save(SHOTS / "question.png")
    machine.press("left", "ret")  # From No, which has the focus, to Yes.
    machine.wait_until(lambda: machine.resets() >= 1, "the reset after the profile")
    machine.power_off()

    setup = machine.variables.get("Setup", SETUP)
    assert setup[SCENARIO] == GAMING and setup[COOLER] == WATER
