"""The machine's own drivers' form sets, each opened by the pointer from setup's advanced tab."""

from common import BUILD
from driver_screen import console_text, wait_for_console_text
from test_setup_by_mouse import (PAGE, QUESTION, YES, click_value, open_setup, open_tab, save_and_reset,
                                 type_into, value_of)

SHOTS = BUILD / "machine-tests" / "ovmf-forms-in-setup"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
FORM_SETS = ["Secure Boot Configuration", "Driver Health Manager", "RAM Disk Configuration",
             "Tls Auth Configuration", "OVMF Platform Configuration", "iSCSI Configuration",
             "IPv4 Network Configuration", "IPv6 Network Configuration", "HTTP Boot Configuration",
             "VLAN Configuration"]
# The page's header above its rows, left of a sub-page's Back button: the title, descenders and all.
PAGE_TITLE = (16, 120, 652, 168)
TURNS_TO_THE_END = 12  # Of the wheel, from one end of the advanced page to the other.
ROW_PITCH = 48  # From one row of a page to the next.
SWITCH_ON_X = 672  # The "On" half of a switch.
STATIC_ADDRESS = {"Local IP Address": "192.168.7.20", "Local NetMask": "255.255.255.0",
                  "Local Gateway": "192.168.7.1"}


def find_on_page(machine, text):
    """Turns the wheel down the page, and then up, until the text shows."""
    middle = PAGE[2] // 2, PAGE[3] // 2
    turns = 0

    def turned():
        nonlocal turns
        found = machine.text(PAGE).find(text)
        if not found:
            down = turns % (2 * TURNS_TO_THE_END) < TURNS_TO_THE_END
            machine.click(*middle, "wheel-down" if down else "wheel-up")
            turns += 1
        return found

    return machine.wait_until(turned, f"{text} on the page")


def test_each_form_set_of_the_machine_opens_from_the_advanced_tab(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    machine.power_on()
    open_setup(machine)
    open_tab(machine, "Advanced")
    for form_set in FORM_SETS:
        machine.click(*find_on_page(machine, form_set))
        machine.wait_for_text(form_set, PAGE_TITLE)
        machine.screenshot().save(SHOTS / f"{form_set}.png")
        machine.press("esc")
        machine.wait_until(lambda: form_set not in machine.text(PAGE_TITLE), "the advanced page again")


def test_a_resolution_chosen_in_the_platforms_form_is_still_chosen_after_the_reset(machine):
    machine.power_on()
    open_setup(machine)
    open_tab(machine, "Advanced")
    machine.click(*find_on_page(machine, "OVMF Platform Configuration"))
    click_value(machine, "Change Preferred Resolution")
    machine.click_text("1024x768")
    machine.click_text("Commit Changes and Exit", PAGE)
    machine.wait_until(lambda: "OVMF Platform" not in machine.text(PAGE_TITLE), "the advanced page again")
    save_and_reset(machine)

    open_setup(machine)
    open_tab(machine, "Advanced")
    machine.click(*find_on_page(machine, "OVMF Platform Configuration"))
    assert "1024x768" in value_of(machine, "Preferred Resolution at Next Boot")


def open_form_set(machine, form_set):
    open_tab(machine, "Advanced")
    machine.click(*find_on_page(machine, form_set))
    machine.wait_for_text(form_set, PAGE_TITLE)


def test_a_ram_disk_created_from_the_advanced_tab_is_listed_and_removed(machine):
    machine.power_on()
    open_setup(machine)
    open_form_set(machine, "RAM Disk Configuration")
    assert "RAM Disk 0" not in machine.text(PAGE)
    machine.click_text("Create raw", PAGE)
    # The pointer now lies on the row "Create & Exit", whose text is unreadable while it is lit.
    discard = machine.wait_for_text("Discard & Exit", PAGE)
    machine.click(discard[0], discard[1] - ROW_PITCH)
    # The driver lists the disk that it made in its form, and the page makes its rows again.
    disk = machine.wait_for_text("RAM Disk 0", PAGE)
    machine.screenshot().save(SHOTS / "ram_disk_created.png")

    machine.click(SWITCH_ON_X, disk[1])
    machine.click_text("Remove selected RAM disk", PAGE)
    machine.wait_until(lambda: "RAM Disk 0" not in machine.text(PAGE), "the disk to go")
    assert "Create raw" in machine.text(PAGE)


def test_a_static_ipv4_address_set_in_its_form_is_still_set_after_the_reset(machine):
    machine.power_on()
    open_setup(machine)
    open_form_set(machine, "IPv4 Network Configuration")
    machine.click(SWITCH_ON_X, machine.wait_for_text("Configured", PAGE)[1])
    machine.wait_for_text("Local IP Address", PAGE)
    for prompt, address in STATIC_ADDRESS.items():
        type_into(machine, prompt, address)
    machine.screenshot().save(SHOTS / "ipv4_static.png")
    # The form's own way out asks to save and leave setup.
    machine.click_text("Save Changes and Exit", PAGE)
    machine.wait_for_text("Save configuration and exit?", QUESTION)
    machine.click(*YES)
    # The machine boots on to the demonstration system, whose Enter restarts it.
    machine.wait_for_serial("Press Enter to restart")
    machine.press("ret", changes=False)  # The machine restarts: a second Enter would act there.
    machine.wait_until(lambda: machine.resets(), "the reset")

    open_setup(machine)
    open_form_set(machine, "IPv4 Network Configuration")
    machine.wait_for_text("Local IP Address", PAGE)
    for prompt, address in STATIC_ADDRESS.items():
        assert address in value_of(machine, prompt)


def test_the_iscsi_drivers_own_error_box_shows_in_setups_window_until_enter(machine):
    """The driver draws its box on the text console, which lies under setup's window, and waits
    for Enter there."""
    machine.power_on()
    open_setup(machine)
    open_form_set(machine, "iSCSI Configuration")
    machine.click_text("Add an Attempt", PAGE)
    wait_for_console_text(machine, "initiator name first")
    machine.screenshot().save(SHOTS / "iscsi_error.png")
    machine.press("ret")
    machine.wait_until(lambda: "initiator name first" not in console_text(machine.screenshot()),
                       "the box to close")
    assert "Delete Attempts" in machine.text(PAGE)
