"""The network client over PPPoE against a real concentrator: Debian's pppoe-server and pppd, in a
second machine on Debian's Linux (this machine has no kernel PPP), joined to the board by a bridge
in a network namespace that the test makes, with dnsmasq and nginx behind it."""

import re
import subprocess
import threading
import time
import zlib
from pathlib import Path

import pytest

from machine import PATIENCE, scaled
from test_booting import _cpio
from test_network_client import INDEX as CLIENT_INDEX
from update_network import (BOARD_INDEX, FIXED_RESOLVER, IMAGE_NAME, choose, index_text, namespace,
                            open_the_connection_page, random_image, require, site, tap_network)

PPPOE_SERVER = Path("/usr/sbin/pppoe-server")
PPPD = Path("/usr/sbin/pppd")
PPPOE = Path("/usr/sbin/pppoe")
BUSYBOX = Path("/bin/busybox")
# Modules that the concentrator's kernel loads, with what they need before them.
MODULES = ["virtio_pci", "virtio_net", "ppp_async", "pppoe"]
ACCOUNT = "vorn"
PASSWORD = "pap-and-chap-7351"
TEST_VENDOR = "2C8E4F61-7A3B-4D95-B0E2-6F1A9C3D5E70"
# Addresses: the bridge, the concentrator, the servers, and the session's two ends.
BRIDGE, CONCENTRATOR, RESOLVER, WEB = "192.0.2.1", "192.0.2.2", FIXED_RESOLVER, "192.0.2.100"
LOCAL, REMOTE = "10.64.0.1", "10.64.0.5"
CONCENTRATOR_MAC = "52:54:00:c0:00:01"
BOARD_TAP, CONCENTRATOR_TAP = "vornppp0", "vornppp1"
BOARD_MAC = "52:54:00:12:34:56"  # QEMU's default.
PADIS = 6  # The client's tries before it gives up on discovery.
PPPOE_DISCOVERY = "0x8863"
PADI = 0x09

INIT = f"""#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin:/usr/sbin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts
mount -t devpts devpts /dev/pts
for module in $(cat /modules); do insmod /$module; done
ip link set lo up
ip link set eth0 up
ip addr add {CONCENTRATOR}/24 dev eth0
ip route add default via {BRIDGE}
echo 1 > /proc/sys/net/ipv4/ip_forward
echo "vorn-concentrator: ready"
exec pppoe-server -F -I eth0 -S BIOS -C vorn-ac -L {LOCAL} -R {REMOTE} -N 4 \\
  -O /etc/ppp/vorn-options
"""

# pppd's options for each kind of session; every one sends echo requests each second and drops
# a peer that leaves four unanswered.
AUTHENTICATION = {"pap": "require-pap", "chap": "require-chap", "none": "noauth"}


def _kernel():
    kernels = [path for path in sorted(Path("/boot").glob("vmlinuz-*-amd64")) if "cloud" not in path.name]
    if not kernels:
        pytest.skip("Debian's Linux with PPP is not installed: ./dev test installs it")
    return kernels[-1]


def _module_files(release):
    """The wanted modules' files, each after those it needs."""
    folder = Path("/lib/modules") / release
    needs = {}
    for line in (folder / "modules.dep").read_text().splitlines():
        name, _, rest = line.partition(":")
        needs[Path(name).name.removesuffix(".ko")] = (name, rest.split())
    ordered = []

    def add(name):
        path, dependencies = needs[name]
        for dependency in reversed(dependencies):
            add(Path(dependency).name.removesuffix(".ko"))
        if path not in ordered:
            ordered.append(path)

    for module in MODULES:
        add(module)
    return [f"lib/modules/{release}/{path}" for path in ordered]


def _libraries(*programs):
    found = set()
    for program in programs:
        listing = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
        found.update(re.findall(r"(/\S+\.so[.\d]*) \(", listing))
    return sorted(found)


def _options(authentication, dns):
    lines = [AUTHENTICATION[authentication], "name vorn-ac", "lcp-echo-interval 1",
             "lcp-echo-failure 4", "debug", "logfile /dev/console", "noipdefault", "nodefaultroute"]
    if dns:
        lines.append(f"ms-dns {RESOLVER}")
    return "\n".join(lines) + "\n"


