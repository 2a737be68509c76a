"""Easy mode, the search and the pin list where a user's machine and hand differ from the tidy
case: real drives on the board's SATA ports, a French setup, F10 hit together with a drag's release,
and a pin list emptied for good."""

from boot_marks import give_both_loaders
from common import BUILD
from test_easy_mode import (PINLIST, boot_list_in_easy_mode, boot_order, enter_setup,
                            is_shown_in_easy_mode, press_until, save_and_reset)
from test_setup_by_mouse import PAGE, TAB_BAR, type_into

SHOTS = BUILD / "machine-tests" / "easy-mode-edges"
SHOTS.mkdir(parents=True, exist_ok=True)

# QEMU's disks call themselves this in their IDENTIFY data.
QEMU_MODEL = "QEMU HARDDISK"
# 1,953,525,168 sectors of 512 bytes, as a drive sold as 1 TB has. The file is sparse.
TERABYTE_DRIVE_BYTES = 1_000_204_886_016
SAME_LINE = 8  # Pixels between the middles of two words of one line.
TOP_BAR = (0, 0, 1024, 56)


def test_easy_mode_lists_the_drives_on_their_sata_ports_with_model_and_size(machine):
    big = machine.state.folder / "big.img"
    with open(big, "wb") as drive:
        drive.truncate(TERABYTE_DRIVE_BYTES)
    machine.power_on(disks=[machine.disk.path, big])
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")
    press_until(machine, "f7", "Boot Priority", "easy mode")
    size = machine.wait_for_text("1000.2GB")
    machine.screenshot().save(SHOTS / "drives.png")
    text = machine.text()
    first_port, second_port = text.find("SATA6G_1"), text.find("SATA6G_2")
    assert first_port and second_port, str(text)
    # The boot disk of 64 MiB on port 1, the large one on port 2, each on its own port's line.
    assert abs(second_port[1] - size[1]) < SAME_LINE, (second_port, size)
    model = text.find(QEMU_MODEL)
    assert model and abs(model[1] - first_port[1]) < SAME_LINE, (model, first_port)
    assert text.find("(64MB)"), "the boot disk is not told in megabytes"
    for empty in ("SATA6G_3", "M.2_1"):
        assert text.find(empty), f"{empty} is missing"
    # Beside them the processor and the memory, as the board reports them.
    for fact in ("Eight-Core Processor", "Speed: 3625 MHz", "Memory: 16384 MB"):
        assert text.find(fact), f"{fact} is missing"


def choose_french(machine):
    """With the language button of the advanced mode's top bar."""
    machine.click_text("English", TOP_BAR)
    machine.click_text("Fran")
    # The tabs change at once.
    machine.wait_for_text("Favoris", TAB_BAR)


def test_in_french_the_search_matches_english_prompts_and_shows_french_rows(machine):
    enter_setup(machine)
    choose_french(machine)
    press_until(machine, "f9", "Recherche", "the search")
    machine.type("usb")
    machine.press("ret")
    machine.wait_for_text("Stockage de masse USB")
    assert machine.text().find("Prise en charge USB"), "the legacy USB row is missing"
    machine.screenshot().save(SHOTS / "search_in_french.png")

    # "storage" is in the English prompt only: what is matched is the English text.
    machine.click_text("Quitter")
    press_until(machine, "f9", "Recherche", "the search again")
    machine.type("storage")
    machine.press("ret")
    machine.wait_for_text("Stockage de masse USB")


def test_f10_together_with_a_drags_release_saves_the_dragged_order(machine):
    give_both_loaders(machine)
    disk, stick = boot_list_in_easy_mode(machine)
    before = boot_order(machine)
    resets = machine.resets()
    machine.drag(stick, (disk[0] - 40, disk[1]), key_on_release="f10")
    machine.wait_for_text("Save & Reset")
    machine.screenshot().save(SHOTS / "f10_on_release.png")
    machine.press("ret")
    machine.wait_until(lambda: machine.resets() > resets, "the reset after saving")
    machine.power_off()

    shown = [number for number in before if is_shown_in_easy_mode(machine, number)]
    after = [number for number in boot_order(machine) if number in shown]
    assert after == shown[::-1], f"{after} is not {shown[::-1]}"


PIN_LIST = (600, 100, 1000, 620)  # The pin list page's list of chosen questions.
DEFAULT_PIN = "DRAM Frequency"  # One of the board's questions that the first list holds.
PINNED = "Setup Prompt Timeout"


def wait_until_still(machine, area):
    """Until the area looks the same in two screenshots in a row: a page that slides in has come."""
    last = [None]

    def still():
        pixels = machine.screenshot().crop(area).tobytes()
        settled = pixels == last[0]
        last[0] = pixels
        return settled

    machine.wait_until(still, "the screen to rest")


def test_the_default_pins_go_for_good_and_a_pinned_question_is_a_live_row(machine):
    enter_setup(machine)
    press_until(machine, "f3", "Setup Tree Map", "the pin list page")
    machine.wait_for_text(DEFAULT_PIN, PIN_LIST)
    machine.click_text("Delete All")
    machine.wait_until(lambda: DEFAULT_PIN not in machine.text(PIN_LIST), "the list to empty")

    # Off without saving: "Delete All" is stored at once, and the first list does not come back.
    machine.power_off()
    assert machine.variables.get("CheckFavDelAll", PINLIST) == b"\x01"
    enter_setup(machine)
    press_until(machine, "f3", "Setup Tree Map", "the pin list page after the restart")
    wait_until_still(machine, PIN_LIST)
    assert DEFAULT_PIN not in machine.text(PIN_LIST)

    machine.click_text("Boot")  # The boot form's tab.
    machine.click_text(PINNED)
    machine.press("ret")
    machine.wait_for_text(PINNED, PIN_LIST)
    press_until(machine, "esc", "Hardware Monitor", "the advanced mode")
    save_and_reset(machine)

    # The row on the favourites tab is the question itself: a value typed there is saved.
    enter_setup(machine)
    machine.click_text("Favorites")
    machine.wait_for_text(PINNED, PAGE)
    type_into(machine, PINNED, "9")
    save_and_reset(machine)
    assert machine.variables.get("Timeout") == (9).to_bytes(2, "little")
