"""A firmware image from the stick, written to the board's flash by the image's own driver."""

import re
import subprocess

from common import BUILD

MAKE_CAPSULE = BUILD / "tools/bin/make_capsule"
DRIVER = BUILD / "firmware/flash_driver.efi"
BOARD_VOLUME = BUILD / "firmware/board.fv"
ON_STICK = "BIOS/Q9ULTRA.CAP"


def _image(tmp_path, model, version=("44", "02")):
    output = tmp_path / "image.cap"
    subprocess.run([MAKE_CAPSULE, output, DRIVER, "packed", model, *version, "05/06/2020",
                    BOARD_VOLUME], check=True)
    return output.read_bytes()


def test_an_image_from_a_stick_folder_ends_on_the_flash(machine, tmp_path):
    image = _image(tmp_path, "ZELTA Q9-ULTRA")
    machine.stick.write(ON_STICK, image)
    machine.boot_into("flash_image")
    machine.power_on(flash=True)
    done = machine.wait_for_serial(r"flasher: (\w+)\.")
    log = machine.serial()[:done.end()]
    assert done[1] == "EFI_SUCCESS", log
    assert "image: ZELTA Q9-ULTRA 4402 05/06/2020" in log
    # The bar moves while the driver writes, not only at the end.
    shown = [(int(done), int(total)) for done, total in re.findall(r"progress: (\d+) of (\d+)", log)]
    assert shown and shown[-1][0] == shown[-1][1] > 0, log
    assert len({done for done, total in shown if 0 < done < total}) >= 3, log
    machine.power_off()
    assert machine.state.flash.read_bytes()[:len(image)] == image


def test_another_boards_image_leaves_the_flash_alone(machine, tmp_path):
    machine.stick.write(ON_STICK, _image(tmp_path, "OTHER BOARD"))
    machine.boot_into("flash_image")
    machine.power_on(flash=True)
    done = machine.wait_for_serial(r"flasher: (\w+)\.")
    log = machine.serial()[:done.end()]
    assert "check: EFI_UNSUPPORTED Image for another board" in log, log
    machine.power_off()
    before = qemu_sample()
    assert machine.state.flash.read_bytes()[:len(before)] == before


def qemu_sample():
    return (BUILD / "firmware/Q9ULTRA.CAP").read_bytes()
