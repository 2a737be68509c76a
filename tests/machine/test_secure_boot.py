"""The Secure Boot machine: OVMF's Secure Boot build with test keys enrolled and a TPM 2.0. Its
forms open in setup, and the text screens that its driver runs inside its calls (the firmware's file
explorer, its Yes/No question) show live in setup's window and answer to the keyboard."""

import subprocess

from common import BUILD
import window
from driver_screen import CONSOLE, console_text, light_in_console, light_text, wait_for_console_text
from screen_text import ScreenText, reads_alike
from test_ovmf_form_walk import go_back, title as walked_title, walk
from test_ovmf_forms_in_setup import PAGE_TITLE
from test_setup_by_keyboard import DIALOG, choose, open_setup, wait_for_value
from test_setup_by_mouse import PAGE, VALUES
from variable_store import GLOBAL, VariableStore

SHOTS = BUILD / "machine-tests" / "secure-boot"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
# Left of a row's text, where the row's surface turns warm while it has the focus.
FOCUS_PROBE_X = 28
FOCUS_WARMTH = 8
PROMPT_LEFT = 30  # Left of a prompt, right of the lit surface's edge.
FRAME_INSET = 8  # From the lit surface's top and bottom to inside the frame.
KEK_FILE = "kek.der"  # The driver knows a certificate by its suffix, in small letters.
# The KEKs by the start of their owners' GUIDs: the store's own, and one enrolled without an owner.
ENROLLED_KEK_OWNER = "A0BAA8A3"
NO_OWNER = "00000000"
# The custom mode's forms, each by the options page that leads to it; with a PK enrolled there is
# no form to enroll another.
CUSTOM_FORMS = [("PK Options", None), ("KEK Options", "Enroll KEK"), ("KEK Options", "Delete KEK"),
                ("DB Options", "Enroll Signature"), ("DB Options", "Delete Signature"),
                ("DBX Options", "Enroll Signature"), ("DBX Options", "Delete Signature"),
                ("DBT Options", "Enroll Signature"), ("DBT Options", "Delete Signature")]
PATH_SEPARATOR = "\\"  # Between the titles of a page and of the pages above it.
ACPI_REVISION = "Attempt Rev of TPM2 ACPI Table"
BOX_INK = 0xC0  # The text console's white on red, which the eyes read as white alone.
IMAGE_SECURITY = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"  # The vendor of db, dbx and dbt.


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
    """Moves the focus with the key until the prompt's row is lit, each key waited for on the page."""

    def moved():
        words = lit_prompt(machine.screenshot())
        if words and prompt in words:
            return True
        machine.press(key, area=PAGE)
        return False

    machine.wait_until(moved, f"the focus on {prompt}")


def enter_row(machine, prompt):
    """Opens the prompt's sub-page by Enter, and waits for its title. Enter is pressed again only
    while the title stays as it was: a second one would act on the new page."""
    focus_row(machine, prompt)
    machine.press("ret", area=PAGE_TITLE)
    machine.wait_for_text(prompt, PAGE_TITLE)


def open_advanced_tab(machine):
    open_setup(machine)
    window.go_to_tab(machine, "Advanced")
    machine.wait_for_text("Advanced", PAGE_TITLE)


def open_secure_boot_configuration(machine):
    open_advanced_tab(machine)
    enter_row(machine, "Secure Boot Configuration")


def choose_custom_mode(machine):
    """The keys' own pages show in the custom mode, which the firmware leaves at each start."""
    focus_row(machine, "Secure Boot Mode")
    machine.press("ret")
    machine.wait_for_text("Custom Mode", PAGE)
    machine.press("down", "ret")
    machine.wait_for_text("Custom Secure Boot Options", PAGE)


def open_kek_options(machine):
    choose_custom_mode(machine)
    enter_row(machine, "Custom Secure Boot Options")
    enter_row(machine, "KEK Options")


def enrolled_keks(machine):
    return enrolled(machine, "KEK")


def enrolled(machine, name, vendor=GLOBAL):
    return VariableStore(machine.state.secure_boot_variables).get(name, vendor) or b""


def enroll_from_the_stick(machine, row, file_name, shots):
    """Picks the stick's file in the firmware's file explorer, which the row starts, by the keyboard
    alone, and commits the enrollment form."""
    focus_row(machine, row)
    machine.press("ret")
    wait_for_console_text(machine, "File Explorer")
    machine.screenshot().save(SHOTS / f"{shots}_file_explorer.png")
    light_in_console(machine, "USB STICK")
    machine.press("ret", area=CONSOLE)
    wait_for_console_text(machine, file_name)
    light_in_console(machine, file_name)
    machine.screenshot().save(SHOTS / f"{shots}_file_explorer_stick.png")
    machine.press("ret")
    # The explorer's window goes and the driver's form is there again.
    machine.wait_until(lambda: "File Explorer" not in console_text(machine.screenshot()),
                       "the explorer to close")
    focus_row(machine, "Commit Changes and Exit")
    machine.press("ret")


def make_certificate(folder):
    key, certificate = folder / "kek.key", folder / "kek.der"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-subj", "/CN=Vorn Setup test KEK", "-days", "3650", "-outform", "DER",
                    "-out", certificate], check=True, capture_output=True)
    return certificate.read_bytes()


