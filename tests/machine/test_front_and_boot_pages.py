"""Setup's front page and what it leads to: its tiles and the boot order page moved by drag and by
key, the shell started from a stick, the boot menu's pick, and a boot option deleted on the boot
tab."""

import struct

import qemu
from boot_marks import DISK_MARK, STICK_MARK, assert_the_stick_booted_first, give_both_loaders
from common import BUILD
from front_page import (OUT_OF_THE_WAY, TILE_NAMES, TILES, click, enter_setup, focus_tile, leave_setup,
                        open_front_page, tile_middle, wait_for_order)
from window import focus_row, go_to_tab

SHOTS = BUILD / "machine-tests" / "front-and-boot-pages"
SHOTS.mkdir(parents=True, exist_ok=True)  # Each test may be the first to run in its worker.

SHELL_MARK = "shell mark: started"

FRONT_PAGE_ORDER = ("FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594")
# The tiles' numbers in the stored order, from Setup to the boot menu.
TILE_NUMBER = dict(zip(TILE_NAMES, range(5, 10)))

# The boot order page's entries, 530 wide and 50 high with a gap of 8, from (340, 130).
ENTRIES = (340, 130, 880, 330)
ENTRY_MIDDLE_X, FIRST_ENTRY_MIDDLE_Y, ENTRY_STEP = 605, 155, 58
PAGE_HEAD = (0, 60, 330, 130)  # The back button and the title, above the hint that names Back.

# An option of the user's own, as an installed system would make one; the board's boot manager
# makes options only for the volumes with a removable-media loader.
OWN_OPTION = "SPARE LOADER"
OWN_NUMBER = 5
ACTIVE = 0x1
MEDIA, FILE_PATH, END = 0x04, 0x04, b"\x7f\xff\x04\x00"


def load_option(description, file):
    name = (file + "\0").encode("utf-16-le")
    path = struct.pack("<BBH", MEDIA, FILE_PATH, 4 + len(name)) + name + END
    return struct.pack("<IH", ACTIVE, len(path)) + (description + "\0").encode("utf-16-le") + path


def add_own_option(machine):
    """Before the first start; the board appends its disks' options to the order."""
    machine.variables.set(f"Boot{OWN_NUMBER:04X}", load_option(OWN_OPTION, "\\EFI\\VORN\\GONE.EFI"))
    machine.variables.set("BootOrder", struct.pack("<H", OWN_NUMBER))


def boot_order(machine):
    stored = machine.variables.get("BootOrder") or b""
    return list(struct.unpack(f"<{len(stored) // 2}H", stored))


DESCRIPTION_AT = 6  # After the attributes and the length of the device path.


def description(machine, number):
    """The option's name: the characters up to the first zero, before the device path, whose bytes
    need not read as text."""
    name = machine.variables.get(f"Boot{number:04X}")[DESCRIPTION_AT:]
    end = next(at for at in range(0, len(name) - 1, 2) if name[at:at + 2] == b"\0\0")
    return name[:end].decode("utf-16-le")


def save_and_reset(machine):
    resets = machine.resets()
    machine.press("f10")
    machine.wait_for_text("Save configuration and reset?")
    machine.press("ret", changes=False)  # The machine resets: what shows next is no sign of the key.
    machine.wait_until(lambda: machine.resets() > resets, "the reset after the save")


def test_the_tiles_move_by_key_and_by_drag_and_the_save_keeps_their_order(machine):
    machine.boot_into("boot_mark")
    machine.power_on()
    enter_setup(machine)
    open_front_page(machine)
    wait_for_order(machine, TILES, TILE_NAMES, TILE_NAMES)

    focus_tile(machine, TILE_NAMES.index("Exit"))
    machine.press("minus")  # One place on.
    wait_for_order(machine, TILES, TILE_NAMES, ("Setup", "Shell", "Exit", "Boot Order", "Boot Menu"))
    # The boot menu's tile, dropped on the first tile's left edge, goes in front of it.
    start = tile_middle(TILE_NAMES.index("Boot Menu"))
    machine.drag(start, (tile_middle(0)[0] - 70, start[1]))
    machine.move(*OUT_OF_THE_WAY)
    moved = ("Boot Menu", "Setup", "Shell", "Exit", "Boot Order")
    wait_for_order(machine, TILES, TILE_NAMES, moved)
    machine.screenshot().save(SHOTS / "tiles_moved.png")

    # Setup's save stores the tiles' order with the settings.
    click(machine, "Setup", TILES)
    machine.wait_for_text("System Date")
    save_and_reset(machine)
    enter_setup(machine)
    assert machine.variables.get(*FRONT_PAGE_ORDER) == struct.pack("<5H", *map(TILE_NUMBER.get, moved))
    open_front_page(machine)
    wait_for_order(machine, TILES, TILE_NAMES, moved)


def entry_middle(place):
    return ENTRY_MIDDLE_X, FIRST_ENTRY_MIDDLE_Y + place * ENTRY_STEP


