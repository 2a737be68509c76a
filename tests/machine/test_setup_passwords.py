"""Setup's passwords on the machine: set in the graphical dialog, asked after the reset, kept by
loading defaults, cleared after a question, and never stored as typed; and the locked drive's."""

import struct

from common import BUILD

SHOTS = BUILD / "machine-tests" / "setup-passwords"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
ENGINE = "9A4D71C3-5E08-4B62-8F97-2C1B6D30E5A4"
BOARD = "C4E1B7A0-6D35-4F92-8B1C-93A5F07E2D68"
DRIVE_PASSWORD = 32  # Characters of a drive's password buffer.
FIELD = 40  # Bytes of one password: 20 UCS-2 characters.
ENDLESS = 0xFFFF
ROW_HEIGHT = 48  # From one row of the main page to the next.
TYPED = "Qv7mx"  # As typed first; no string of the board holds it in any case.


def press_until(machine, key, text, what):
    return machine.press_until(key, text, what)


def enter_setup(machine, password=None):
    """DEL at the logo, and the password when one is asked for."""
    start = len(machine.serial())
    if password is None:
        press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")
        return
    machine.wait_until(lambda: press_and_look(machine, start), "the password question")
    machine.type(password)
    machine.press("ret")
    machine.wait_for_text("Hardware Monitor")


def press_and_look(machine, start):
    machine.press("delete", changes=False)  # During the POST's wait; the question may be slow to come.
    return "Enter Password" in machine.serial()[start:]


def click_administrator_row(machine):
    """The row above the user's; the eyes cannot read a row that has the focus."""
    x, y = machine.wait_for_text("User Password")
    machine.click(x, y - ROW_HEIGHT)


def wait_for_dialog_to_close(machine, text):
    machine.wait_until(lambda: not machine.text().find(text), f'"{text}" to go')


def save_and_reset(machine):
    resets = machine.resets()
    press_until(machine, "f10", "Save configuration and reset?", "the save question")
    machine.press("ret")
    machine.wait_until(lambda: machine.resets() > resets, "the reset")


def never_in_clear(machine, *texts):
    flash = machine.state.variables.read_bytes()
    for text in texts:
        for form in (text, text.upper(), text.lower()):
            assert form.encode("utf-16-le") not in flash, form
            assert form.encode("ascii") not in flash, form