def start_with_a_certificate_on_the_stick(machine, folder):
    """A new certificate on the stick, and the machine on Secure Boot Configuration."""
    certificate = make_certificate(folder)
    machine.stick.write(KEK_FILE, certificate)
    machine.power_on(secure_boot=True)
    open_secure_boot_configuration(machine)
    return certificate


def test_a_kek_enrolled_from_the_stick_through_the_file_explorer_is_listed_after_the_reset(
        machine, tmp_path):
    """By the keyboard alone. The explorer is the firmware's own text menu, run by the driver."""
    certificate = start_with_a_certificate_on_the_stick(machine, tmp_path)
    assert "Enabled" in machine.text(PAGE)  # The current Secure Boot state.

    open_kek_options(machine)
    enter_row(machine, "Enroll KEK")

    enroll_from_the_stick(machine, "Enroll KEK using File", KEK_FILE, "kek")
    machine.wait_until(lambda: "Enroll KEK" not in machine.text(PAGE_TITLE), "the KEK options again")
    assert certificate in enrolled_keks(machine)

    machine.press_until("f10", "Save configuration", "the save dialog", DIALOG)
    machine.press("ret", changes=False)  # The machine resets: what shows next is no sign of the key.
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


def test_a_signature_enrolled_into_db_from_the_stick_through_the_file_explorer_is_stored(
        machine, tmp_path):
    """The same explorer, started from another of the driver's forms."""
    certificate = start_with_a_certificate_on_the_stick(machine, tmp_path)
    choose_custom_mode(machine)
    enter_row(machine, "Custom Secure Boot Options")
    enter_row(machine, "DB Options")
    enter_row(machine, "Enroll Signature")
    assert certificate not in enrolled(machine, "db", IMAGE_SECURITY)
    enroll_from_the_stick(machine, "Enroll Signature Using File", KEK_FILE, "db")
    # Its driver leads back to the custom options, above the DB options.
    machine.wait_until(lambda: "Enroll Signature" not in machine.text(PAGE_TITLE),
                       "the enrollment form to close")
    machine.wait_until(lambda: certificate in enrolled(machine, "db", IMAGE_SECURITY),
                       "the signature in db")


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


def back_to_secure_boot_configuration(machine):
    """Esc, a page at a time, until the form set's first page. Some forms are their driver's
    own way to another, whose Esc leads higher."""

    def back():
        title = str(machine.text(PAGE_TITLE)).rsplit(PATH_SEPARATOR, 1)[-1]
        if reads_alike(title, "Secure Boot Configuration"):
            return True
        if reads_alike(title, "Advanced"):
            enter_row(machine, "Secure Boot Configuration")
        else:
            machine.press("esc", area=PAGE_TITLE)
        return False

    machine.wait_until(back, "Secure Boot Configuration again")


def test_every_form_of_secure_boot_configuration_opens_in_the_custom_mode(machine):
    machine.power_on(secure_boot=True)
    open_secure_boot_configuration(machine)
    choose_custom_mode(machine)
    for options, form in CUSTOM_FORMS:
        enter_row(machine, "Custom Secure Boot Options")
        enter_row(machine, options)
        if form:
            enter_row(machine, form)
        name = f"{options} {form or ''}".strip().replace(" ", "_")
        machine.screenshot().save(SHOTS / f"{name}.png")
        back_to_secure_boot_configuration(machine)


def test_a_tcg2_setting_changed_and_saved_holds_after_the_reset(machine):
    machine.power_on(secure_boot=True)
    open_advanced_tab(machine)
    enter_row(machine, "TCG2 Configuration")
    wait_for_value(machine, ACPI_REVISION, "Rev 4")
    focus_row(machine, ACPI_REVISION)
    choose(machine, ACPI_REVISION, "up", "Rev 3")
    machine.press_until("f10", "Save configuration", "the save dialog", DIALOG)
    machine.press("ret", changes=False)  # The machine resets.
    machine.wait_until(lambda: machine.resets(), "the reset")

    open_advanced_tab(machine)
    enter_row(machine, "TCG2 Configuration")
    wait_for_value(machine, ACPI_REVISION, "Rev 3")
    # The firmware made the table of that revision at this start.
    wait_for_value(machine, "Current Rev of TPM2 ACPI Table", "Rev 3")
    machine.screenshot().save(SHOTS / "tcg2_saved.png")


def test_the_unsigned_demonstration_loader_is_refused_with_the_violation_box(machine):
    machine.power_on(secure_boot=True)
    machine.wait_for_serial("Secure Boot Violation")
    machine.wait_until(lambda: light_text(machine.screenshot(), None, BOX_INK).find(
        "Secure Boot Violation"), "the box on the screen")
    machine.screenshot().save(SHOTS / "violation.png")


def test_tcg2_configuration_is_walked_through_and_left(machine):
    """The TPM's own form set, walked from its first page as the machine's other form sets are:
    each reference that opens a form is followed and left again. On this firmware its first form
    is its only one, so the walk ends there, back on the advanced tab."""
    machine.power_on(secure_boot=True)
    open_advanced_tab(machine)
    enter_row(machine, "TCG2 Configuration")
    top = walked_title(machine)
    assert reads_alike(top, "TCG2 Configuration"), top
    reached = [top]
    walk(machine, [top], reached)
    go_back(machine, top, "Advanced")
    assert reads_alike(walked_title(machine), "Advanced")
