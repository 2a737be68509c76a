"""Settings profiles on the machine's stick: F2 saves one, Control+F2 writes the settings as text,
and a later start loads the profile back, refuses a damaged one and keeps the old file on a full
stick."""

import re

from common import BUILD
from test_setup_passwords import save_and_reset
from test_setup_window import press_until
from variable_store import SETUP

SHOTS = BUILD / "machine-tests" / "user-profile"
TEXT_CONTRAST = 219  # A byte of `Setup` that changes only how setup draws its texts.
DAMAGED_BYTE = 40  # In the stored settings, past the profile's header.
ROOM_LEFT = 512  # Less than a cluster stays free on the filled stick.
# The boxes over the page are read on their own: the shaded page around them confuses the reader.
DIALOG = (200, 200, 824, 568)


def open_profile_page(machine):
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")
    machine.click_text("Tools")
    machine.click_text("User Profiles on USB")
    press_until(machine, "ret", "allows you to load or save", "the profile page")


def leave_profile_page(machine):
    machine.press("esc")
    machine.wait_for_text("Do you want to exit", DIALOG)
    machine.press("left", "ret")
    machine.wait_for_text("Hardware Monitor")


def save_as(machine, key, prompt, name):
    machine.press(key)
    machine.wait_for_text(prompt, DIALOG)
    machine.type(name)
    machine.press("ret")


def load(machine, name, answer):
    machine.click_text(name)
    machine.wait_for_text("Do you want to load the BIOS settings?", DIALOG)
    machine.press("left", "ret")  # From No, which has the focus, to Yes.
    machine.wait_for_text(answer, DIALOG)
    machine.press("ret")


def settings_text(machine, name):
    """The text file as read: UCS-2 with its mark."""
    data = machine.stick.read(name)
    assert data[:2] == b"\xff\xfe"
    return data[2:].decode("utf-16-le")


def fill_stick(machine):
    listing = machine.stick._tool("mdir", "::").decode("latin-1")
    free = int(re.search(r"([\d ]+) bytes free", listing)[1].replace(" ", ""))
    machine.stick.write("FILLER.BIN", bytes(free - ROOM_LEFT))


def test_a_profile_saved_with_f2_brings_a_changed_setting_back(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on()
    open_profile_page(machine)
    machine.screenshot().save(SHOTS / "page.png")
    save_as(machine, "f2", "Save as a new file", "ONE")
    machine.wait_for_text("BIOS settings saved", DIALOG)
    machine.press("ret")
    save_as(machine, "ctrl-f2", "Save the current BIOS setting", "ONE")
    machine.wait_for_text("BIOS settings saved", DIALOG)
    machine.press("ret")
    machine.power_off()

    profile = machine.stick.read("ONE.CMO")
    text = settings_text(machine, "ONE_setting.txt")
    assert "Owner Name [" in text and "Password" not in text
    assert all(line.endswith("]") for line in text.split("\r\n")[:-1])

    # The setting changes; a damaged copy and a full stick wait for the next start.
    setup = bytearray(machine.variables.get("Setup", SETUP))
    original = setup[TEXT_CONTRAST]
    setup[TEXT_CONTRAST] ^= 1
    machine.variables.set("Setup", bytes(setup), vendor=SETUP)
    damaged = bytearray(profile)
    damaged[-DAMAGED_BYTE] ^= 1
    machine.stick.write("BAD.CMO", bytes(damaged))
    fill_stick(machine)

    machine.power_on()
    open_profile_page(machine)
    load(machine, "BAD.CMO", "(File has been damaged)")
    leave_profile_page(machine)
    # The damaged profile changed nothing: the save has nothing to list.
    press_until(machine, "f10", "You have not made any changes", "the save dialog with no changes")
    machine.press("esc")
    machine.wait_until(lambda: not machine.text().find("You have not made any changes"), "the dialog to close")
    # The page's row still has the focus, whose frame the text reader cannot read through.
    press_until(machine, "ret", "allows you to load or save", "the profile page again")
    save_as(machine, "f2", "Save as a new file", "ONE")
    machine.wait_for_text("failed to save the profile", DIALOG)
    machine.screenshot().save(SHOTS / "full-stick.png")
    machine.press("ret")
    load(machine, "ONE.CMO", "BIOS settings loaded successfully!")
    leave_profile_page(machine)
    save_and_reset(machine)
    machine.power_off()

    assert machine.variables.get("Setup", SETUP)[TEXT_CONTRAST] == original
    assert machine.stick.read("ONE.CMO") == profile
