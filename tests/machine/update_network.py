"""The servers that the internet update meets on the machine: nginx with the index and the zipped
image, and dnsmasq for DHCP and DNS, in a network namespace that the test makes and removes again,
so that no packet leaves it."""

import contextlib
import os
import random
import subprocess
import time
import zipfile
from pathlib import Path

import pytest

NGINX = Path("/usr/sbin/nginx")
DNSMASQ = Path("/usr/sbin/dnsmasq")
SERVER_START = 10  # Seconds.
# How long nginx waits for a request on a connection that is open. QEMU's forwarding to a port of the
# host opens its one connection when QEMU starts, and the request comes once the machine has booted
# and asked for its lease: on a busy machine, later than nginx's own minute.
REQUEST_PATIENCE = 3600  # Seconds.
TAP = "vorntap0"
WEB_PORT = 80
# The update's two hosts and its fixed resolver, as the driver is built by default.
UPDATE_HOST, FACTORY_HOST = "update.example.com", "factory.example.com"
FIXED_RESOLVER = "192.0.2.53"
# Where the board's update asks for its index.
BOARD_INDEX = "pub/VORN/mb/idx/AM4/private/ZELTA-Q9-ULTRA.idx"
IMAGE_PATH = "pub/img/Q9ULTRA.zip"
IMAGE_NAME = "Q9ULTRA.CAP"


def tap_network(tap):
    """QEMU's network option for a tap that the test made."""
    return f"tap,ifname={tap},script=no,downscript=no"


def index_text(version, path=IMAGE_PATH):
    return (f"<version> {version}\r\n<release-date> 01/02/2019\r\n<path>/{path}\r\n").encode()