def _initramfs(authentication, dns):
    kernel = _kernel()
    release = kernel.name.removeprefix("vmlinuz-")
    plugins = sorted(Path("/usr/lib/pppd").glob("*/rp-pppoe.so"))
    files = {"init": (0o100755, INIT.encode()), "modules": (0o100644, b"")}
    modules = _module_files(release)
    files["modules"] = (0o100644, "\n".join(modules).encode() + b"\n")
    for path in [str(BUSYBOX), str(PPPD), str(PPPOE_SERVER), str(PPPOE), *map(str, plugins),
                 *_libraries(PPPD, PPPOE_SERVER, PPPOE, *plugins), *("/" + m for m in modules)]:
        files[path.lstrip("/")] = (0o100755, Path(path).resolve().read_bytes())
    # Where pppoe-server looks for pppd's plugin, which keeps the session in the kernel.
    for plugin in plugins[-1:]:
        files["etc/ppp/plugins/rp-pppoe.so"] = (0o100755, plugin.read_bytes())
    secret = f'{ACCOUNT} * "{PASSWORD}" *\n'.encode()
    files["etc/ppp/options"] = (0o100644, b"")
    files["etc/ppp/vorn-options"] = (0o100644, _options(authentication, dns).encode())
    files["etc/ppp/pap-secrets"] = (0o100600, secret)
    files["etc/ppp/chap-secrets"] = (0o100600, secret)
    folders = {"dev", "proc", "sys", "bin", "var/run", "tmp"}
    for name in files:
        parts = name.split("/")[:-1]
        folders.update("/".join(parts[:i]) for i in range(1, len(parts) + 1))
    entries = [(folder, 0o40755) for folder in sorted(folders)]
    entries += [("dev/console", 0o20600, b"", (5, 1))]
    entries += [(name, mode, data) for name, (mode, data) in sorted(files.items())]
    return kernel, _cpio(entries)


@pytest.fixture
def concentrator(request, tmp_path):
    """The namespace, its bridge, dnsmasq (DNS only) and nginx, and the concentrator's machine,
    started with the options that the test's parameters name (no machine for no authentication
    kind). The client's program finds a newer image; the board's update is up to date. Yields the
    namespace, the image and the concentrator's console log."""
    authentication, dns = request.param
    require(PPPOE_SERVER, PPPOE, PPPD, BUSYBOX)
    if authentication:
        kernel, initramfs = _initramfs(authentication, dns)
        (tmp_path / "initramfs").write_bytes(initramfs)
    console = tmp_path / "concentrator.log"
    with namespace("vorn-ppp") as space:
        space.setup(["ip", "link", "add", "vornbr", "type", "bridge"],
                    *(["ip", "tuntap", "add", "dev", tap, "mode", "tap"]
                      for tap in (BOARD_TAP, CONCENTRATOR_TAP)),
                    *(["ip", "link", "set", tap, "master", "vornbr"]
                      for tap in (BOARD_TAP, CONCENTRATOR_TAP)),
                    ["ip", "addr", "add", f"{BRIDGE}/24", "dev", "vornbr"],
                    ["ip", "addr", "add", f"{RESOLVER}/32", "dev", "vornbr"],
                    ["ip", "addr", "add", f"{WEB}/32", "dev", "vornbr"],
                    *(["ip", "link", "set", link, "up"]
                      for link in ("lo", "vornbr", BOARD_TAP, CONCENTRATOR_TAP)),
                    ["ip", "route", "add", "10.64.0.0/24", "via", CONCENTRATOR])
        image = random_image()
        www = site(tmp_path, image, CLIENT_INDEX)
        (www / BOARD_INDEX).parent.mkdir(parents=True)
        (www / BOARD_INDEX).write_bytes(index_text(4207))
        space.serve_web(tmp_path, www, WEB)
        space.serve_names(WEB, f"--listen-address={RESOLVER}", "--bind-interfaces")
        if authentication:
            space.start("qemu-system-x86_64", "-machine", "q35", "-m", "256", "-display", "none",
                        "-no-reboot", "-kernel", kernel, "-initrd", tmp_path / "initramfs",
                        "-append", "console=ttyS0 panic=-1 quiet", "-serial", f"file:{console}",
                        "-netdev", f"tap,id=wire,ifname={CONCENTRATOR_TAP},script=no,downscript=no",
                        "-device", f"virtio-net-pci,netdev=wire,mac={CONCENTRATOR_MAC},romfile=")
            deadline = time.monotonic() + scaled(PATIENCE)
            while "vorn-concentrator: ready" not in (console.read_text(errors="replace")
                                                      if console.exists() else ""):
                assert time.monotonic() < deadline, "the concentrator did not start"
                time.sleep(0.2)
        yield space, image, console


