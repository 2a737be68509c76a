"""The advanced-mode window by the keyboard, with the focus read from the screen rather than counted
from presses: the tab with the focus has its name in the accent colour, and the row with the focus
lies on a band of its own colour. Each key is pressed by Machine.press, which waits for its effect,
so a step is taken only once the previous one has come to rest."""

TAB_BAR = (0, 60, 1024, 110)
TAB_NAMES = ("Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tools", "Exit")
FIRST_TAB_MIDDLE, TAB_STEP = 75, 124  # The names' middles, from left to right.
PAGE = (16, 112, 792, 664)
BAND = (62, 50, 48)  # Behind the focused row, from the page's left edge to its right.
BAND_X = 28  # Left of every row's text.


def is_accent(pixel):
    """The accent colour #F08040, also as it blends with the dark behind text."""
    red, green, blue = pixel[:3]
    return red > 0x90 and red - blue > 0x60 and blue < green < red


def focused_tab(machine):
    """The name of the tab with the focus, or None."""
    screen = machine.screenshot().convert("RGB")
    left, top, right, bottom = TAB_BAR
    counts = [0] * len(TAB_NAMES)
    for x in range(left, right, 2):
        place = round((x - FIRST_TAB_MIDDLE) / TAB_STEP)
        if 0 <= place < len(TAB_NAMES):
            counts[place] += sum(is_accent(screen.getpixel((x, y))) for y in range(top, bottom, 2))
    best = max(range(len(TAB_NAMES)), key=counts.__getitem__)
    return TAB_NAMES[best] if counts[best] > 10 else None


def go_to_tab(machine, name):
    """Right or Left, a tab at a time, until the tab has the focus and its page stands still."""
    target = TAB_NAMES.index(name)

    def there():
        machine.settle()
        now = focused_tab(machine)
        if now == name:
            return True
        if now is not None:
            machine.press("right" if TAB_NAMES.index(now) < target else "left")
        return False

    machine.wait_until(there, f"the focus on the {name} tab")


def focused_band(machine, area=PAGE):
    """The top and bottom of the focused row's band on the page, or None."""
    screen = machine.screenshot().convert("RGB")
    rows = [y for y in range(area[1], area[3]) if screen.getpixel((BAND_X, y)) == BAND]
    return (rows[0], rows[-1]) if rows else None


def focus_row(machine, prompt, key="down", area=PAGE):
    """Moves the focus with the key, a row at a time, until the row of the prompt has it. A row
    that is out of view comes into view as the focus reaches it."""

    def there():
        machine.settle()
        place = machine.text(area).find(prompt)
        band = focused_band(machine, area)
        if place and band and band[0] <= place[1] <= band[1]:
            return place
        machine.press(key)
        return None

    return machine.wait_until(there, f"the focus on {prompt}")
