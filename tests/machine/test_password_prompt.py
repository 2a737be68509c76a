"""The password question before the POST goes on, on the machine's own console."""

import struct

ENGINE = "9A4D71C3-5E08-4B62-8F97-2C1B6D30E5A4"
FIELD = 40  # Bytes of one password: 20 UCS-2 characters.
ENDLESS = 0xFFFF
PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"


def passwords(user="", administrator=""):
    """The stored form of both, as plain upper case, and a POST with the logo."""
    def field(text):
        return text.upper().encode("utf-16-le").ljust(FIELD, b"\0")
    return field(user) + field(administrator) + b"\0"


def test_a_user_password_is_asked_for_at_post_and_a_wrong_one_costs_an_attempt(machine):
    machine.variables.set("OXADOVSetup", passwords(user="Vorn"), vendor=ENGINE)
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on()
    machine.wait_for_text("Enter Password")

    machine.type("wrong")
    machine.press("ret")
    machine.wait_for_text("Invalid Password")
    assert "wrong" not in machine.text()
    machine.press("ret")
    machine.wait_until(lambda: "Invalid Password" not in machine.text(), "the message to go")

    machine.type("vorn")
    machine.press("ret")
    machine.wait_for_text(PROMPT)
    assert "Enter Password" not in machine.text()
