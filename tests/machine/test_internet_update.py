"""The update over the internet on the machine: from the flash page, through the question that
turns the network stack on and costs a restart, to DHCP or fixed addresses, a name behind a CNAME,
the index and a zip of several megabytes from real servers, ending in the flash and a copy on the
stick."""

import pytest

from test_flash_image import _image
from update_network import (BOARD_INDEX, IMAGE_NAME, TAP, choose, dhcp_network,
                            flash_the_offered_image, namespace, open_the_connection_page, site)

# The fixed addresses typed in: the station, its mask, the router and the resolver of the
# namespace's network.
FIXED = ["10.0.2.30", "255.255.255.0", "10.0.2.2", "10.0.2.3"]
SILENT_TAP = "vornquiet0"


@pytest.fixture
def update_site(tmp_path):
    """A namespace with a tap for QEMU: dnsmasq for DHCP and, at the fixed resolver's address,
    DNS; nginx with the index and the zipped image at the address behind the update host's
    CNAME. Yields the namespace and the image."""
    with namespace("vorn-upd") as space:
        image = _image(tmp_path, "ZELTA Q9-ULTRA")
        dhcp_network(space, tmp_path, site(tmp_path, image, BOARD_INDEX))
        yield space, image


def _assert_flashed(machine, image):
    assert machine.state.flash.read_bytes()[:len(image)] == image
    assert machine.stick.read(IMAGE_NAME) == image


def test_the_internet_update_restarts_once_then_downloads_and_flashes(machine, update_site):
    space, image = update_site
    open_the_connection_page(machine, space, TAP, stack_on=False)
    choose(machine, "DHCP")
    flash_the_offered_image(machine)
    _assert_flashed(machine, image)


def test_fixed_addresses_typed_in_download_and_flash_without_a_question(machine, update_site):
    space, image = update_site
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
    space, _ = update_site
    # The first card's tap leads nowhere: nobody answers its DHCP.
    space.setup(["ip", "tuntap", "add", "dev", SILENT_TAP, "mode", "tap"],
                ["ip", "link", "set", SILENT_TAP, "up"])
    second = ["-netdev", f"tap,id=second,ifname={TAP},script=no,downscript=no",
              "-device", "virtio-net-pci,netdev=second,romfile="]
    open_the_connection_page(machine, space, SILENT_TAP, *second)
    choose(machine, "DHCP")
    machine.wait_for_text("Q9ULTRA.zip")  # The index came over the second card.
