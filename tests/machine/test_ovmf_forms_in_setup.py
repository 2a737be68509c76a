"""The machine's own drivers' form sets, each opened by the pointer from setup's advanced tab."""

from common import BUILD
from test_setup_by_mouse import PAGE, click_value, open_setup, open_tab, save_and_reset, value_of

SHOTS = BUILD / "machine-tests" / "ovmf-forms-in-setup"
# Each test may be the first to run in its worker.
SHOTS.mkdir(parents=True, exist_ok=True)
FORM_SETS = ["Secure Boot Configuration", "Driver Health Manager", "RAM Disk Configuration",
             "Tls Auth Configuration", "OVMF Platform Configuration", "iSCSI Configuration",
             "IPv4 Network Configuration", "IPv6 Network Configuration", "HTTP Boot Configuration"]
PAGE_TITLE = (16, 112, 680, 150)
TURNS_TO_THE_END = 12  # Of the wheel, from one end of the advanced page to the other.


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