def _run_client(machine, space, *passwords):
    machine.variables.set("VornPppoeTest", "\n".join([ACCOUNT, *passwords]).encode(),
                          vendor=TEST_VENDOR, attributes=3)
    machine.boot_into("pppoe_client")
    machine.power_on(network=tap_network(BOARD_TAP), launcher=space.launcher)
    done = machine.wait_for_serial(r"client: (\w+)\.")
    return done[1], machine.serial()[:done.end()]


@pytest.mark.parametrize("concentrator", [("pap", True), ("chap", True), ("none", True)],
                         indirect=True, ids=["pap", "chap", "none"])
def test_a_session_carries_the_lookup_and_the_download(machine, concentrator):
    space, image, console = concentrator
    status, log = _run_client(machine, space, PASSWORD)
    pppd_log = console.read_text(errors="replace")
    assert status == "EFI_SUCCESS", log + pppd_log
    assert f"addresses: {REMOTE} dns {RESOLVER}" in log
    assert f"lookup: {WEB} at {RESOLVER}" in log
    assert "index: 4301 Q9ULTRA.zip" in log
    # The download takes some seconds, in which pppd's echo requests must all be answered.
    assert f"image: {IMAGE_NAME} {len(image)} bytes crc {zlib.crc32(image):08x}" in log
    assert "rcvd [LCP EchoRep" in pppd_log
    assert "No response to 4 echo-requests" not in pppd_log
    assert "log: PPPOE PADI" in log  # The client's own log is in it too,
    assert PASSWORD not in log  # but not the password.


@pytest.mark.parametrize("concentrator", [("pap", True)], indirect=True, ids=["pap"])
def test_a_wrong_password_fails_and_the_right_one_then_works(machine, concentrator):
    space, _, _ = concentrator
    status, log = _run_client(machine, space, "wrong-password", PASSWORD)
    assert status == "EFI_SUCCESS", log
    assert log.count("session: EFI_INVALID_PARAMETER") == 1, log
    assert log.count("session: EFI_SUCCESS") == 1, log
    assert "wrong-password" not in log and PASSWORD not in log


@pytest.mark.parametrize("concentrator", [("chap", False)], indirect=True, ids=["chap"])
def test_without_dns_options_the_fixed_resolver_is_asked(machine, concentrator):
    space, _, _ = concentrator
    status, log = _run_client(machine, space, PASSWORD)
    assert status == "EFI_SUCCESS", log
    assert f"addresses: {REMOTE} dns 0.0.0.0" in log
    assert f"lookup: {WEB} at {RESOLVER}" in log


@pytest.mark.parametrize("concentrator", [(None, False)], indirect=True, ids=["silent"])
def test_with_no_concentrator_discovery_gives_up_after_six_padis(machine, concentrator):
    space, _, _ = concentrator
    status, log = _run_client(machine, space, PASSWORD)
    assert status == "EFI_UNSUPPORTED", log
    assert "discovery: EFI_UNSUPPORTED" in log
    assert log.count("log: PPPOE PADI") == PADIS, log


def _nft(space, *words):
    return space.output("nft", *words)


def _lose_first_lcp_request(space):
    """Drops the board's first LCP Configure-Request on the bridge; gives what was dropped."""
    _nft(space, "add", "table", "bridge", "vorn")
    _nft(space, "add", "chain", "bridge", "vorn", "forward",
         "{ type filter hook forward priority 0 ; }")
    # After the Ethernet and PPPoE headers: PPP's protocol (LCP) and the code (Configure-Request).
    _nft(space, "add", "rule", "bridge", "vorn", "forward", "ether", "saddr", BOARD_MAC,
         "ether", "type", "0x8864", "@ll,160,16", "0xc021", "@ll,176,8", "1", "counter", "drop")
    dropped = []

    def watch():
        deadline = time.monotonic() + scaled(PATIENCE)
        while time.monotonic() < deadline:
            count = re.search(r"packets (\d+)", _nft(space, "list", "chain", "bridge", "vorn", "forward"))
            if count and int(count[1]) > 0:
                _nft(space, "flush", "chain", "bridge", "vorn", "forward")
                dropped.append(int(count[1]))
                return
            time.sleep(0.05)

    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()
    return watcher, dropped


