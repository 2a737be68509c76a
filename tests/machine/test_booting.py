"""Booting what nobody here wrote: Debian's systemd-boot from the SATA disk and from a USB stick, and
Debian's Linux, which reads back the variables that the firmware left for it."""

import re
import struct
import subprocess
import time
from pathlib import Path

import pytest

from disks import REMOVABLE_LOADER, Disk

SYSTEMD_BOOT = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
INIT_SOURCE = Path(__file__).parent / "linux" / "init.cpp"
ENTRY = "vorn.conf"
CONSOLE = "console=ttyS0 panic=-1 quiet"

DEVICE_PATH_END, MEDIA, FILE_PATH = 0x7F, 0x04, 0x04
MESSAGING, USB, SATA = 0x03, 0x05, 0x12
FIRST_OWN_OPTION = 0x0100
PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"
DEFAULT_TIMEOUT = 10  # Seconds.


def _kernel():
    kernels = sorted(Path("/boot").glob("vmlinuz-*-amd64"))
    if not kernels:
        pytest.skip("Debian's Linux is not installed; ./dev test installs it")
    return kernels[-1]


def _cpio(entries):
    """A newc archive of (name, mode, data, device) entries."""
    archive = bytearray()

    def add(number, name, mode, data=b"", device=(0, 0)):
        encoded = name.encode() + b"\0"
        fields = [number, mode, 0, 0, 1, 0, len(data), 0, 0, *device, len(encoded), 0]
        archive.extend(b"070701" + b"".join(b"%08X" % field for field in fields) + encoded)
        archive.extend(bytes(-len(archive) % 4))
        archive.extend(data)
        archive.extend(bytes(-len(archive) % 4))

    for number, entry in enumerate(entries, 1):
        add(number, *entry)
    add(0, "TRAILER!!!", 0)
    return bytes(archive)


@pytest.fixture(scope="module")
def system(tmp_path_factory):
    """The kernel and an initramfs whose init reports the variables."""
    kernel = _kernel()
    release = kernel.name.removeprefix("vmlinuz-")
    init = tmp_path_factory.mktemp("init") / "init"
    subprocess.run(["g++", "-static", "-Os", "-o", init, INIT_SOURCE], check=True)
    module_folder = f"lib/modules/{release}/kernel/fs/efivarfs"
    module = Path("/") / module_folder / "efivarfs.ko"
    parts = module_folder.split("/")
    folders = ["dev", "proc", "sys", *("/".join(parts[:i]) for i in range(1, len(parts) + 1))]
    entries = [(folder, 0o40755) for folder in folders]
    entries += [("dev/console", 0o20600, b"", (5, 1)), ("init", 0o100755, init.read_bytes()),
                (f"{module_folder}/efivarfs.ko", 0o100644, module.read_bytes())]
    return kernel.read_bytes(), _cpio(entries)


def _install(disk, system):
    kernel, initramfs = system
    disk.write(REMOVABLE_LOADER, SYSTEMD_BOOT.read_bytes())
    disk.write("loader/loader.conf", f"timeout 0\ndefault {ENTRY}\n".encode())
    entry = f"title Vorn test\nlinux /vmlinuz\ninitrd /initrd.img\noptions {CONSOLE}\n"
    disk.write(f"loader/entries/{ENTRY}", entry.encode())
    disk.write("vmlinuz", kernel)
    disk.write("initrd.img", initramfs)


def _reports(machine):
    """What the system's init reported, by name."""
    machine.wait_for_serial(r"vorn-init: done")
    return dict(re.findall(r"vorn-init: (\w[\w ]*?)=([^\r\n]*)", machine.serial()))


def _nodes(path):
    while path:
        kind, subtype, length = struct.unpack_from("<BBH", path)
        yield kind, subtype, path[:length]
        path = path[length:]


def _option(hex_value):
    """The attributes, description and device path of a Boot#### value as efivarfs shows it."""
    value = bytes.fromhex(hex_value)
    attributes, path_size = struct.unpack_from("<IH", value)
    end = next(i for i in range(6, len(value), 2) if value[i:i + 2] == b"\0\0")
    description = value[6:end].decode("utf-16-le")
    return attributes, description, value[end + 2:end + 2 + path_size]


def _file_node(name):
    text = (name + "\0").encode("utf-16-le")
    return struct.pack("<BBH", MEDIA, FILE_PATH, 4 + len(text)) + text


def _with_file(path, name):
    """The device path with its file node replaced."""
    kept = b"".join(node for kind, subtype, node in _nodes(path)
                    if (kind, subtype) != (MEDIA, FILE_PATH) and kind != DEVICE_PATH_END)
    return kept + _file_node(name) + struct.pack("<BBH", DEVICE_PATH_END, 0xFF, 4)


def _has_node(path, kind, subtype):
    return any((node_kind, node_subtype) == (kind, subtype) for node_kind, node_subtype, _ in _nodes(path))


def test_linux_starts_from_the_sata_disk_and_reads_what_the_firmware_left(machine, system):
    _install(machine.disk, system)
    machine.power_on()
    machine.wait_for_text(PROMPT)
    prompted = time.monotonic()
    reports = _reports(machine)
    assert time.monotonic() - prompted >= DEFAULT_TIMEOUT - 1, "the loader came before the timeout"
    machine.power_off()

    assert reports["efivarfs module"].startswith("1 mounted=1")
    assert reports["LoaderEntrySelected"] == ENTRY.encode("utf-16-le").hex() + "0000"
    assert CONSOLE in reports["cmdline"]
    current = struct.unpack("<H", bytes.fromhex(reports["BootCurrent"]))[0]
    assert struct.unpack("<H", bytes.fromhex(reports["BootOrder"])[:2])[0] == current
    attributes, description, path = _option(reports[f"Boot{current:04X}"])
    assert attributes & 1 and description.startswith("UEFI: ")
    assert _has_node(path, MESSAGING, SATA)
    assert machine.variables.get("Timeout") == struct.pack("<H", DEFAULT_TIMEOUT), "a missing timeout"

    # BootNext goes straight to the kernel, with the option's data as its command line.
    own_option = FIRST_OWN_OPTION
    command_line = f"initrd=\\initrd.img {CONSOLE} vorn.marker=next"
    data = (command_line + "\0").encode("utf-16-le")
    kernel_path = _with_file(path, "\\vmlinuz")
    value = struct.pack("<IH", 1, len(kernel_path)) + "Linux\0".encode("utf-16-le") + kernel_path + data
    machine.variables.set(f"Boot{own_option:04X}", value)
    machine.variables.set("BootNext", struct.pack("<H", own_option))
    machine.variables.set("Timeout", struct.pack("<H", 0))
    machine.state.serial_log.unlink()
    machine.power_on()
    reports = _reports(machine)

    assert "vorn.marker=next" in reports["cmdline"]
    assert reports["BootCurrent"] == struct.pack("<H", own_option).hex()
    assert reports["BootNext"] == "missing"


def test_the_loader_on_a_usb_stick_starts_when_the_disk_has_none(machine, system):
    Disk.create(machine.disk.path, "EMPTY")
    _install(machine.stick, system)
    machine.variables.set("Timeout", struct.pack("<H", 0))
    machine.power_on()
    reports = _reports(machine)

    current = struct.unpack("<H", bytes.fromhex(reports["BootCurrent"]))[0]
    _, _, path = _option(reports[f"Boot{current:04X}"])
    assert _has_node(path, MESSAGING, USB)
    assert reports["LoaderEntrySelected"] == ENTRY.encode("utf-16-le").hex() + "0000"
