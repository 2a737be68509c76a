"""The flash page on the machine: asked for at the last start, it writes an image from a stick
folder to the board's flash and resets."""

from test_flash_image import ON_STICK, _image

QV_UPDATE = "96569704-FCF8-4D11-9972-95C0E1FF65B7"


def test_the_page_flashes_an_image_from_a_stick_folder_and_resets(machine, tmp_path):
    image = _image(tmp_path, "ZELTA Q9-ULTRA")
    machine.stick.write(ON_STICK, image)
    machine.variables.set("EnterQvUpdate", b"\x01", vendor=QV_UPDATE, attributes=3)
    machine.power_on(flash=True)
    machine.wait_for_text("QV Flash 3")
    # The board offers the internet too: two presses choose the stick.
    place = machine.wait_for_text("via Storage")
    machine.click(*place)
    machine.click(*place)
    # The boot volume comes first, the stick before the disk.
    machine.click_text("fs1:")
    machine.click_text("BIOS")
    machine.wait_for_text("Q9ULTRA.CAP")
    machine.click_text("Q9ULTRA.CAP")
    machine.wait_for_text("read this file")
    machine.press("left", "ret")
    machine.wait_for_text("really want to update")
    machine.wait_for_text("ZELTA Q9-ULTRA")
    machine.press("left", "ret")
    machine.wait_until(lambda: machine.resets() >= 1, "the reset after the update")
    machine.power_off()
    assert machine.state.flash.read_bytes()[:len(image)] == image