@pytest.mark.parametrize("concentrator", [("pap", True)], indirect=True, ids=["pap"])
def test_the_link_opens_when_the_first_lcp_request_is_lost(machine, concentrator):
    space, _, _ = concentrator
    watcher, dropped = _lose_first_lcp_request(space)
    status, log = _run_client(machine, space, PASSWORD)
    watcher.join()
    assert dropped == [1]
    assert status == "EFI_SUCCESS", log
    assert "index: 4301 Q9ULTRA.zip" in log


def _log_in(machine, password):
    """Types the account and the password on the PPPoE page and presses its OK."""
    machine.wait_for_text("account and password")
    machine.type(ACCOUNT)
    machine.press("down")
    machine.type(password)
    assert not machine.text().find(password), "the password is shown"
    machine.press("down", "right")  # Back takes the focus, then OK.
    # OK starts the connection, which may show nothing new within a key's wait: a second Enter
    # would answer the box that the connection ends in. The caller waits for that box.
    machine.press("ret", changes=False)


def _connect_from_the_update_page(machine, space, password=PASSWORD):
    open_the_connection_page(machine, space, BOARD_TAP)
    choose(machine, "PPPoE")
    _log_in(machine, password)


def _wait_for_text(machine, text, console):
    try:
        machine.wait_for_text(text)
    except AssertionError as failure:
        raise AssertionError(console.read_text(errors="replace")) from failure


@pytest.mark.parametrize("concentrator", [("pap", True), ("chap", True), ("none", True)],
                         indirect=True, ids=["pap", "chap", "none"])
def test_the_update_page_finds_the_index_through_a_session(machine, concentrator):
    space, _, console = concentrator
    _connect_from_the_update_page(machine, space)
    _wait_for_text(machine, "already up to date", console)
    assert PASSWORD not in machine.serial()


@pytest.mark.parametrize("concentrator", [("chap", True)], indirect=True, ids=["chap"])
def test_the_update_page_fails_a_wrong_password_and_then_takes_the_right_one(machine, concentrator):
    space, _, console = concentrator
    _connect_from_the_update_page(machine, space, "wrong-password")
    _wait_for_text(machine, "Connection Failed.", console)
    machine.press("ret")  # The message's OK goes back to the flash page.
    machine.click_text("Internet (Offline)")
    machine.wait_for_text("connection type")
    choose(machine, "PPPoE")
    _log_in(machine, PASSWORD)
    _wait_for_text(machine, "already up to date", console)
    log = machine.serial()
    assert "wrong-password" not in log and PASSWORD not in log


def _count_padis(space):
    """Counts the board's PADIs on the bridge; gives a function that reads the count."""
    _nft(space, "add", "table", "bridge", "vorn")
    _nft(space, "add", "chain", "bridge", "vorn", "in", "{ type filter hook prerouting priority 0 ; }")
    # After the Ethernet header: PPPoE's version and type, then its code.
    _nft(space, "add", "rule", "bridge", "vorn", "in", "ether", "saddr", BOARD_MAC, "ether", "type",
         PPPOE_DISCOVERY, "@ll,120,8", str(PADI), "counter")

    def count():
        found = re.search(r"packets (\d+)", _nft(space, "list", "chain", "bridge", "vorn", "in"))
        return int(found[1]) if found else 0

    return count


@pytest.mark.parametrize("concentrator", [(None, False)], indirect=True, ids=["silent"])
def test_the_update_page_reports_a_concentrator_that_never_answers(machine, concentrator):
    space, _, _ = concentrator
    padis = _count_padis(space)
    _connect_from_the_update_page(machine, space)
    machine.wait_for_text("Connection Failed.")
    assert padis() == PADIS


@pytest.mark.parametrize("concentrator", [("pap", True)], indirect=True, ids=["pap"])
def test_the_update_page_reports_a_concentrator_gone_during_the_download(machine, concentrator,
                                                                          tmp_path):
    space, _, console = concentrator
    (tmp_path / "www" / BOARD_INDEX).write_bytes(index_text(4301))
    _connect_from_the_update_page(machine, space)
    _wait_for_text(machine, "Q9ULTRA.zip", console)
    flash = machine.state.flash.read_bytes()
    space.setup(["ip", "link", "set", CONCENTRATOR_TAP, "down"])  # Gone without a word.
    machine.press("ret")  # OK has the focus.
    machine.wait_for_text("Server connection failed.")
    assert machine.resets() == 0
    assert machine.state.flash.read_bytes() == flash
