"""Boot options on every kind of drive a board has: a SATA disk, an NVMe drive, a CD with an El
Torito EFI image and a USB stick. Each carries a loader that names its kind of drive on the serial
line and returns, so that the boot goes on to the next, and at last into setup."""

import re
import struct

import pytest

import qemu
from common import BUILD
from disks import REMOVABLE_LOADER, Disk, make_cd
from front_page import TILES, WINDOW, click, enter_setup, open_front_page
from window import PAGE, focus_row, go_to_tab

SHOTS = BUILD / "machine-tests" / "boot-devices"
SHOTS.mkdir(parents=True, exist_ok=True)  # Each test may be the first to run in its worker.

BOOT_MENU_AREA = (240, 230, 780, 580)
BOOT_ORDER_ENTRIES = (340, 130, 880, 400)
MARK = re.compile(r"device mark: started from (\w+)")
EASY_DRIVES = (320, 220, 704, 472)  # Easy mode's card of drive lines.
EASY_BOOT_STRIP = (16, 640, 1008, 712)
# Easy mode's boot entries stand side by side in the strip, each this wide, a grid step apart.
EASY_ENTRY_LEFT = 32
EASY_ENTRY_WIDTH = 224
EASY_ENTRY_PITCH = 232
SAME_LINE = 8  # Pixels between the middles of two words of one line.
DESCRIPTION_AT = 6  # After the attributes and the length of the device path.

# What each option is called after its drive, and how the boot order page pictures its kind.
NAMES = {"cd": "QEMU DVD-ROM", "nvme": "QEMU NVMe Ctrl", "sata": "DEMO DISK", "usb": "USB STICK"}
KIND_TEXTS = {"cd": "CD/DVD", "nvme": "NVMe", "sata": "Hard disk", "usb": "USB"}
# The volume's label, which tells the options apart where the drive's name is cut short.
LABELS = {"cd": "EFIBOOT", "nvme": "NVME DISK", "sata": "DEMO DISK", "usb": "USB STICK"}


@pytest.fixture
def drives(machine, tmp_path):
    loader = qemu.built("guest_device_mark.efi").read_bytes()
    machine.disk.write(REMOVABLE_LOADER, loader)
    machine.stick.write(REMOVABLE_LOADER, loader)
    nvme = Disk.create(tmp_path / "nvme.img", "NVME DISK")
    nvme.write(REMOVABLE_LOADER, loader)
    return {"nvme": [nvme.path], "cds": [make_cd(tmp_path / "cd.iso", "EFIBOOT", loader)]}


def folded(text):
    return text.lower().replace(" ", "")


def assert_each_kind_named(rows, marks, where):
    """Some row that shows each option's mark ends with that option's own kind."""
    for kind, mark in marks.items():
        named = [row for row in rows if folded(mark) in folded(row)]
        assert any(folded(row).endswith(folded(KIND_TEXTS[kind])) for row in named), \
            f"{where}: the {kind} option is not named with {KIND_TEXTS[kind]}: {named or rows}"


def started(machine):
    return MARK.findall(machine.serial())


def first_started(machine):
    return machine.wait_until(lambda: started(machine), "a loader to start")[0]


def description(machine, number):
    name = machine.variables.get(f"Boot{number:04X}")[DESCRIPTION_AT:]
    end = next(at for at in range(0, len(name) - 1, 2) if name[at:at + 2] == b"\0\0")
    return name[:end].decode("utf-16-le")


def boot_order(machine):
    stored = machine.variables.get("BootOrder") or b""
    return list(struct.unpack(f"<{len(stored) // 2}H", stored))


def options_by_kind(machine, drives):
    """Starts the machine once, so that the board makes an option for each drive, and gives their
    numbers by the kind of drive."""
    machine.power_on(**drives)
    machine.wait_until(lambda: len(started(machine)) == len(NAMES), "every drive's loader")
    machine.power_off()
    numbers = {}
    for number in boot_order(machine):
        kind = next((kind for kind, name in NAMES.items() if name in description(machine, number)), None)
        if kind:
            numbers[kind] = number
    assert sorted(numbers) == sorted(NAMES), f"options for {sorted(numbers)} only"
    return numbers


