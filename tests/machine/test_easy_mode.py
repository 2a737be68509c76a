"""Easy mode, the pin list and the search on the machine, as a user meets them."""

import struct

from boot_marks import give_both_loaders
from common import BUILD
from variable_store import SETUP

SHOTS = BUILD / "machine-tests" / "easy-mode"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
PINLIST = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
START_IN_EASY_MODE = 452
PINLIST_ENTRY_SIZE = 6
OCMR = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"
MEMORY_PROFILE = 0  # In `Setup`: 0 for none, else the profile's number.
TUNING_CHOICE = 453
OCMR_TIMING, OCMR_ENABLE = 8, 13
# What each tuning choice but Customized sets in the board's memory settings: enable, timing.
OCMR_OF_CHOICE = [(1, 0), (0, 0), (0, 1)]
TUNING_NAMES = ["Power Saving", "Normal", "VORN Optimal", "Customized"]
TUNING_NAME = (859, 558)  # The name's button, which steps to the next choice.
TUNING_AREA = (720, 530, 1010, 590)
MEMORY_DROP_DOWN = (407, 538)
SECOND_PROFILE = "DDR4-3600"  # The name that the board gives its second profile.
LOAD_OPTION_HIDDEN = 0x8
BOOT_AREA = (16, 640, 1008, 712)  # Easy mode's boot list.
AWAY = (600, 330)  # Where the pointer covers no text that a test reads.
LOAD_OPTION_ACTIVE = 0x1
HIDDEN_OPTION = 0x42
END_OF_PATH = bytes([0x7F, 0xFF, 0x04, 0x00])
INFORMATION = (16, 64, 312, 236)  # The processor and memory panel.
TEMPERATURE_CHART = (32, 288, 296, 400)
CPU_FAN_ICON = (728, 106, 762, 140)
FAN_CURVE = (728, 300, 992, 404)  # The CPU fan's curve, in the accent colour.
CURVE_STEP = 24
ACCENT = (240, 128, 64)
ACCENT_TOLERANCE = 48  # The line's smoothed edges.


def press_until(machine, key, text, what):
    return machine.press_until(key, text, what)


def enter_setup(machine):
    machine.power_on()
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")


def save_and_reset(machine):
    resets = machine.resets()
    press_until(machine, "f10", "Save & Reset", "the save dialog")
    machine.press("ret")
    machine.wait_until(lambda: machine.resets() > resets, "the reset after saving")
    machine.power_off()


