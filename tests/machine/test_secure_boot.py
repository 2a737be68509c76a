"""The Secure Boot machine: OVMF's Secure Boot build with test keys enrolled and a TPM 2.0. Its
forms open in setup, and the text screens that its driver runs inside its calls (the firmware's file
explorer, its Yes/No question) show live in setup's window and answer to the keyboard."""

import subprocess
import time
from collections import Counter

from PIL import Image, ImageChops

from common import BUILD
from screen_text import ScreenText, reads_alike
from test_ovmf_forms_in_setup import PAGE_TITLE
from test_setup_by_keyboard import DIALOG, go_to_tab, open_setup
from test_setup_by_mouse import PAGE, VALUES
from variable_store import VariableStore

SHOTS = BUILD / "machine-tests" / "secure-boot"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
START_TAB = "Main"
# Left of a row's text, where the row's surface turns warm while it has the focus.
FOCUS_PROBE_X = 28
FOCUS_WARMTH = 8
PROMPT_LEFT = 30  # Left of a prompt, right of the lit surface's edge.
FRAME_INSET = 8  # From the lit surface's top and bottom to inside the frame.
# The window with a driver's text console, over the middle of the screen.
CONSOLE = (64, 116, 960, 668)
# The lightest channel of every ink of the console is above this, of every paper below it.
INK_LEVEL = 0x7C
# A console cell's paper behind a word: the firmware's black one, which it lights an entry with.
LIT_PAPER = (0x0E, 0x14, 0x1B)
PAPER_PROBE = (16, 6)  # Half the width and height of the patch around a word that is sampled.
KEY_EFFECT_SECONDS = 2
KEK_FILE = "kek.der"  # The driver knows a certificate by its suffix, in small letters.
# The KEKs by the start of their owners' GUIDs: the store's own, and one enrolled without an owner.
ENROLLED_KEK_OWNER = "A0BAA8A3"
NO_OWNER = "00000000"


def _key_effect(machine, key, area):
    """Presses the key, and waits for the area to change and then to come to rest, or for a
    while."""
    before = machine.screenshot().crop(area).tobytes()
    machine.press(key)
    deadline = time.monotonic() + KEY_EFFECT_SECONDS
    last = before
    while time.monotonic() < deadline:
        now = machine.screenshot().crop(area).tobytes()
        if now == last != before:
            return
        last = now


def lit_prompt(screen):
    """The words of the row that has the focus. The eyes misread them inside the row's lit frame
    among the other rows, so they read them alone."""
    picture = screen.convert("RGB")
    lit = [y for y in range(PAGE[1], PAGE[3])
           if (lambda red, _, blue: red > blue + FOCUS_WARMTH)(*picture.getpixel((FOCUS_PROBE_X, y)))]
    if not lit:
        return None
    return ScreenText(screen, (PROMPT_LEFT, lit[0] + FRAME_INSET, VALUES[0], lit[-1] - FRAME_INSET))


def focus_row(machine, prompt, key="down"):
    """Moves the focus with the key until the prompt's row is lit, each key's effect waited for."""

    def moved():
        words = lit_prompt(machine.screenshot())
        if words and prompt in words:
            return True
        _key_effect(machine, key, PAGE)
        return False

    machine.wait_until(moved, f"the focus on {prompt}")


def enter_row(machine, prompt, title=None):
    """Opens the prompt's sub-page by Enter, and waits for its title."""
    focus_row(machine, prompt)
    machine.press_until("ret", title or prompt, f"the page {title or prompt}", PAGE_TITLE)


def paper_behind(screen, place):
    x, y = place
    patch = screen.convert("RGB").crop(
        (x - PAPER_PROBE[0], y - PAPER_PROBE[1], x + PAPER_PROBE[0], y + PAPER_PROBE[1]))
    return Counter(patch.getdata()).most_common(1)[0][0]


def console_text(screen):
    """The words of the driver's screen. The eyes read its inks alone, as black on white: a paper
    lighter than the window's blank one would otherwise hide them."""
    red, green, blue = screen.convert("RGB").split()
    ink = ImageChops.lighter(ImageChops.lighter(red, green), blue).point(
        lambda level: 255 if level > INK_LEVEL else 0)
    return ScreenText(Image.merge("RGB", (ink, ink, ink)), CONSOLE)


def wait_for_console_text(machine, text):
    return machine.wait_until(lambda: console_text(machine.screenshot()).find(text),
                              f'"{text}" in the driver\'s screen')