def test_f8_names_each_drive_and_esc_boots_the_first_of_the_boot_order(machine, drives):
    numbers = options_by_kind(machine, drives)
    # The stick first, which is neither the first option nor the first in the menu.
    assert numbers["usb"] != min(numbers.values()), "the stick's option came first"
    order = [numbers["usb"], numbers["sata"], numbers["nvme"], numbers["cd"]]
    machine.variables.set("BootOrder", struct.pack(f"<{len(order)}H", *order))
    machine.power_on(**drives)
    machine.press_until("f8", "Enter Setup", "the boot menu", BOOT_MENU_AREA)
    machine.screenshot().save(SHOTS / "f8_menu.png")
    listed = machine.text(BOOT_MENU_AREA)
    for kind, name in NAMES.items():
        assert listed.find(name), f"the {kind} option is not named after its drive"
    rows = [text for text, _, _ in listed.lines()]
    assert_each_kind_named(rows, NAMES, "F8")
    drives_listed = [row for row in rows if any(folded(name) in folded(row) for name in NAMES.values())]
    assert folded(NAMES["usb"]) not in folded(drives_listed[0]), f"the stick is the menu's first: {rows}"
    machine.press("esc", changes=False)  # The menu goes and the machine boots: a second Esc would act there.
    assert first_started(machine) == "usb"


def test_f8s_nvme_entry_boots_the_nvme_drive(machine, drives):
    machine.power_on(**drives)
    machine.press_until("f8", "Enter Setup", "the boot menu", BOOT_MENU_AREA)
    machine.click_text(NAMES["nvme"], BOOT_MENU_AREA)
    assert first_started(machine) == "nvme"


def test_the_cd_moved_first_on_the_boot_tab_boots_and_each_kind_is_pictured(machine, drives):
    numbers = options_by_kind(machine, drives)
    order = [numbers["sata"], numbers["usb"], numbers["nvme"], numbers["cd"]]
    machine.variables.set("BootOrder", struct.pack(f"<{len(order)}H", *order))
    machine.power_on(**drives)
    enter_setup(machine)
    go_to_tab(machine, "Boot")
    # The boot override's rows, near the tab's end, name each option in full, where the order's
    # boxes above them cut the names short.
    focus_row(machine, "Delete Boot Option")
    machine.screenshot().save(SHOTS / "boot_tab_override.png")
    assert_each_kind_named([text for text, _, _ in machine.text(PAGE).lines()], LABELS, "the Boot tab")
    focus_row(machine, "Boot Option #1", key="up")
    machine.press("ret")
    machine.wait_for_text(NAMES["cd"])
    machine.screenshot().save(SHOTS / "boot_tab.png")
    machine.click_text(NAMES["cd"])
    machine.press_until("f10", "Save configuration and reset?", "the save question")
    machine.press("ret", changes=False)  # The machine resets: what shows next is no sign of the key.
    assert first_started(machine) == "cd"
    assert boot_order(machine)[0] == numbers["cd"]

    # Every loader comes back, and the boot ends in setup.
    machine.wait_for_text(WINDOW)
    open_front_page(machine)
    click(machine, "Boot Order", TILES)
    machine.wait_for_text(NAMES["sata"], BOOT_ORDER_ENTRIES)
    machine.screenshot().save(SHOTS / "boot_order_page.png")
    rows = [text for text, _, _ in machine.text(BOOT_ORDER_ENTRIES).lines()]
    assert NAMES["cd"] in rows[0], f"the CD is not first on the boot order page: {rows}"
    for kind, text in KIND_TEXTS.items():
        row = next((row for row in rows if NAMES[kind] in row), "")
        assert folded(row).endswith(folded(text)), f"the {kind} option is not pictured as {text}: {row}"


def test_easy_mode_lists_the_nvme_drive_in_an_m2_socket_and_each_boot_entrys_kind(machine, drives):
    kinds = {number: kind for kind, number in options_by_kind(machine, drives).items()}
    order = boot_order(machine)
    machine.power_on(**drives)
    enter_setup(machine)
    machine.press_until("f7", "Boot Priority", "easy mode")
    drive = machine.wait_for_text(NAMES["nvme"], EASY_DRIVES)
    machine.screenshot().save(SHOTS / "easy_mode.png")
    socket = machine.text(EASY_DRIVES).find("M.2_1")
    assert socket and abs(socket[1] - drive[1]) < SAME_LINE, (socket, drive)
    # The strip follows the boot order; each entry's own text ends with its kind.
    _, top, _, bottom = EASY_BOOT_STRIP
    shown = set()
    for position, number in enumerate(order[:len(NAMES)]):
        if number not in kinds:
            continue
        left = EASY_ENTRY_LEFT + position * EASY_ENTRY_PITCH
        entry = str(machine.text((left, top, left + EASY_ENTRY_WIDTH, bottom)))
        kind = kinds[number]
        assert folded(entry).endswith(folded(KIND_TEXTS[kind])), \
            f"entry {position + 1}, the {kind} option, does not end with {KIND_TEXTS[kind]}: {entry}"
        shown.add(kind)
    assert shown == set(NAMES), f"the strip's first entries are {shown}"
