"""The network client on OVMF's own network stack, against QEMU's DHCP server and an nginx."""

import shutil
import socket
import zlib

import pytest

from update_network import (IMAGE_NAME, LEASE, NGINX, ROUTER, TAP, WEB, dhcp_network, namespace, nginx,
                            random_image, require, site, tap_network, wait)

# Where the client's program asks for the index.
INDEX = "pub/idx/Q9.idx"


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _accepts(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


@pytest.fixture
def update_server(tmp_path):
    """nginx on the loopback interface; yields its port and the image."""
    require(NGINX)
    image = random_image()
    www = site(tmp_path, image, INDEX)
    port = _free_port()
    server = nginx(tmp_path, www, f"127.0.0.1:{port}")
    try:
        wait(lambda: _accepts(port), "nginx")
        yield port, image
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(www, ignore_errors=True)


def test_the_client_gets_a_lease_the_index_and_the_image(machine, update_server):
    port, image = update_server
    machine.boot_into("network_client")
    machine.power_on(network=f"user,restrict=on,guestfwd=tcp:10.0.2.100:80-tcp:127.0.0.1:{port}")
    done = machine.wait_for_serial(r"client: (\w+)\.")
    log = machine.serial()[:done.end()]
    assert done[1] == "EFI_SUCCESS", log
    # A restricted QEMU network offers neither a router nor a resolver: the lookup meets silence,
    # and gives up after its ten seconds.
    assert "lease: 10.0.2.15/255.255.255.0 via 0.0.0.0" in log
    assert "lookup: EFI_TIMEOUT 10.0.2.100" in log
    assert "index: 4301 Q9ULTRA.zip" in log
    assert f"image: {IMAGE_NAME} {len(image)} bytes crc {zlib.crc32(image):08x}" in log
    assert "copy: EFI_SUCCESS" in log
    machine.power_off()
    assert machine.stick.read(IMAGE_NAME) == image


@pytest.fixture
def isolated_network(tmp_path):
    """A network namespace of our own with a tap for QEMU, dnsmasq (DHCP with a router, DNS at
    10.0.2.3) and nginx at 10.0.2.100, and no route out. Yields the namespace and the image."""
    with namespace("vorn-net") as space:
        image = random_image()
        dhcp_network(space, tmp_path, site(tmp_path, image, INDEX), domain="example.org")
        yield space, image


def test_the_client_resolves_and_fetches_from_real_servers(machine, isolated_network):
    space, image = isolated_network
    machine.boot_into("network_client")
    machine.power_on(network=tap_network(TAP), launcher=space.launcher)
    done = machine.wait_for_serial(r"client: (\w+)\.")
    log = machine.serial()[:done.end()]
    assert done[1] == "EFI_SUCCESS", log
    assert f"lease: {LEASE}/255.255.255.0 via {ROUTER}" in log
    assert f"lookup: EFI_SUCCESS {WEB}" in log  # Through dnsmasq's CNAME.
    assert "index: 4301 Q9ULTRA.zip" in log
    assert f"image: {IMAGE_NAME} {len(image)} bytes crc {zlib.crc32(image):08x}" in log
    machine.power_off()
    assert machine.stick.read(IMAGE_NAME) == image
