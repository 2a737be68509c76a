"""Text questions of the firmware's own forms, as its Secure Boot form has them: a GUID typed
whole, dashes and all, keeps its text on Enter."""

from common import BUILD
from test_ovmf_forms_in_setup import PAGE_TITLE, find_on_page
from test_setup_by_mouse import choose, open_setup, open_tab, type_into, value_of

SHOTS = BUILD / "machine-tests" / "driver-texts"
SIGNATURE_OWNER = "11111111-2222-3333-4444-555555555555"


def open_form(machine, row, title):
    machine.click(*find_on_page(machine, row))
    machine.wait_for_text(title, PAGE_TITLE)


def test_a_signature_guid_typed_into_the_enroll_kek_form_keeps_its_text(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on()
    open_setup(machine)
    open_tab(machine, "Advanced")
    open_form(machine, "Secure Boot Configuration", "Secure Boot Configuration")
    choose(machine, "Secure Boot Mode", "Custom Mode")
    open_form(machine, "Custom Secure Boot Options", "Custom Secure Boot Options")
    open_form(machine, "KEK Options", "KEK Options")
    open_form(machine, "Enroll KEK", "Enroll KEK")
    type_into(machine, "Signature GUID", SIGNATURE_OWNER)
    machine.screenshot().save(SHOTS / "signature_guid.png")
    # The field is narrower than the GUID: its middle, dashes and all, shows that nothing was lost.
    assert "2222-3333-4444" in value_of(machine, "Signature GUID")
