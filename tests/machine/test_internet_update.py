"""The update over the internet on the machine: from the flash page, through the question that
turns the network stack on and costs a restart, to DHCP, a name behind a CNAME, the index and a zip
of several megabytes from real servers, ending in the flash and a copy on the stick."""

import io
import os
import subprocess
import zipfile

import pytest

from test_flash_image import _image
from test_network_client import DNSMASQ, NGINX, TAP, _in, _nginx, _wait

QV_UPDATE = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
INDEX = "pub/VORN/mb/idx/AM4/private/ZELTA-Q9-ULTRA.idx"
# The update asks the fixed resolver in DHCP mode; the namespace answers at that address.
RESOLVER = "192.0.2.53"


@pytest.fixture
def update_site(tmp_path):
    """A namespace with a tap for QEMU: dnsmasq for DHCP and, at the fixed resolver's address,
    DNS; nginx with the index and the zipped image at the address behind the update host's
    CNAME. Yields the namespace and the image."""
    for program in (NGINX, DNSMASQ):
        if not program.exists():
            pytest.skip(f"{program} is not installed: ./dev test installs it")
    namespace = f"vorn-upd-{os.getpid()}"
    if subprocess.run(["ip", "netns", "add", namespace], capture_output=True).returncode != 0:
        pytest.skip("no network namespace can be made here: that needs CAP_SYS_ADMIN")
    servers = []
    try:
        for command in (["ip", "tuntap", "add", "dev", TAP, "mode", "tap"],
                        ["ip", "addr", "add", "10.0.2.2/24", "dev", TAP],
                        ["ip", "addr", "add", "10.0.2.3/24", "dev", TAP],
                        ["ip", "addr", "add", "10.0.2.100/24", "dev", TAP],
                        ["ip", "addr", "add", f"{RESOLVER}/32", "dev", TAP],
                        ["ip", "link", "set", TAP, "up"], ["ip", "link", "set", "lo", "up"]):
            _in(namespace, *command, check=True)
        image = _image(tmp_path, "ZELTA Q9-ULTRA")
        www = tmp_path / "www"
        (www / INDEX).parent.mkdir(parents=True)
        (www / "pub/img").mkdir(parents=True)
        packed = io.BytesIO()
        with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr("Q9ULTRA.CAP", image)
        (www / "pub/img/Q9ULTRA.zip").write_bytes(packed.getvalue())
        (www / INDEX).write_bytes(b"<version> 4301\r\n<release-date> 01/02/2019\r\n"
                                  b"<path>/pub/img/Q9ULTRA.zip\r\n")
        launcher = ["ip", "netns", "exec", namespace]
        servers.append(_nginx(tmp_path, www, "10.0.2.100:80", launcher))
        servers.append(subprocess.Popen(
            [*launcher, DNSMASQ, "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts",
             f"--interface={TAP}", "--bind-dynamic", "--dhcp-range=10.0.2.15,10.0.2.15,255.255.255.0,1h",
             "--dhcp-option=3,10.0.2.2", f"--dhcp-leasefile={tmp_path}/leases",
             "--host-record=cdn.example.com,10.0.2.100", "--cname=update.example.com,cdn.example.com"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        probe = "exec 3<>/dev/tcp/10.0.2.100/80"
        _wait(lambda: _in(namespace, "bash", "-c", probe, capture_output=True).returncode == 0, "nginx")
        yield namespace, image
    finally:
        for server in servers:
            server.terminate()
            server.wait()
        subprocess.run(["ip", "netns", "del", namespace], capture_output=True)


def _choose(machine, text):
    """Two presses carry a choice out; the pointer then hides the text, so the place is kept."""
    place = machine.wait_for_text(text)
    machine.click(*place)
    machine.click(*place)


def _choose_the_internet(machine):
    machine.wait_for_text("update method")
    _choose(machine, "via Internet")


def test_the_internet_update_restarts_once_then_downloads_and_flashes(machine, update_site):
    namespace, image = update_site
    machine.variables.set("EnterQvUpdate", b"\x01", vendor=QV_UPDATE, attributes=3)
    machine.power_on(network=f"tap,ifname={TAP},script=no,downscript=no", flash=True,
                     launcher=("ip", "netns", "exec", namespace))
    _choose_the_internet(machine)
    machine.wait_for_text("network-related items")
    machine.press("left", "ret")
    machine.wait_until(lambda: machine.resets() >= 1, "the restart that turns the stack on")

    # The restart opens the utility once more, and now the stack is on.
    _choose_the_internet(machine)
    machine.wait_for_text("connection type")
    _choose(machine, "DHCP")
    machine.wait_for_text("Q9ULTRA.zip")
    machine.press("ret")  # OK has the focus.
    machine.wait_for_text("Download successfully")
    machine.press("left", "ret")
    machine.wait_until(lambda: machine.resets() >= 2, "the restart after the update")
    machine.power_off()
    assert machine.state.flash.read_bytes()[:len(image)] == image
    assert machine.stick.read("Q9ULTRA.CAP") == image
