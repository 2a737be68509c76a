"""The firmware's own front-page application, booted from the demonstration disk, asks setup
through SendForm to show its form set: setup's window shows that form, and leaving it returns."""

import subprocess
import tempfile
from pathlib import Path

import qemu
from common import BUILD
from disks import REMOVABLE_LOADER
from test_ovmf_forms_in_setup import PAGE_TITLE
from test_setup_by_mouse import PAGE, QUESTION, TAB_BAR, YES

SHOTS = BUILD / "machine-tests" / "firmware-front-page"
FRONT_PAGE_APPLICATION = "462CAA21-7614-4503-836E-8AB6F4662331"
PE_SIGNATURE = b"MZ"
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


def test_the_firmwares_front_page_shows_its_form_through_send_form(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.disk.write(REMOVABLE_LOADER, firmware_application(FRONT_PAGE_APPLICATION))
    machine.power_on()
    machine.wait_for_text("Device Manager", PAGE)
    machine.wait_for_text("Front Page", PAGE_TITLE)
    machine.screenshot().save(SHOTS / "front_page.png")
    page = machine.text(PAGE)
    for row in FRONT_PAGE_ROWS:
        assert page.find(row), f"{row} is missing from {page}"
    assert machine.text(TAB_BAR).find("Front Page"), "its form set has its tab"

    # Esc on its top form asks to leave; Yes ends the call, and the application with it.
    machine.press("esc")
    machine.wait_for_text("Quit without saving?", QUESTION)
    machine.click(*YES)
    machine.wait_until(lambda: "Device Manager" not in machine.text(PAGE), "the window to close")