def site(folder, image, index_path, version=4301):
    """The server's files under `folder`: the index at its path and the image, zipped."""
    www = folder / "www"
    (www / index_path).parent.mkdir(parents=True, exist_ok=True)
    (www / IMAGE_PATH).parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(www / IMAGE_PATH, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(IMAGE_NAME, image)
    (www / index_path).write_bytes(index_text(version))
    return www


def random_image(size=2 * 1024 * 1024):
    return random.Random(7).randbytes(size)


def nginx(folder, www, listen, launcher=()):
    """nginx in the foreground, serving `www` at `listen`; its files stay in `folder`."""
    (folder / "nginx.conf").write_text(
        f"daemon off; master_process off; worker_processes 1; pid {folder}/nginx.pid;\n"
        f"error_log {folder}/error.log; events {{}}\n"
        f"http {{ access_log off; client_body_temp_path {folder};\n"
        f"  client_header_timeout {REQUEST_PATIENCE}s; keepalive_timeout {REQUEST_PATIENCE}s;\n"
        f"  server {{ listen {listen}; root {www}; }} }}\n")
    return subprocess.Popen([*launcher, NGINX, "-p", folder, "-c", folder / "nginx.conf"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wait(condition, what, patience=SERVER_START):
    deadline = time.monotonic() + patience
    while not condition():
        assert time.monotonic() < deadline, f"{what} did not start"
        time.sleep(0.05)


def require(*programs):
    for program in programs:
        if not Path(program).exists():
            pytest.skip(f"{program} is not installed: ./dev test installs it")


class Namespace:
    """A network namespace of the test's own, and the servers started in it."""

    def __init__(self, name):
        self.name = name
        self.launcher = ("ip", "netns", "exec", name)
        self._processes = []

    def run(self, *command, **options):
        return subprocess.run([*self.launcher, *command], **options)

    def setup(self, *commands):
        for command in commands:
            self.run(*command, check=True)

    def output(self, *command):
        return self.run(*command, capture_output=True, text=True, check=True).stdout

    def start(self, *command, **options):
        process = subprocess.Popen([*self.launcher, *command], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options)
        self._processes.append(process)
        return process

    def stop(self, process):
        process.terminate()
        process.wait()
        self._processes.remove(process)

    def accepts(self, address, port=WEB_PORT):
        probe = f"exec 3<>/dev/tcp/{address}/{port}"
        return self.run("bash", "-c", probe, capture_output=True).returncode == 0

    def serve_web(self, folder, www, address):
        """nginx at the address, once it accepts connections; gives its process."""
        server = nginx(folder, www, f"{address}:{WEB_PORT}", self.launcher)
        self._processes.append(server)
        wait(lambda: self.accepts(address), "nginx")
        return server

    def serve_names(self, web, *options, domain="example.com"):
        """dnsmasq, answering for the update host through a CNAME, with the options given (where
        it listens, and DHCP if wanted)."""
        return self.start(DNSMASQ, "--no-daemon", "--conf-file=/dev/null", "--no-resolv",
                          "--no-hosts", f"--host-record=cdn.{domain},{web}",
                          f"--cname=update.{domain},cdn.{domain}", *options)

    def close(self):
        for process in reversed(self._processes):
            process.terminate()
            process.wait()
        self._processes.clear()
        subprocess.run(["ip", "netns", "del", self.name], capture_output=True)


@contextlib.contextmanager
def namespace(prefix):
    """A namespace named by the prefix and the process; skips the test where none can be made."""
    require(NGINX, DNSMASQ)
    name = f"{prefix}-{os.getpid()}"
    if subprocess.run(["ip", "netns", "add", name], capture_output=True).returncode != 0:
        pytest.skip("no network namespace can be made here: that needs CAP_SYS_ADMIN")
    made = Namespace(name)
    try:
        yield made
    finally:
        made.close()


# The DHCP network of the update tests: the card gets 10.0.2.15 with 10.0.2.2 as its router, and
# the resolver answers at 10.0.2.3 and at the fixed resolver's address.
ROUTER, RESOLVER, WEB, LEASE = "10.0.2.2", "10.0.2.3", "10.0.2.100", "10.0.2.15"


def dhcp_network(space, folder, www, tap=TAP, domain="example.com"):
    """The tap for QEMU with the router's, the resolvers' and nginx's addresses, nginx, and dnsmasq
    giving one lease on it. Gives nginx's process."""
    space.setup(["ip", "tuntap", "add", "dev", tap, "mode", "tap"],
                *(["ip", "addr", "add", f"{address}/24", "dev", tap] for address in (ROUTER, RESOLVER, WEB)),
                ["ip", "addr", "add", f"{FIXED_RESOLVER}/32", "dev", tap],
                ["ip", "link", "set", tap, "up"], ["ip", "link", "set", "lo", "up"])
    web = space.serve_web(folder, www, WEB)
    space.serve_names(WEB, f"--interface={tap}", "--bind-dynamic",
                      f"--dhcp-range={LEASE},{LEASE},255.255.255.0,1h", f"--dhcp-option=3,{ROUTER}",
                      f"--dhcp-leasefile={folder}/leases", domain=domain)
    return web


# The way to the update's pages.

QV_UPDATE = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"
NETWORK_STACK_ON = b"\x01" + bytes(7)
PERSISTENT = 3  # Non-volatile, at boot time.


def choose(machine, text):
    """Two presses carry a choice out; the pointer then hides the text, so the place is kept."""
    place = machine.wait_for_text(text)
    machine.click(*place)
    machine.click(*place)


def choose_the_internet(machine):
    machine.wait_for_text("update method")
    choose(machine, "via Internet")


def open_the_connection_page(machine, space, tap, *qemu_arguments, stack_on=True):
    """Starts the board into the flash utility on the namespace's tap and opens the internet
    update's connection page; with `stack_on` the network stack was turned on before, so no
    question comes and nothing restarts."""
    machine.variables.set("EnterQvUpdate", b"\x01", vendor=QV_UPDATE, attributes=PERSISTENT)
    if stack_on:
        machine.variables.set("NetworkStackVar", NETWORK_STACK_ON, vendor=NETWORK_STACK,
                              attributes=PERSISTENT)
    machine.power_on(*qemu_arguments, network=tap_network(tap), flash=True, launcher=space.launcher)
    choose_the_internet(machine)
    if not stack_on:
        machine.wait_for_text("network-related items")
        machine.press("left")
        machine.press("ret", changes=False)  # The machine restarts: a second Enter would act there.
        machine.wait_until(lambda: machine.resets() >= 1, "the restart that turns the stack on")
        # The restart opens the utility once more, and now the stack is on.
        choose_the_internet(machine)
    machine.wait_for_text("connection type")
    assert machine.resets() == (0 if stack_on else 1)


def flash_the_offered_image(machine):
    """From the page that offers the image to the restart after the flash."""
    machine.wait_for_text("Q9ULTRA.zip")
    machine.press("ret")  # OK has the focus.
    machine.wait_for_text("Download successfully")
    resets = machine.resets()
    machine.press("left")
    machine.press("ret", changes=False)  # The flash and the restart: a second Enter would act there.
    machine.wait_until(lambda: machine.resets() > resets, "the restart after the update")
    machine.power_off()
