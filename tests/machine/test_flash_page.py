"""The flash page on the machine: asked for at the last start or opened from the tools tab, it
writes an image from a stick folder to the board's flash and resets."""

from common import BUILD
from qemu import FLASH_MEGABYTES
from test_flash_image import ON_STICK, _image
from test_setup_window import press_until

SHOTS = BUILD / "machine-tests" / "flash-page"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)

QV_UPDATE = "96569704-FCF8-4D11-9972-95C0E1FF65B7"


def open_asked_for(machine, image):
    """Puts the image on the stick and starts the machine on the page, as the last start asked."""
    machine.stick.write(ON_STICK, image)
    machine.variables.set("EnterQvUpdate", b"\x01", vendor=QV_UPDATE, attributes=3)
    machine.power_on(flash=True)
    machine.wait_for_text("QV Flash 3")


def test_the_page_flashes_an_image_from_a_stick_folder_and_resets(machine, tmp_path):
    image = _image(tmp_path, "ZELTA Q9-ULTRA")
    open_asked_for(machine, image)
    choose_and_flash(machine, image)


def test_the_tools_tab_opens_the_page_that_flashes_an_image(machine, tmp_path):
    image = _image(tmp_path, "ZELTA Q9-ULTRA", version=("45", "03"))
    machine.stick.write(ON_STICK, image)
    machine.power_on(flash=True)
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")
    machine.click_text("Tools")
    # The tab opens on its first row, the utility's link; "Firmware Update over Internet" below
    # it would answer to the same words.
    machine.wait_for_text("User Profiles on USB", still=True)
    press_until(machine, "ret", "QV Flash 3", "the flash page")
    choose_and_flash(machine, image, version="4503")


def test_the_image_that_dev_run_offers_on_the_stick_is_flashed_from_the_page(machine, tmp_path):
    # The chip starts with another version, so that the flash must write the offered image.
    running = _image(tmp_path, "ZELTA Q9-ULTRA")
    machine.state.flash.write_bytes(running.ljust(FLASH_MEGABYTES * 1024 * 1024, b"\xFF"))
    machine.state.offer_sample_image()
    offered = machine.stick.read(ON_STICK)
    assert offered != running
    machine.variables.set("EnterQvUpdate", b"\x01", vendor=QV_UPDATE, attributes=3)
    machine.power_on(flash=True)
    machine.wait_for_text("QV Flash 3")
    choose_and_flash(machine, offered, version="4301", date="03/04/2019")


def test_the_bar_moves_while_the_board_writes_the_image(machine, tmp_path):
    image = _image(tmp_path, "ZELTA Q9-ULTRA")
    open_asked_for(machine, image)
    fills = set()

    def watch(screen):
        fill = bar_fill(screen)
        if fill is None:
            return bool(fills)  # Covered by the box that tells the outcome.
        if 0 < fill < BAR[2] - BAR[0] and fill not in fills:
            screen.save(SHOTS / "writing.png")
        fills.add(fill)
        return fill == BAR[2] - BAR[0]

    open_question(machine)
    machine.press("left")
    machine.press_and_watch("ret", watch, "the bar to fill")
    machine.wait_for_text("Update successfully")
    partial = sorted(fill for fill in fills if 0 < fill < BAR[2] - BAR[0])
    assert len(partial) >= 3, f"the bar showed only {sorted(fills)} of {BAR[2] - BAR[0]} pixels"
    machine.wait_until(lambda: machine.resets() >= 1, "the reset after the update")
    machine.power_off()
    assert machine.state.flash.read_bytes()[:len(image)] == image


BAR = (361, 644, 979)  # The row through the middle of the bar's fill: left, y, right.
ACCENT = (0xF0, 0x80, 0x40)
TRACK = (0x2E, 0x3F, 0x52)  # The bar where it is not filled yet.


def bar_fill(screen):
    """How many pixels of the bar's row are filled, counted from its left end; None where the row
    is not the bar's (no track there, or a box over it)."""
    left, y, right = BAR
    row = [screen.getpixel((x, y)) for x in range(left, right)]
    filled = next((at for at, pixel in enumerate(row) if pixel != ACCENT), len(row))
    if any(pixel == ACCENT for pixel in row[filled:]) or (filled == 0 and TRACK not in row):
        return None
    return filled


DRIVES = (44, 252, 300, 556)  # The page's list of drives.
FOLDERS = (340, 224, 980, 556)  # The chosen drive's folders.


def stick_drive(machine):
    """The drive that holds the stick's BIOS folder. The list names drives by the numbers that
    their paths have, which say nothing of which is the stick, so each is looked into."""
    def holding_bios():
        for line, left, middle in machine.text(DRIVES).lines():
            if not line.startswith("fs"):
                continue
            machine.click(left + 20, middle)
            if "BIOS" in machine.text(FOLDERS):
                return left + 20, middle
        return None
    return machine.wait_until(holding_bios, "the stick's BIOS folder")


def open_question(machine):
    """From the page, as it opens, to the question whether to write the stick's image."""
    # The board offers the internet too: two presses choose the stick.
    place = machine.wait_for_text("via Storage")
    machine.click(*place)
    machine.click(*place)
    machine.click(*stick_drive(machine))
    machine.click_text("BIOS", FOLDERS)
    machine.wait_for_text("Q9ULTRA.CAP")
    machine.click_text("Q9ULTRA.CAP")
    machine.wait_for_text("read this file")
    machine.press("left", "ret")
    machine.wait_for_text("really want to update")


def choose_and_flash(machine, image, version="4402", date="05/06/2020"):
    SHOTS.mkdir(parents=True, exist_ok=True)
    open_question(machine)
    machine.wait_for_text("ZELTA Q9-ULTRA")
    machine.wait_for_text(f"Ver. {version}")
    machine.wait_for_text(date)
    machine.screenshot().save(SHOTS / "question.png")
    machine.press("left", "ret")
    machine.wait_for_text("Update successfully")
    machine.screenshot().save(SHOTS / "updated.png")
    machine.wait_until(lambda: machine.resets() >= 1, "the reset after the update")
    machine.power_off()
    assert machine.state.flash.read_bytes()[:len(image)] == image
