"""Every form of the machine's own drivers' form sets, reached from setup's advanced tab by
following each reference that a page shows, and left again, all the way back to the tab."""

import re

import pytest

from common import BUILD
from screen_text import reads_alike
from test_ovmf_forms_in_setup import FORM_SETS, PAGE_TITLE, find_on_page
from test_setup_by_mouse import open_setup, open_tab

SHOTS = BUILD / "machine-tests" / "ovmf-form-walk"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
ADVANCED = "Advanced"  # The tab's page title.
PATH_SEPARATOR = "\\"  # Between the titles of a page and of the pages above it.
ROWS = (16, 160, 792, 664)  # The page under its title.
MIDDLE = (ROWS[0] + ROWS[2]) // 2, (ROWS[1] + ROWS[3]) // 2
AWAY = (400, 716)  # Between the help line and the legend: the pointer lights no row there.
# A reference's chevron, alone in its columns: its prompt starts further right.
CHEVRON = range(45, 52)
BESIDE_CHEVRON = [*range(40, 45), *range(52, 61)]  # Left of 40 a focused row has its frame.
CHEVRON_HEIGHT = 6  # At least, in pixel lines.
INK = 110  # The brightest channel of a pixel of text, at least; the rows' fills are darker.
LABEL = (60, 760)  # Where a row's prompt lies, right of the chevron.
ROW_HALF_HEIGHT = 16
WHEEL_TURNS = 12  # More than any of these pages scrolls.
NOT_IN_FILE_NAMES = re.compile(r"\W+")
# The forms that each form set shows on this machine, besides its first. Secure Boot's custom
# forms need its custom mode, and iSCSI's attempts an initiator's name.
FORMS = {"RAM Disk Configuration": ["Add A Raw RAM Disk"],
         "Tls Auth Configuration": ["Server CA Configuration", "Enroll Cert", "Delete Cert"],
         "iSCSI Configuration": ["Delete Attempts", "Change Attempt Order"]}
# References that act instead of opening a form: they save, leave, make, remove or open files;
# repair a controller, after which the health manager has setup leave; or add an iSCSI attempt,
# which its driver refuses with an error box until the initiator has a name.
ACTIONS = re.compile(r"exit|commit|discard|save|remove|reset|file|refresh|controller|add an attempt",
                     re.IGNORECASE)


def settled(machine, area=ROWS):
    """The area once it has stopped moving, with the pointer off the rows, whose lit text the
    eyes cannot read."""
    machine.move(*AWAY)
    machine.settle(area)
    return machine.screenshot().crop(area)


def chevrons(rows):
    """The heights, on the screen, at which a picture of the rows shows chevrons."""
    pixels = rows.convert("RGB").load()

    def ink(x, y):
        return max(pixels[x - ROWS[0], y]) >= INK

    found, run = [], 0
    for y in range(rows.height):
        alone = any(ink(x, y) for x in CHEVRON) and not any(ink(x, y) for x in BESIDE_CHEVRON)
        run = run + 1 if alone else 0
        if run == CHEVRON_HEIGHT:
            found.append(ROWS[1] + y + CHEVRON_HEIGHT // 2)
    return found


def label_at(machine, y):
    return str(machine.text((LABEL[0], y - ROW_HALF_HEIGHT, LABEL[1], y + ROW_HALF_HEIGHT))).strip()


def turn_wheel(machine, name, times=1):
    """The page scrolls, or stays at its end; `settled` waits for it."""
    for _ in range(times):
        machine.click(*MIDDLE, name, changes=False)


def references(machine):
    """The page's references over all of its length, top first: (wheel turns from the top,
    height on the screen, label). It leaves the page at its top."""
    found = []
    for turns in range(WHEEL_TURNS):
        rows = settled(machine)
        for y in chevrons(rows):
            label = label_at(machine, y)
            if label not in (known for _, _, known in found):
                found.append((turns, y, label))
        turn_wheel(machine, "wheel-down")
        if settled(machine).tobytes() == rows.tobytes():
            break
    turn_wheel(machine, "wheel-up", turns)
    return found


def title(machine):
    """The page's own title, without the path of pages above it, which does not always show."""
    settled(machine, (0, PAGE_TITLE[1], ROWS[2], ROWS[3]))
    return str(machine.text(PAGE_TITLE)).rsplit(PATH_SEPARATOR, 1)[-1].strip()


def among(title, titles):
    return any(reads_alike(title, known) for known in titles)


def go_back(machine, there, here):
    """Esc from the page titled `there` until the page titled `here` shows."""

    machine.press_until("esc", lambda: reads_alike(title(machine), here), f"{here} again after {there}",
                        PAGE_TITLE)


def walk(machine, path, reached):
    """Opens each form that the page at the end of the path refers to, walks it and comes back."""
    here = path[-1]
    for turns, y, label in references(machine):
        if ACTIONS.search(label):
            continue
        turn_wheel(machine, "wheel-down", turns)
        settled(machine)
        machine.click(LABEL[0] + ROW_HALF_HEIGHT, y)  # Waits for the page, if one comes.
        there = title(machine)
        if reads_alike(there, here):
            continue  # A greyed reference, or one that only asks its driver to do something.
        if not among(there, reached):
            reached.append(there)
            machine.screenshot().save(SHOTS / (NOT_IN_FILE_NAMES.sub("_", there) + ".png"))
            if not among(there, path):
                walk(machine, path + [there], reached)
        go_back(machine, there, here)
        turn_wheel(machine, "wheel-up", WHEEL_TURNS if turns else 0)


# The walk opens every form of each form set and turns the wheel down each page: it takes longer
# than most tests.
@pytest.mark.time_limit(600)
def test_every_form_of_each_form_set_is_reached_and_left_from_the_advanced_tab(machine):
    machine.power_on()
    open_setup(machine)
    open_tab(machine, "Advanced")
    reached = {}
    for form_set in FORM_SETS:
        machine.click(*find_on_page(machine, form_set))
        machine.wait_for_text(form_set, PAGE_TITLE)
        top = title(machine)
        reached[form_set] = [top]
        walk(machine, [top], reached[form_set])
        go_back(machine, top, ADVANCED)
    for form_set, forms in FORMS.items():
        assert all(among(form, reached[form_set]) for form in forms), f"{form_set}: {reached[form_set]}"
