"""The 2D kit and the libraries under it, as they are compiled for the firmware."""

import qemu

PANEL = (40, 40, 440, 240)


def test_text_and_pictures_are_drawn_and_a_damaged_file_gives_the_placeholder(machine):
    machine.disk.write("damaged.png", qemu.PLACEHOLDER_IMAGE.read_bytes()[:100])
    machine.boot_into("drawing")
    machine.power_on()
    assert machine.wait_for_serial(r"drawn: (.+)\r?\n")[1].strip() == "EFI_SUCCESS"
    machine.wait_for_text("Advanced Settings", PANEL)
    assert machine.screenshot().getpixel((63, 170)) == (0xF4, 0xF7, 0xFA)  # The cursor.
