"""Setup's start page on the machine: reached by Esc and Yes in the top bar, left by its Exit tile.
Its tiles and the boot order page's entries are read where they stand, since the recogniser cannot
read the whole dark screen at once."""

from top_bar import focus_top_bar

TILES = (80, 100, 900, 230)
TILE_NAMES = ("Setup", "Exit", "Shell", "Boot Order", "Boot Menu")
FIRST_TILE_LEFT, TILE_STEP, TILE_WIDTH, TILE_TOP = 90, 160, 152, 105
TILE_MIDDLE = TILE_TOP + 61

WINDOW = "Hardware Monitor"
OUT_OF_THE_WAY = (1000, 740)  # The recogniser cannot read what the pointer hovers.


def enter_setup(machine):
    machine.press_until("delete", WINDOW, "the advanced-mode window")
    machine.wait_for_text("System Date")


def open_front_page(machine):
    """Esc in the top bar asks, and Yes discards and shows the tiles. On a page, Esc would leave."""
    focus_top_bar(machine)
    machine.press("esc")
    machine.wait_for_text("Quit without saving?")
    machine.press("left", "ret")
    machine.wait_for_text("Boot Menu", TILES)


def leave_setup(machine):
    """Without saving, through the front page."""
    open_front_page(machine)
    machine.click_text("Exit", TILES)  # The machine boots on, and may be off before a move away.


def click(machine, text, area=None):
    """On the text, and then away from whatever comes up under the pointer."""
    machine.click_text(text, area)
    machine.move(*OUT_OF_THE_WAY)


def order_of(machine, area, names, across=True):
    """The names as they stand in the area, from left to right or from top to bottom; those that
    cannot be read are left out."""
    text = machine.text(area)
    places = [(place[0 if across else 1], name) for name in names if (place := text.find(name))]
    return [name for _, name in sorted(places)]


def wait_for_order(machine, area, names, expected, across=True):
    machine.wait_until(lambda: order_of(machine, area, names, across) == list(expected),
                       f"the order {', '.join(expected)}")


def tile_middle(place):
    return FIRST_TILE_LEFT + place * TILE_STEP + TILE_WIDTH // 2, TILE_MIDDLE


def focused_tile(machine):
    """The place of the tile with the accent's frame, or None."""
    screen = machine.screenshot().convert("RGB")
    for place in range(len(TILE_NAMES)):
        red, _, blue = screen.getpixel((tile_middle(place)[0], TILE_TOP))
        if red > 0xC0 and blue < 0x80:
            return place
    return None


def focus_tile(machine, place):
    """By the arrow keys, a step at a time, each waited for: a key that comes while setup is busy
    is lost, and is pressed again."""
    def focused_there():
        machine.settle()
        at = focused_tile(machine)
        if at is None or at == place:
            return at == place
        machine.press("right" if at < place else "left")
        return False

    machine.wait_until(focused_there, f"the focus on the tile at place {place}")
