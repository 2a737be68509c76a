"""The update over the internet on the machine: from the flash page, through the question that
turns the network stack on and costs a restart, to DHCP or fixed addresses, a name behind a CNAME,
the index and a zip of several megabytes from real servers, ending in the flash and a copy on the
stick; and what the update says when the index is missing, the zip damaged or the server silent."""

import sys
import time
from pathlib import Path

import pytest

from screen_text import ScreenText
from test_flash_image import _image
from update_network import (BOARD_INDEX, IMAGE_NAME, IMAGE_PATH, TAP, WEB, WEB_PORT, choose,
                            dhcp_network, flash_the_offered_image, namespace,
                            open_the_connection_page, site, wait)

# The fixed addresses typed in: the station, its mask, the router and the resolver of the
# namespace's network.
FIXED = ["10.0.2.30", "255.255.255.0", "10.0.2.2", "10.0.2.3"]
SILENT_TAP = "vornquiet0"
SILENT_SERVER = Path(__file__).with_name("silent_server.py")
IDLE_LIMIT = 35  # Seconds from the request to the message, for a server that stays silent.


@pytest.fixture
def update_site(tmp_path):
    """A namespace with a tap for QEMU: dnsmasq for DHCP and, at the fixed resolver's address,
    DNS; nginx with the index and the zipped image at the address behind the update host's
    CNAME. Yields the namespace and the image."""
    with namespace("vorn-upd") as space:
        image = _image(tmp_path, "ZELTA Q9-ULTRA")
        web = dhcp_network(space, tmp_path, site(tmp_path, image, BOARD_INDEX))
        yield space, image, web


def _assert_flashed(machine, image):
    assert machine.state.flash.read_bytes()[:len(image)] == image
    assert machine.stick.read(IMAGE_NAME) == image


def test_the_internet_update_restarts_once_then_downloads_and_flashes(machine, update_site):
    space, image, _ = update_site
    open_the_connection_page(machine, space, TAP, stack_on=False)
    choose(machine, "DHCP")
    flash_the_offered_image(machine)
    _assert_flashed(machine, image)


def test_fixed_addresses_typed_in_download_and_flash_without_a_question(machine, update_site):
    space, image, _ = update_site
    open_the_connection_page(machine, space, TAP)
    choose(machine, "Fixed IP")
    machine.wait_for_text("following addresses")
    # The focus is on the station's first number; each field starts at 0.
    for number in ".".join(FIXED).split("."):
        machine.press("backspace")
        machine.type(number)
        machine.press("down")
    machine.press("right", "ret")  # The last field's Down reached Back; OK is on its right.
    flash_the_offered_image(machine)
    _assert_flashed(machine, image)


def test_a_first_card_without_dhcp_leaves_the_update_to_the_second(machine, update_site):
    space, _, _ = update_site
    # The first card's tap leads nowhere: nobody answers its DHCP.
    space.setup(["ip", "tuntap", "add", "dev", SILENT_TAP, "mode", "tap"],
                ["ip", "link", "set", SILENT_TAP, "up"])
    second = ["-netdev", f"tap,id=second,ifname={TAP},script=no,downscript=no",
              "-device", "virtio-net-pci,netdev=second,romfile="]
    open_the_connection_page(machine, space, SILENT_TAP, *second)
    choose(machine, "DHCP")
    machine.wait_for_text("Q9ULTRA.zip")  # The index came over the second card.


def _message(machine, title, text):
    """Waits for the message page's title and text, then takes its OK back to the flash page."""
    machine.wait_for_text(title)
    machine.wait_for_text(text)
    machine.press("ret")
    machine.wait_until(lambda: not machine.text().find(text), "the message to close")


def _shown_at(machine, text):
    """When the text first showed: the time of the first screen found to hold it. A screen like the
    last one is not read again, so the wait follows a change closely."""
    last = None

    def look():
        nonlocal last
        taken = time.time()
        screen = machine.screenshot()
        pixels = screen.tobytes()
        if pixels == last:
            return None
        last = pixels
        return ScreenText(screen).find(text) and taken

    return machine.wait_until(look, f'"{text}" on the screen')


def _update_again(machine):
    machine.click_text("Internet (Offline)")
    machine.wait_for_text("connection type")
    choose(machine, "DHCP")


def test_a_missing_index_a_damaged_zip_and_a_silent_server_each_say_what_failed(
        machine, update_site, tmp_path):
    space, _, web = update_site
    www = tmp_path / "www"
    index = (www / BOARD_INDEX).read_bytes()
    (www / BOARD_INDEX).unlink()
    open_the_connection_page(machine, space, TAP)
    choose(machine, "DHCP")
    _message(machine, "File not found!", "does not have the file")

    # The index is back; the image it offers has one byte of its compressed data changed.
    (www / BOARD_INDEX).write_bytes(index)
    damaged = bytearray((www / IMAGE_PATH).read_bytes())
    damaged[len(damaged) // 2] ^= 0xFF
    (www / IMAGE_PATH).write_bytes(damaged)
    _update_again(machine)
    machine.wait_for_text("Q9ULTRA.zip")
    machine.press("ret")  # OK has the focus.
    _message(machine, "Download Failed.", "incomplete or damaged")

    # nginx makes way for a server that says nothing.
    space.stop(web)
    log = tmp_path / "silent.log"
    space.start(sys.executable, SILENT_SERVER, WEB, str(WEB_PORT), log)
    wait(lambda: log.exists() and "listening" in log.read_text(), "the silent server")
    _update_again(machine)
    shown = _shown_at(machine, "Server connection failed.")
    events = [line.split() for line in log.read_text().splitlines()]
    requests = [float(when) for what, when in events if what == "request"]
    # Asked once, on the one connection, and given up on within the idle limit.
    assert [what for what, _ in events].count("connection") == 1, events
    assert len(requests) == 1, events
    assert shown - requests[0] < IDLE_LIMIT
    machine.wait_for_text("Connection Failed.")
