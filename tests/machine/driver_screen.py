"""A driver's own text screen as setup shows it in its window while the driver's call lasts: its
words, read by their inks, and the driver's highlight, moved by keys that Machine.press waits for
within the driver's window."""

from collections import Counter

from PIL import Image, ImageChops

from screen_text import ScreenText

# The window with a driver's text console, over the middle of the screen.
CONSOLE = (64, 116, 960, 668)
# The lightest channel of every ink of the console is above this, of every paper below it.
INK_LEVEL = 0x7C
# A console cell's paper behind a word: the firmware's black one, which it lights an entry with.
LIT_PAPER = (0x0E, 0x14, 0x1B)
PAPER_PROBE = (16, 6)  # Half the width and height of the patch around a word that is sampled.


def paper_behind(screen, place):
    x, y = place
    patch = screen.convert("RGB").crop(
        (x - PAPER_PROBE[0], y - PAPER_PROBE[1], x + PAPER_PROBE[0], y + PAPER_PROBE[1]))
    return Counter(patch.getdata()).most_common(1)[0][0]


def light_text(screen, area, level):
    """The words in the area whose lightest channel is above the level, read alone as black on
    white: a paper lighter than those around it would otherwise hide them from the eyes."""
    red, green, blue = screen.convert("RGB").split()
    ink = ImageChops.lighter(ImageChops.lighter(red, green), blue).point(
        lambda lightness: 255 if lightness > level else 0)
    return ScreenText(Image.merge("RGB", (ink, ink, ink)), area)


def console_text(screen):
    """The words of the driver's screen."""
    return light_text(screen, CONSOLE, INK_LEVEL)


def wait_for_console_text(machine, text):
    return machine.wait_until(lambda: console_text(machine.screenshot()).find(text),
                              f'"{text}" in the driver\'s screen')


def light_in_console(machine, entry, key="down"):
    """Moves the driver's own highlight with the key until it is on the entry. Each key is waited
    for in the driver's window, where the highlight moves."""

    def moved():
        screen = machine.screenshot()
        place = console_text(screen).find(entry)
        if place and paper_behind(screen, place) == LIT_PAPER:
            return True
        machine.press(key, area=CONSOLE)
        return False

    machine.wait_until(moved, f"{entry} lit in the driver's screen")
