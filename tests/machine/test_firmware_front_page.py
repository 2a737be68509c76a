"""The firmware's own front-page application, booted from the demonstration disk, asks setup
through SendForm to show its form set: setup's window shows that form, and leaving it returns."""

import subprocess
import tempfile
from pathlib import Path

from PIL import ImageChops

import qemu
from common import BUILD
from disks import REMOVABLE_LOADER
from test_ovmf_forms_in_setup import PAGE_TITLE, ROW_PITCH
from test_secure_boot import focus_row
from test_setup_by_mouse import PAGE, QUESTION, TAB_BAR, YES, open_setup, open_tab, scroll_to

SHOTS = BUILD / "machine-tests" / "firmware-front-page"
FRONT_PAGE_APPLICATION = "462CAA21-7614-4503-836E-8AB6F4662331"
PE_SIGNATURE = b"MZ"
SHELL_ON_STICK = "SHELLX64.EFI"  # What setup's row "Launch EFI Shell from USB drives" starts.
TEXT_BLUE_LEVEL = 128  # The text console's blue, whose red and green are nought.
FRONT_PAGE_ROWS = ["Device Manager", "Boot Manager", "Boot Maintenance Manager", "Continue", "Reset"]


def firmware_application(guid):
    """The PE image of a file of the machine's firmware volume, taken out afresh: it is the
    firmware's, and never kept in the repository."""
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "file"
        subprocess.run(["UEFIExtract", str(qemu.OVMF_CODE), guid, "-o", str(out), "-m", "body"],
                       check=True, capture_output=True)
        images = [path.read_bytes() for path in sorted(out.rglob("*")) if path.is_file()]
    return next(image for image in images if image.startswith(PE_SIGNATURE))


def box_of(shot):
    """Where the text console's blue box stands on the screen, or None."""
    red, green, blue = shot.convert("RGB").split()
    blue_only = ImageChops.subtract(blue.point(lambda level: 255 if level > TEXT_BLUE_LEVEL else 0),
                                    ImageChops.lighter(red, green).point(lambda level: 255 if level else 0))
    return blue_only.getbbox()


def boot_the_front_page(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.disk.write(REMOVABLE_LOADER, firmware_application(FRONT_PAGE_APPLICATION))
    machine.power_on()
    machine.wait_for_text("Device Manager", PAGE)
    machine.wait_for_text("Front Page", PAGE_TITLE)


def test_the_firmwares_front_page_shows_its_form_through_send_form(machine):
    boot_the_front_page(machine)
    machine.screenshot().save(SHOTS / "front_page.png")
    page = machine.text(PAGE)
    for row in FRONT_PAGE_ROWS:
        assert page.find(row), f"{row} is missing from {page}"
    assert machine.text(TAB_BAR).find("Front Page"), "its form set has its tab"

    # Esc on its top form asks to leave; No, where the focus starts, stays on it.
    machine.press("esc")
    machine.wait_for_text("Quit without saving?", QUESTION)
    machine.press("ret", area=QUESTION)
    machine.wait_until(lambda: "Quit without saving?" not in machine.text(QUESTION),
                       "the question to go")
    machine.wait_for_text("Device Manager", PAGE)
    # Its Continue asks the browser to exit, which setup asks about too; Yes ends the call, and
    # the application with it.
    focus_row(machine, "Continue")
    machine.press("ret", area=PAGE)
    machine.wait_for_text("Quit without saving?", QUESTION)
    machine.screenshot().save(SHOTS / "continue.png")
    machine.click(*YES)
    machine.wait_until(lambda: "Device Manager" not in machine.text(PAGE), "the window to close")


def test_the_application_started_from_setup_is_refused_in_a_box_that_fits_its_screen(machine):
    """Setup's shell row starts it while setup runs; its SendForm is refused in the text console's
    box, in the screen mode that the application left, and setup's window comes back whole."""
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.stick.write(SHELL_ON_STICK, firmware_application(FRONT_PAGE_APPLICATION))
    machine.power_on()
    open_setup(machine)
    open_tab(machine, "Exit")
    # The row under the heading is lit once it is in view, which the eyes cannot read.
    x, y = scroll_to(machine, "Boot Override")
    machine.click(x, y + ROW_PITCH)
    machine.wait_until(lambda: box_of(machine.screenshot()), "the refusal's box")
    shot = machine.screenshot()
    shot.save(SHOTS / "refused.png")
    _, _, right, bottom = box_of(shot)
    # The whole box, its Ok row under the text included, lies inside the screen of the mode in use.
    assert right < shot.width - 1 and bottom < shot.height - 1, (shot.size, box_of(shot))
    machine.press("ret")
    machine.wait_for_text("Boot Override", PAGE)
    assert "SendForm" not in machine.text()
