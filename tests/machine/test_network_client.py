"""The network client on OVMF's own network stack, against QEMU's DHCP server and an nginx."""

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
SERVER_START = 10  # Seconds.


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _accepts(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


@pytest.fixture
def update_server(tmp_path):
    """nginx on the loopback interface with an index and a zipped image; yields its port and image."""
    if not NGINX.exists():
        pytest.skip("nginx is not installed: ./dev test installs it")
    www = tmp_path / "www"
    (www / "pub/idx").mkdir(parents=True)
    (www / "pub/img").mkdir(parents=True)
    image = random.Random(7).randbytes(2 * 1024 * 1024)
    with zipfile.ZipFile(www / "pub/img/Q9ULTRA.zip", "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("Q9ULTRA.CAP", image)
    (www / "pub/idx/Q9.idx").write_bytes(b"<version> 4301\r\n<release-date> 01/02/2019\r\n"
                                         b"<path>/pub/img/Q9ULTRA.zip\r\n")
    port = _free_port()
    (tmp_path / "nginx.conf").write_text(
        f"daemon off; master_process off; worker_processes 1; pid {tmp_path}/nginx.pid;\n"
        f"error_log {tmp_path}/error.log; events {{}}\n"
        f"http {{ access_log off; client_body_temp_path {tmp_path};\n"
        f"  server {{ listen 127.0.0.1:{port}; root {www}; }} }}\n")
    server = subprocess.Popen([NGINX, "-p", tmp_path, "-c", tmp_path / "nginx.conf"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + SERVER_START
        while not _accepts(port):
            assert time.monotonic() < deadline, "nginx did not start"
            time.sleep(0.05)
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
    assert "lookup: EFI_TIMEOUT" in log
    assert "index: 4301 Q9ULTRA.zip" in log
    assert f"image: Q9ULTRA.CAP {len(image)} bytes crc {zlib.crc32(image):08x}" in log
    assert "copy: EFI_SUCCESS" in log
    machine.power_off()
    assert machine.stick.read("Q9ULTRA.CAP") == image