def curve_heights(screen):
    """Where the fan curve crosses each sampled column of its chart, from the chart's foot."""
    left, top, right, bottom = FAN_CURVE
    heights = []
    for x in range(left + CURVE_STEP // 2, right, CURVE_STEP):
        ys = [y for y in range(top, bottom)
              if all(abs(a - b) <= ACCENT_TOLERANCE for a, b in zip(screen.getpixel((x, y)), ACCENT))]
        heights.append(bottom - min(ys) if ys else None)
    return heights


def test_f7_switches_modes_and_easy_mode_is_live(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    enter_setup(machine)
    press_until(machine, "f7", "Boot Priority", "easy mode")
    machine.wait_for_text("FAN Profile")
    first = machine.screenshot()
    first.save(SHOTS / "easy_mode.png")
    information = machine.text(INFORMATION)
    assert information.find("Processor") and information.find("Memory:"), str(information)

    # The processor's temperature is drawn as it comes in, and the fans' icons turn.
    for area, what in [(TEMPERATURE_CHART, "the temperature chart"), (CPU_FAN_ICON, "the CPU fan")]:
        machine.wait_until(lambda: machine.screenshot().crop(area) != first.crop(area), f"{what} to move")
    heights = curve_heights(first)
    assert None not in heights, heights
    assert heights == sorted(heights) and heights[-1] > heights[0], heights
    press_until(machine, "f7", "Hardware Monitor", "the advanced mode again")


def shown_tuning(machine):
    text = str(machine.text(TUNING_AREA))
    return next((index for index, name in enumerate(TUNING_NAMES) if name.replace(" ", "") in
                 text.replace(" ", "")), None)


def wait_for_tuning(machine, other_than=None):
    """The choice shown, once it is not `other_than`."""

    def look():
        shown = shown_tuning(machine)
        return None if shown in (None, other_than) else [shown]

    return machine.wait_until(look, "the tuning choice")[0]


def test_the_tuning_choice_and_the_memory_profile_reach_setup_and_the_board(machine):
    enter_setup(machine)
    press_until(machine, "f7", "Boot Priority", "easy mode")
    before = wait_for_tuning(machine)
    machine.click(*TUNING_NAME)
    machine.move(*AWAY)
    choice = wait_for_tuning(machine, other_than=before)
    machine.click(*MEMORY_DROP_DOWN)
    machine.click(*machine.wait_for_text("Profile#2"))
    machine.wait_for_text(SECOND_PROFILE)
    machine.screenshot().save(SHOTS / "easy_mode_choices.png")
    save_and_reset(machine)

    setup = machine.variables.get("Setup", SETUP)
    assert setup[TUNING_CHOICE] == choice
    assert setup[MEMORY_PROFILE] == 2
    ocmr = machine.variables.get("VARSTORE_OCMR_SETTINGS_NAME", OCMR)
    if choice < len(OCMR_OF_CHOICE):
        assert (ocmr[OCMR_ENABLE], ocmr[OCMR_TIMING]) == OCMR_OF_CHOICE[choice]


def boot_order(machine):
    data = machine.variables.get("BootOrder")
    return list(struct.unpack(f"<{len(data) // 2}H", data))


def is_shown_in_easy_mode(machine, number):
    option = machine.variables.get(f"Boot{number:04X}")
    return option is not None and not struct.unpack_from("<I", option)[0] & LOAD_OPTION_HIDDEN


def hidden_option():
    description = "Hidden\0".encode("utf-16-le")
    return struct.pack("<IH", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN, len(END_OF_PATH)) + \
        description + END_OF_PATH


# The board names an option after its drive and its medium's label, the strip adds the kind of
# drive, and it cuts a long name in the middle: the entries are told apart by the kinds at their ends.
DISK_ENTRY = "Hard disk"
STICK_ENTRY = "USB"


def stick_first(machine):
    text = machine.text(BOOT_AREA)
    stick, disk = text.find(STICK_ENTRY), text.find(DISK_ENTRY)
    return stick and disk and stick[0] < disk[0]


def boot_list_in_easy_mode(machine):
    """Easy mode's places of the disk's and the stick's entries, the disk's first."""
    enter_setup(machine)
    press_until(machine, "f7", "Boot Priority", "easy mode")
    disk = machine.wait_for_text(DISK_ENTRY, area=BOOT_AREA)
    stick = machine.wait_for_text(STICK_ENTRY, area=BOOT_AREA)
    assert disk[0] < stick[0], "the disk does not come first"
    return disk, stick


def test_a_dragged_boot_entry_is_saved_and_the_hidden_entries_keep_their_places(machine):
    give_both_loaders(machine)
    machine.variables.set(f"Boot{HIDDEN_OPTION:04X}", hidden_option())
    machine.variables.set("BootOrder", struct.pack("<H", HIDDEN_OPTION))
    disk, stick = boot_list_in_easy_mode(machine)
    before = boot_order(machine)
    machine.drag(stick, (disk[0] - 40, disk[1]))
    machine.move(*AWAY)
    # Leaving easy mode takes the order into the engine's values, where it comes back from.
    press_until(machine, "f7", "Hardware Monitor", "the advanced mode")
    press_until(machine, "f7", "Boot Priority", "easy mode again")
    machine.wait_until(lambda: stick_first(machine), "the stick first")
    machine.screenshot().save(SHOTS / "easy_mode_dragged.png")
    save_and_reset(machine)

    # The start that follows the reset may have added options of its own.
    after = [number for number in boot_order(machine) if number in before]
    assert HIDDEN_OPTION in before
    assert sorted(after) == sorted(before)
    shown = [number for number in before if is_shown_in_easy_mode(machine, number)]
    for place, number in enumerate(before):
        if number not in shown:
            assert after[place] == number, f"Boot{number:04X} moved"
    # The two shown entries changed places.
    assert [number for number in after if number in shown] == shown[::-1]


def test_setup_opens_in_easy_mode_when_setup_says_so(machine):
    enter_setup(machine)
    save_and_reset(machine)
    setup = bytearray(machine.variables.get("Setup", SETUP))
    setup[START_IN_EASY_MODE] = 1
    machine.variables.set("Setup", bytes(setup), vendor=SETUP)
    machine.power_on()
    press_until(machine, "delete", "Boot Priority", "easy mode at the start")


def test_a_pinned_question_outlasts_the_save_and_the_reset(machine):
    enter_setup(machine)
    press_until(machine, "f3", "Setup Tree Map", "the pin list page")
    machine.click_text("Delete All")
    machine.click_text("Boot")  # The boot form's tab.
    place = machine.wait_for_text("Setup Prompt Timeout")
    machine.click(*place)
    machine.press("ret")
    machine.wait_for_text("Setup Prompt Timeout", area=(600, 100, 1000, 620))
    machine.screenshot().save(SHOTS / "pin_list.png")
    press_until(machine, "esc", "Hardware Monitor", "the advanced mode")
    save_and_reset(machine)
    assert len(machine.variables.get("PinLst", PINLIST)) == PINLIST_ENTRY_SIZE

    enter_setup(machine)
    machine.click_text("Favorites")
    machine.wait_for_text("Setup Prompt Timeout")
    machine.screenshot().save(SHOTS / "favourites_tab.png")


SEARCH_VALUES = (620, 860)  # The left and right edge of the search dialog's value column.
SEARCH_ROW_HALF = 14
SEARCH_EXIT = (827, 678)
CHANGE_LIST = (136, 200, 888, 596)  # The save dialog's list of changes.


def test_f9_finds_questions_as_rows_that_edit_them_and_refuses_one_letter(machine):
    enter_setup(machine)
    press_until(machine, "f9", "Search", "the search")
    machine.type("a")
    machine.press("ret")
    machine.wait_for_text("minimum")
    machine.press("ret")
    machine.press("backspace")
    machine.type("usb")
    machine.press("ret")
    machine.wait_for_text("USB Mass Storage")
    machine.screenshot().save(SHOTS / "search.png")

    # A found row is the question itself: what is chosen there is what the save lists.
    row = machine.wait_for_text("Wake on USB")[1]
    value = (SEARCH_VALUES[0], row - SEARCH_ROW_HALF, SEARCH_VALUES[1], row + SEARCH_ROW_HALF)
    machine.click((SEARCH_VALUES[0] + SEARCH_VALUES[1]) // 2, row)
    machine.press("down", "ret")
    machine.wait_until(lambda: "Enabled" in machine.text(value), "Wake on USB to read Enabled")
    machine.click(*SEARCH_EXIT)
    press_until(machine, "f10", "Save configuration", "the save dialog")
    assert "Wake on USB [Disabled]->[Enabled]" in machine.text(CHANGE_LIST), str(machine.text(CHANGE_LIST))


ACCENT = (0xF0, 0x80, 0x40)
SEARCH_FIELD = (440, 126)
PAD_TITLE = (856, 558)  # The middle of the number pad's frame, where the board's driver puts it.


def shows_accent(machine, place):
    return machine.screenshot().convert("RGB").getpixel(place) == ACCENT


def test_a_drivers_console_comes_up_with_a_field_and_is_dragged_by_its_frame(machine):
    enter_setup(machine)
    press_until(machine, "f9", "Search", "the search")
    machine.click(*SEARCH_FIELD)
    machine.wait_until(lambda: shows_accent(machine, PAD_TITLE), "the number pad's window")
    machine.screenshot().save(SHOTS / "console_window.png")

    moved = (PAD_TITLE[0] - 400, PAD_TITLE[1] - 200)
    machine.drag(PAD_TITLE, moved)
    # Looked at left of the pointer, which is drawn over the frame.
    beside = (moved[0] - 60, moved[1])
    machine.wait_until(lambda: shows_accent(machine, beside), "the window where it was dragged")
    assert not shows_accent(machine, PAD_TITLE)
    # A click on the pad is the driver's: setup's search stays as it was, and so does the pad.
    machine.click(moved[0], moved[1] + 60, changes=False)
    machine.wait_for_text("Search")
    assert shows_accent(machine, beside)
