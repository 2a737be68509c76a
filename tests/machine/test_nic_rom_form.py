"""The network card's own option ROM publishes a form of text settings but keeps none of them:
setup lets them be typed into, and says plainly that the driver refused the save."""

from common import BUILD
from test_ovmf_forms_in_setup import PAGE_TITLE, find_on_page
from test_setup_by_mouse import (BUTTON_PITCH, DIALOG, PAGE, TAB_BAR, open_setup, open_tab, type_into,
                                 value_of)

SHOTS = BUILD / "machine-tests" / "nic-rom-form"
FORM = "iPXE (52:54:00:12:34:56)"
HOST_NAME = "vorn-bench"
MESSAGE_BAND = (0, 229, 1024, 579)  # The message box across the middle of the screen.


def open_card_form(machine):
    machine.click(*find_on_page(machine, "iPXE"))
    machine.wait_for_text(FORM, PAGE_TITLE)


def test_a_host_name_typed_into_the_cards_form_stays_and_its_refused_save_is_told(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on(nic_rom=True)
    open_setup(machine)
    open_tab(machine, "Advanced")
    open_card_form(machine)
    type_into(machine, "Host name", HOST_NAME)
    machine.screenshot().save(SHOTS / "typed.png")

    machine.press("esc")
    machine.wait_until(lambda: "iPXE" not in machine.text(PAGE_TITLE), "the advanced page again")
    open_card_form(machine)
    assert HOST_NAME in value_of(machine, "Host name")

    machine.press_until("f10", "Save configuration", "the save dialog", DIALOG)
    cancel_x, cancel_y = machine.wait_for_text("Cancel", DIALOG)
    machine.click(cancel_x - BUTTON_PITCH, cancel_y)  # Ok, left of Cancel.
    machine.wait_for_text("could not be saved", MESSAGE_BAND)
    machine.screenshot().save(SHOTS / "refused.png")
    machine.press("ret")
    machine.wait_until(lambda: "could not be saved" not in machine.text(MESSAGE_BAND), "the box to close")
    assert "Advanced" in machine.text(TAB_BAR)
    assert HOST_NAME in value_of(machine, "Host name")
    assert machine.resets() == 0
