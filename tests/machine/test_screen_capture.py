"""F12 in setup on the machine: the screen as it was goes to the stick as a BMP named by the clock,
and without a stick setup says that it took no picture."""

import datetime
import re
import struct

from PIL import Image, ImageChops

from common import BUILD
from test_setup_window import press_until

SHOTS = BUILD / "machine-tests" / "screen-capture"
SCREEN = (1024, 768)
BMP_HEADER_SIZE = 54
PICTURE_NAME = re.compile(r"(\d{12})\.BMP")
# The clock in setup's corner may move on between the screendump and the key.
MOST_PIXELS = 0.99
CLOCK_SLACK = datetime.timedelta(minutes=10)
PICKER = "Please select the USB flash drive"
NO_STICK = "Screen Capture Failed"
# The boxes over the page are read on their own: the page around them confuses the reader.
DIALOG = (200, 200, 824, 568)


def open_setup(machine):
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")


def plug_in_stick(machine):
    """Plugs the stick in while setup runs, so that its volume comes after the disk's."""
    machine.qmp.call("blockdev-add", **{"driver": "raw", "node-name": "late-stick",
                                        "file": {"driver": "file", "filename": str(machine.stick.path)}})
    machine.qmp.call("device_add", driver="usb-storage", id="late-stick", drive="late-stick",
                     removable=True)


def bmp_as_image(data):
    """The picture of a 32-bit bottom-up BMP, as a screendump shows it."""
    width, height, planes, bits = struct.unpack_from("<iiHH", data, 18)
    assert (planes, bits) == (1, 32)
    pixels = data[BMP_HEADER_SIZE:]
    rows = [pixels[row * width * 4:(row + 1) * width * 4] for row in range(height)]
    return Image.frombytes("RGB", (width, height), b"".join(reversed(rows)), "raw", "BGRX")


def test_f12_writes_the_screen_before_the_picker_to_the_stick_after_the_disk(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on(sticks=[])
    open_setup(machine)
    plug_in_stick(machine)
    # The stick is found once its volume is there: until then F12 says that there is none.
    def picture_asked_for():
        before = machine.screenshot()
        machine.press("f12")
        machine.wait_until(lambda: machine.text(DIALOG).find(PICKER) or machine.text(DIALOG).find(NO_STICK),
                           "the picker or the box")
        if machine.text(DIALOG).find(PICKER):
            return before
        machine.press("ret")
        machine.wait_until(lambda: not machine.text(DIALOG).find(NO_STICK), "the box to go")
        return None

    before = machine.wait_until(picture_asked_for, "the stick to be seen")
    machine.screenshot().save(SHOTS / "picker.png")
    machine.press("ret")
    machine.wait_for_text("Screen Capture Successfully", DIALOG)
    machine.screenshot().save(SHOTS / "saved.png")
    machine.press("ret")
    machine.power_off()

    names = [name for name in machine.stick.names() if PICTURE_NAME.fullmatch(name)]
    assert len(names) == 1, machine.stick.names()
    assert not [name for name in machine.disk.names() if PICTURE_NAME.fullmatch(name)]
    taken = datetime.datetime.strptime(PICTURE_NAME.fullmatch(names[0])[1], "%y%m%d%H%M%S")
    assert abs(taken - datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)) < CLOCK_SLACK
    data = machine.stick.read(names[0])
    assert len(data) == 3145782
    picture = bmp_as_image(data)
    picture.save(SHOTS / "picture.png")
    assert picture.size == SCREEN
    difference = ImageChops.difference(picture, before.convert("RGB")).convert("L")
    differing = sum(difference.histogram()[1:])
    assert differing < (1 - MOST_PIXELS) * SCREEN[0] * SCREEN[1], f"{differing} pixels differ"


def test_f12_without_a_stick_says_that_it_took_no_picture(machine):
    machine.power_on(sticks=[])
    open_setup(machine)
    machine.press("f12")
    machine.wait_for_text(NO_STICK, DIALOG)
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.screenshot().save(SHOTS / "no_stick.png")
    machine.press("ret")
    machine.wait_for_text("Hardware Monitor")
