"""Easy mode, the pin list and the search on the machine, as a user meets them."""

from common import BUILD

SHOTS = BUILD / "machine-tests" / "easy-mode"
SETUP = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
PINLIST = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
START_IN_EASY_MODE = 452
PINLIST_ENTRY_SIZE = 6


def press_until(machine, key, text, what):
    """Presses the key until the text shows: the driver drops keys that come while it is busy."""

    def pressed():
        machine.press(key)
        return machine.text().find(text)

    return machine.wait_until(pressed, what)


def enter_setup(machine):
    machine.power_on()
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")


def save_and_reset(machine):
    resets = machine.resets()
    press_until(machine, "f10", "Save & Reset", "the save dialog")
    machine.press("ret")
    machine.wait_until(lambda: machine.resets() > resets, "the reset after saving")
    machine.power_off()


def test_f7_switches_modes_and_easy_mode_is_live(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    enter_setup(machine)
    press_until(machine, "f7", "Boot Priority", "easy mode")
    machine.wait_for_text("FAN Profile")
    first = machine.screenshot()
    first.save(SHOTS / "easy_mode.png")
    # The fans turn and the readings come in: the page does not stand still.
    machine.wait_until(lambda: machine.screenshot().tobytes() != first.tobytes(), "easy mode to move")
    press_until(machine, "f7", "Hardware Monitor", "the advanced mode again")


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


def test_f9_finds_questions_and_refuses_one_letter(machine):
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
    machine.click(moved[0], moved[1] + 60)
    machine.wait_for_text("Search")
    assert shows_accent(machine, beside)