def test_an_administrator_password_set_in_the_dialog_guards_setup_until_it_is_cleared(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on()
    enter_setup(machine)
    click_administrator_row(machine)
    machine.wait_for_text("Create New Password")
    machine.type(TYPED)
    machine.press("ret")
    machine.type(TYPED.lower())
    machine.screenshot().save(SHOTS / "dialog.png")
    machine.press("ret", "ret")
    wait_for_dialog_to_close(machine, "Create New Password")
    save_and_reset(machine)

    # Asked at the next entry, and taken in the other case.
    enter_setup(machine, TYPED.upper())
    stored = machine.variables.get("OXADOVSetup", ENGINE)
    assert stored[FIELD:2 * FIELD] != bytes(FIELD)

    # Loading defaults keeps it.
    press_until(machine, "f5", "Load Optimized Defaults?", "the defaults question")
    machine.press("ret")
    save_and_reset(machine)
    enter_setup(machine, TYPED.lower())
    assert machine.variables.get("OXADOVSetup", ENGINE)[:2 * FIELD] == stored[:2 * FIELD]

    # The right current password and nothing new asks before it clears.
    click_administrator_row(machine)
    machine.wait_for_text("Enter Current Password")
    machine.type(TYPED)
    machine.press("ret", "ret", "ret", "ret")
    machine.wait_for_text("Clear Old Password. Continue?")
    machine.screenshot().save(SHOTS / "clear_question.png")
    machine.press("ret")
    wait_for_dialog_to_close(machine, "Clear Old Password")
    save_and_reset(machine)
    enter_setup(machine)
    assert machine.variables.get("OXADOVSetup", ENGINE)[FIELD:2 * FIELD] == bytes(FIELD)
    never_in_clear(machine, TYPED)


def test_three_wrong_answers_at_the_entry_into_setup_stop_the_machine(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    administrator = "Boss9".upper().encode("utf-16-le").ljust(FIELD, b"\0")
    machine.variables.set("OXADOVSetup", bytes(FIELD) + administrator + b"\1", vendor=ENGINE)
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on()
    start = len(machine.serial())
    machine.wait_until(lambda: press_and_look(machine, start), "the password question")
    for count, wrong in enumerate(("one", "two", "three"), start=1):
        machine.type(wrong)
        machine.press("ret")
        machine.wait_until(lambda: machine.serial()[start:].count("Invalid Password") >= count,
                           f"refusal {count}")
        if count < 3:
            machine.press("ret")
    # Keys are still read, but nothing comes of them: no echo, no prompt, no setup and no boot.
    asked = len(machine.serial())
    machine.type("boss9", changes=False)
    machine.press("ret", "delete", "f8", "ret", changes=False)
    machine.screenshot().save(SHOTS / "stopped.png")
    after = machine.serial()[asked:]
    assert "*" not in after and "Enter Password" not in after
    assert "Found UEFI" not in machine.serial()
    assert not machine.text().find("Hardware Monitor")


def test_a_user_password_set_in_the_dialog_is_asked_for_at_post(machine):
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on()
    enter_setup(machine)
    machine.click(*machine.wait_for_text("User Password"))
    machine.wait_for_text("Create New Password")
    machine.type(TYPED)
    machine.press("ret")
    machine.type(TYPED)
    machine.press("ret", "ret")
    wait_for_dialog_to_close(machine, "Create New Password")
    save_and_reset(machine)

    # Asked before anything else, without a key; the right one lets the POST go on to its logo.
    start = len(machine.serial())
    asked = machine.wait_for_serial("Enter Password", start).end() + start
    machine.type(TYPED.lower())
    machine.press("ret")
    machine.wait_for_text("Please press DEL")
    assert "Invalid Password" not in machine.serial()[asked:]
    never_in_clear(machine, TYPED)


def drive_digest(password):
    """The board's drive keeps an FNV-1a digest of the whole zero-padded password."""
    digest = 0xCBF29CE484222325
    for byte in password.upper().encode("ascii").ljust(DRIVE_PASSWORD, b"\0"):
        digest = ((digest ^ byte) * 0x100000001B3) % (1 << 64)
    return digest


def lock_the_drive(machine, user, master):
    state = struct.pack("<BBQQ", 1, 1, drive_digest(user), drive_digest(master))
    machine.variables.set("DriveSecurityModel", state, vendor=BOARD, attributes=3)


def test_a_locked_drive_stays_locked_after_wrong_answers_and_opens_with_its_password(machine):
    lock_the_drive(machine, "Dr1ve", "Mast3r")
    machine.power_on()
    start = len(machine.serial())
    machine.wait_for_serial("Enter User password:", start)
    for count in range(1, 4):
        machine.type("wrong")
        machine.press("ret")
        machine.wait_until(lambda: machine.serial()[start:].count("Invalid Password") >= count,
                           f"refusal {count}")
        machine.press("ret")
    machine.wait_for_serial("Enter Master password:", start)
    machine.press("esc")
    locked = machine.wait_for_serial("Invalid Password. HDD is Locked", start).end() + start
    machine.press("ret")
    # A drive left locked does not stop the boot.
    machine.wait_for_text("Please press DEL")
    assert "Enter User password:" not in machine.serial()[locked:]

    machine.power_off()
    machine.power_on()
    start = len(machine.serial())
    machine.wait_for_serial("Enter User password:", start)
    machine.type("dr1VE")
    machine.press("ret")
    machine.wait_for_text("Please press DEL")
    assert "Invalid Password" not in machine.serial()[start:]
    never_in_clear(machine, "Dr1ve", "Mast3r")
