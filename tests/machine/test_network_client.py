"""The network client on OVMF's own network stack, against QEMU's DHCP server and an nginx."""

import os
import random
import shutil
import socket
import subprocess
import time
import zipfile
import zlib
from pathlib import Path

import pytest

NGINX = Path("/usr/sbin/nginx")
DNSMASQ = Path("/usr/sbin/dnsmasq")
SERVER_START = 10  # Seconds.
TAP = "vorntap0"


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _accepts(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


def _site(tmp_path):
    """The server's files: an index and a zipped image. Gives the folder and the image."""
    www = tmp_path / "www"
    (www / "pub/idx").mkdir(parents=True)
    (www / "pub/img").mkdir(parents=True)
    image = random.Random(7).randbytes(2 * 1024 * 1024)
    with zipfile.ZipFile(www / "pub/img/Q9ULTRA.zip", "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("Q9ULTRA.CAP", image)
    (www / "pub/idx/Q9.idx").write_bytes(b"<version> 4301\r\n<release-date> 01/02/2019\r\n"
                                         b"<path>/pub/img/Q9ULTRA.zip\r\n")
    return www, image


def _nginx(tmp_path, www, listen, launcher=()):
    (tmp_path / "nginx.conf").write_text(
        f"daemon off; master_process off; worker_processes 1; pid {tmp_path}/nginx.pid;\n"
        f"error_log {tmp_path}/error.log; events {{}}\n"
        f"http {{ access_log off; client_body_temp_path {tmp_path};\n"
        f"  server {{ listen {listen}; root {www}; }} }}\n")
    return subprocess.Popen([*launcher, NGINX, "-p", tmp_path, "-c", tmp_path / "nginx.conf"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _wait(condition, what):
    deadline = time.monotonic() + SERVER_START
    while not condition():
        assert time.monotonic() < deadline, f"{what} did not start"
        time.sleep(0.05)


@pytest.fixture
def update_server(tmp_path):
    """nginx on the loopback interface; yields its port and the image."""
    if not NGINX.exists():
        pytest.skip("nginx is not installed: ./dev test installs it")
    www, image = _site(tmp_path)
    port = _free_port()
    server = _nginx(tmp_path, www, f"127.0.0.1:{port}")
    try:
        _wait(lambda: _accepts(port), "nginx")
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
    assert f"image: Q9ULTRA.CAP {len(image)} bytes crc {zlib.crc32(image):08x}" in log
    assert "copy: EFI_SUCCESS" in log
    machine.power_off()
    assert machine.stick.read("Q9ULTRA.CAP") == image


def _in(namespace, *command, **options):
    return subprocess.run(["ip", "netns", "exec", namespace, *command], **options)


@pytest.fixture
def isolated_network(tmp_path):
    """A network namespace of our own with a tap for QEMU, dnsmasq (DHCP with a router, DNS at
    10.0.2.3) and nginx at 10.0.2.100, and no route out. Yields the namespace and the image."""
    for program in (NGINX, DNSMASQ):
        if not program.exists():
            pytest.skip(f"{program} is not installed: ./dev test installs it")
    namespace = f"vorn-net-{os.getpid()}"
    if subprocess.run(["ip", "netns", "add", namespace], capture_output=True).returncode != 0:
        pytest.skip("no network namespace can be made here: that needs CAP_SYS_ADMIN")
    servers = []
    try:
        for command in (["ip", "tuntap", "add", "dev", TAP, "mode", "tap"],
                        ["ip", "addr", "add", "10.0.2.3/24", "dev", TAP],
                        ["ip", "addr", "add", "10.0.2.100/24", "dev", TAP],
                        ["ip", "link", "set", TAP, "up"], ["ip", "link", "set", "lo", "up"]):
            _in(namespace, *command, check=True)
        www, image = _site(tmp_path)
        launcher = ["ip", "netns", "exec", namespace]
        servers.append(_nginx(tmp_path, www, "10.0.2.100:80", launcher))
        servers.append(subprocess.Popen(
            [*launcher, DNSMASQ, "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts",
             f"--interface={TAP}", "--bind-dynamic", "--dhcp-range=10.0.2.15,10.0.2.15,255.255.255.0,1h",
             "--dhcp-option=3,10.0.2.2", f"--dhcp-leasefile={tmp_path}/leases",
             "--host-record=cdn.example.org,10.0.2.100", "--cname=update.example.org,cdn.example.org"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        probe = "exec 3<>/dev/tcp/10.0.2.100/80"
        _wait(lambda: _in(namespace, "bash", "-c", probe, capture_output=True).returncode == 0, "nginx")
        yield namespace, image
    finally:
        for server in servers:
            server.terminate()
            server.wait()
        subprocess.run(["ip", "netns", "del", namespace], capture_output=True)


def test_the_client_resolves_and_fetches_from_real_servers(machine, isolated_network):
    namespace, image = isolated_network
    machine.boot_into("network_client")
    machine.power_on(network=f"tap,ifname={TAP},script=no,downscript=no",
                     launcher=("ip", "netns", "exec", namespace))
    done = machine.wait_for_serial(r"client: (\w+)\.")
    log = machine.serial()[:done.end()]
    assert done[1] == "EFI_SUCCESS", log
    assert "lease: 10.0.2.15/255.255.255.0 via 10.0.2.2" in log
    assert "lookup: EFI_SUCCESS 10.0.2.100" in log  # Through dnsmasq's CNAME.
    assert "index: 4301 Q9ULTRA.zip" in log
    assert f"image: Q9ULTRA.CAP {len(image)} bytes crc {zlib.crc32(image):08x}" in log
    machine.power_off()
    assert machine.stick.read("Q9ULTRA.CAP") == image