def test_the_boot_order_page_moves_entries_by_key_and_by_drag_and_back_stores_them(machine):
    give_both_loaders(machine)
    add_own_option(machine)
    machine.power_on()
    enter_setup(machine)
    numbers = boot_order(machine)
    names = [OWN_OPTION, "DEMO DISK", "USB STICK"]
    assert [description(machine, number) for number in numbers] == \
        [OWN_OPTION, "UEFI: QEMU HARDDISK, DEMO DISK", "UEFI: QEMU HARDDISK, USB STICK"]

    open_front_page(machine)
    click(machine, "Boot Order", TILES)
    wait_for_order(machine, ENTRIES, names, names, across=False)
    # The first entry has the focus when the page opens.
    machine.press("minus")
    wait_for_order(machine, ENTRIES, names, [names[1], names[0], names[2]], across=False)
    # The last entry, dropped on the first one's upper edge, goes in front of it.
    start = entry_middle(2)
    machine.drag(start, (start[0], entry_middle(0)[1] - 20))
    machine.move(*OUT_OF_THE_WAY)
    shown = [names[2], names[1], names[0]]
    wait_for_order(machine, ENTRIES, names, shown, across=False)
    machine.screenshot().save(SHOTS / "boot_order_moved.png")
    assert boot_order(machine) == numbers, "the order was stored before Back"

    click(machine, "Back", PAGE_HEAD)
    machine.wait_for_text("Save configuration and exit?")
    machine.press("left", "ret")
    machine.wait_for_text("Boot Menu", TILES)
    assert boot_order(machine) == [numbers[2], numbers[1], numbers[0]]

    machine.click_text("Exit", TILES)  # The machine boots on, and may be off before a move away.
    assert_the_stick_booted_first(machine)


def test_the_shell_tile_starts_shell_efi_from_a_stick_and_comes_back(machine):
    machine.boot_into("boot_mark")
    machine.stick.write("shell.efi", qemu.built("guest_shell_mark.efi").read_bytes())
    machine.power_on()
    enter_setup(machine)
    open_front_page(machine)
    focus_tile(machine, TILE_NAMES.index("Shell"))
    machine.press("ret", changes=False)  # The shell comes and goes without a change that lasts.
    machine.wait_for_serial(SHELL_MARK)
    machine.wait_for_text("Boot Menu", TILES)
    assert machine.serial().count(SHELL_MARK) == 1


def test_the_shell_tile_starts_the_firmwares_own_shell_without_one_on_a_stick(machine):
    machine.power_on()
    enter_setup(machine)
    open_front_page(machine)
    focus_tile(machine, TILE_NAMES.index("Shell"))
    machine.press("ret")
    # The shell waits a while for a start-up script; Esc ends the wait, and a key sooner is lost.
    asked = machine.wait_for_serial("startup.nsh").end()
    machine.press("esc")
    machine.wait_for_serial(r"Shell> ", asked)
    machine.screenshot().save(SHOTS / "firmware_shell.png")
    machine.type("exit\n")
    machine.wait_for_text("Boot Menu", TILES)


def test_the_boot_menu_tile_boots_the_pick_and_its_menu_is_back_afterwards(machine):
    give_both_loaders(machine)
    machine.power_on()
    enter_setup(machine)
    open_front_page(machine)
    focus_tile(machine, TILE_NAMES.index("Boot Menu"))
    machine.press("ret")
    wait_for_order(machine, ENTRIES, ("DEMO DISK", "USB STICK"), ("DEMO DISK", "USB STICK"), across=False)
    machine.press("down")  # The first entry has the focus.
    machine.press("ret", changes=False)  # The loader comes and goes; a second Enter would boot again.
    machine.wait_for_serial(STICK_MARK)
    machine.wait_for_text("USB STICK", ENTRIES)
    assert DISK_MARK not in machine.serial()


def show_deletion_row(machine):
    """From any tab: on to the boot tab, then down to its last rows, with the boot order's above."""
    go_to_tab(machine, "Boot")
    focus_row(machine, "Delete Boot Option")


def options_shown(machine):
    """Whether the boot tab's rows name the user's option, once they name the stick."""
    shown = machine.wait_until(lambda: (text := machine.text()).find("USB STICK") and text, "the rows")
    return bool(shown.find(OWN_OPTION))


def delete_own_option(machine):
    machine.press("ret")
    machine.wait_for_text("Select one to delete")
    machine.press("down", "ret")  # The option follows the list's placeholder.
    machine.wait_for_text("Boot Option Deleted Successfully")
    machine.press("ret")
    machine.wait_until(lambda: not options_shown(machine), "the option's rows to go")


def test_a_deleted_option_comes_back_on_discard_and_is_gone_after_the_save(machine):
    give_both_loaders(machine)
    add_own_option(machine)
    machine.power_on()
    enter_setup(machine)
    show_deletion_row(machine)
    assert options_shown(machine)
    delete_own_option(machine)
    machine.screenshot().save(SHOTS / "option_deleted.png")

    # Leaving without saving puts it back.
    open_front_page(machine)
    click(machine, "Setup", TILES)
    machine.wait_for_text("System Date")
    show_deletion_row(machine)
    assert options_shown(machine)
    assert description(machine, OWN_NUMBER) == OWN_OPTION

    delete_own_option(machine)
    save_and_reset(machine)
    enter_setup(machine)
    assert machine.variables.get(f"Boot{OWN_NUMBER:04X}") is None
    assert OWN_NUMBER not in boot_order(machine)
    show_deletion_row(machine)
    assert not options_shown(machine)
    leave_setup(machine)
    machine.wait_for_serial(DISK_MARK)
