"""The password question before the POST goes on, read from the console's serial copy."""

import struct

ENGINE = "9A4D71C3-5E08-4B62-8F97-2C1B6D30E5A4"
FIELD = 40  # Bytes of one password: 20 UCS-2 characters.
ENDLESS = 0xFFFF


def passwords(user="", administrator=""):
    """Both in their plain stored form, upper case, and a POST with the logo."""
    def field(text):
        return text.upper().encode("utf-16-le").ljust(FIELD, b"\0")
    return field(user) + field(administrator) + b"\0"


def test_a_user_password_is_asked_for_at_post_and_a_wrong_one_costs_an_attempt(machine):
    machine.variables.set("OXADOVSetup", passwords(user="Vorn"), vendor=ENGINE)
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on()
    asked = machine.wait_for_serial("Enter Password").end()

    machine.type("wrong")
    machine.press("ret")
    refused = machine.wait_for_serial("Invalid Password", asked).end()
    assert "wrong" not in machine.serial()
    assert "*****" in machine.serial()[asked:refused]
    machine.press("ret")
    machine.type("vorn")
    machine.press("ret")
    machine.wait_for_serial("Found UEFI: QEMU HARDDISK, DEMO DISK", refused)
    assert machine.serial().count("Invalid Password") == 1
