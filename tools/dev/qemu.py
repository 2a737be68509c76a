"""The reference board as a QEMU command line. ./dev run and the machine tests both use it."""

import shutil
from pathlib import Path

from common import BUILD, Failure
from disks import REMOVABLE_LOADER, Disk

FIRMWARE = BUILD / "firmware"
PLACEHOLDER_IMAGE = BUILD / "generated/resources/images/invalid.png"
OVMF_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
OVMF_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
ISOLATED_NETWORK = "user,restrict=on"


def built(name):
    if not (FIRMWARE / name).exists():
        raise Failure(f"build/firmware/{name} is missing: run ./dev build")
    return FIRMWARE / name


class State:
    """The folder with all that a machine keeps between runs. What is missing is made."""

    def __init__(self, folder):
        if not OVMF_CODE.exists():
            raise Failure(f"{OVMF_CODE} is missing: install Debian's package ovmf")
        self.folder = Path(folder).resolve()
        self.folder.mkdir(parents=True, exist_ok=True)
        self.variables = self.folder / "variables.fd"
        self.serial_log = self.folder / "serial.log"
        self.disk = Disk(self.folder / "disk.img")
        self.stick = Disk(self.folder / "stick.img")

        if not self.variables.exists():
            shutil.copyfile(OVMF_VARIABLES, self.variables)
        if not self.disk.path.exists():
            demonstration = built("demo_system.efi").read_bytes()
            Disk.create(self.disk.path, "DEMO DISK").write(REMOVABLE_LOADER, demonstration)
            self.disk.write(PLACEHOLDER_IMAGE.name, PLACEHOLDER_IMAGE.read_bytes())
        if not self.stick.path.exists():
            Disk.create(self.stick.path, "USB STICK")


def _drive(name, path):
    return ["-drive", f"if=none,id={name},format=raw,file={str(path).replace(',', ',,')}"]


def command(state, *, disks, sticks, qmp=None, network=ISOLATED_NETWORK, board=True):
    """`disks` go on the SATA ports and `sticks` on USB. Without `board` it is bare OVMF."""
    words = [
        "qemu-system-x86_64", "-name", "Vorn Setup", "-nodefaults",
        "-machine", "q35", "-cpu", "EPYC,check=off", "-m", "512",
        "-drive", f"if=pflash,format=raw,readonly=on,file={OVMF_CODE}",
        "-drive", f"if=pflash,format=raw,file={str(state.variables).replace(',', ',,')}",
        "-serial", f"file:{state.serial_log}",
        "-device", "ramfb",
        "-device", "qemu-xhci,id=usb", "-device", "usb-tablet",
        "-device", "ahci,id=sata,addr=0x11",
    ]
    if board:
        words += ["-kernel", built("loader.efi")]
    if network:
        words += ["-netdev", f"{network},id=net", "-device", "virtio-net-pci,netdev=net,romfile="]
    for port, disk in enumerate(disks):
        words += [*_drive(f"disk{port}", disk), "-device", f"ide-hd,drive=disk{port},bus=sata.{port}"]
    for port, stick in enumerate(sticks):
        words += [*_drive(f"stick{port}", stick), "-device",
                  f"usb-storage,id=usb-stick{port},drive=stick{port},removable=on"]
    if qmp:
        words += ["-qmp", f"unix:{qmp},server=on,wait=off"]
    return [str(word) for word in words]