def light_in_console(machine, entry, key="down"):
    """Moves the driver's own highlight with the key until it is on the entry."""

    def moved():
        screen = machine.screenshot()
        place = console_text(screen).find(entry)
        if place and paper_behind(screen, place) == LIT_PAPER:
            return True
        _key_effect(machine, key, CONSOLE)
        return False

    machine.wait_until(moved, f"{entry} lit in the driver's screen")


def open_secure_boot_configuration(machine):
    open_setup(machine)
    go_to_tab(machine, "Advanced", START_TAB)
    enter_row(machine, "Secure Boot Configuration")


def open_kek_options(machine):
    """The keys' own pages show in the custom mode, which the firmware leaves at each start."""
    focus_row(machine, "Secure Boot Mode")
    machine.press("ret")
    machine.wait_for_text("Custom Mode", PAGE)
    machine.press("down", "ret")
    enter_row(machine, "Custom Secure Boot Options")
    enter_row(machine, "KEK Options")


def enrolled_keks(machine):
    return VariableStore(machine.state.secure_boot_variables).get("KEK") or b""


def make_certificate(folder):
    key, certificate = folder / "kek.key", folder / "kek.der"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-subj", "/CN=Vorn Setup test KEK", "-days", "3650", "-outform", "DER",
                    "-out", certificate], check=True, capture_output=True)
    return certificate.read_bytes()


def test_a_kek_enrolled_from_the_stick_through_the_file_explorer_is_listed_after_the_reset(
        machine, tmp_path):
    """By the keyboard alone. The explorer is the firmware's own text menu, run by the driver."""
    certificate = make_certificate(tmp_path)
    machine.stick.write(KEK_FILE, certificate)
    machine.power_on(secure_boot=True)
    open_secure_boot_configuration(machine)
    assert "Enabled" in machine.text(PAGE)  # The current Secure Boot state.

    open_kek_options(machine)
    enter_row(machine, "Enroll KEK")

    focus_row(machine, "Enroll KEK using File")
    machine.press("ret")
    wait_for_console_text(machine, "File Explorer")
    machine.screenshot().save(SHOTS / "file_explorer.png")
    light_in_console(machine, "USB STICK")
    machine.press("ret")
    wait_for_console_text(machine, KEK_FILE)
    light_in_console(machine, KEK_FILE)
    machine.screenshot().save(SHOTS / "file_explorer_stick.png")
    machine.press("ret")
    # The explorer's window goes and the driver's form is there again.
    machine.wait_until(lambda: "File Explorer" not in console_text(machine.screenshot()),
                       "the explorer to close")
    focus_row(machine, "Commit Changes and Exit")
    machine.press("ret")
    machine.wait_until(lambda: "Enroll KEK" not in machine.text(PAGE_TITLE), "the KEK options again")
    assert certificate in enrolled_keks(machine)

    machine.press_until("f10", "Save configuration", "the save dialog", DIALOG)
    machine.press("ret")
    machine.wait_until(lambda: machine.resets(), "the reset")

    open_secure_boot_configuration(machine)
    open_kek_options(machine)
    enter_row(machine, "Delete KEK")
    machine.screenshot().save(SHOTS / "delete_kek.png")
    owners = [line.split("-")[0] for line, _, _ in ScreenText(machine.screenshot(), PAGE).lines()
              if "-" in line]
    assert sorted(reads_alike(owner, ENROLLED_KEK_OWNER) for owner in owners) == [False, True], owners
    assert any(reads_alike(owner, NO_OWNER) for owner in owners), owners
    assert certificate in enrolled_keks(machine)


def test_reset_secure_boot_keys_answered_no_keeps_the_keys_and_answered_yes_removes_them(machine):
    """The firmware's own Yes/No question, chosen by Left and Right in setup's window."""
    machine.power_on(secure_boot=True)
    open_secure_boot_configuration(machine)
    keys = enrolled_keks(machine)
    assert keys

    for answer, kept in (("No", True), ("Yes", False)):
        focus_row(machine, "Reset Secure Boot Keys")
        machine.press("ret")
        wait_for_console_text(machine, "Are you sure")
        light_in_console(machine, f"[ {answer} ]", "right" if answer == "No" else "left")
        machine.screenshot().save(SHOTS / f"reset_keys_{answer}.png")
        machine.press("ret")
        machine.wait_until(lambda: "Are you sure" not in console_text(machine.screenshot()),
                           "the question to go")
        machine.wait_for_text("Secure Boot Mode", PAGE)
        assert (enrolled_keks(machine) == keys) == kept, answer
