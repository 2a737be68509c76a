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
SAMPLE_IMAGE = "Q9ULTRA.CAP"
SAMPLE_IMAGE_ON_STICK = "BIOS/" + SAMPLE_IMAGE
FLASH_MEGABYTES = 4
FLASH_PCI_DEVICE = 0x15  # Where the board's flash driver looks for its chip.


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
        self.flash = self.folder / "flash.img"

        if not self.variables.exists():
            shutil.copyfile(OVMF_VARIABLES, self.variables)
        if not self.disk.path.exists():
            demonstration = built("demo_system.efi").read_bytes()
            Disk.create(self.disk.path, "DEMO DISK").write(REMOVABLE_LOADER, demonstration)
            self.disk.write(PLACEHOLDER_IMAGE.name, PLACEHOLDER_IMAGE.read_bytes())
        if not self.stick.path.exists():
            Disk.create(self.stick.path, "USB STICK")

    def ensure_flash(self):
        """The board's own chip, erased, with the image that it runs."""
        if not self.flash.exists():
            image = built(SAMPLE_IMAGE).read_bytes()
            self.flash.write_bytes(image.ljust(FLASH_MEGABYTES * 1024 * 1024, b"\xFF"))

    def offer_sample_image(self):
        """Puts an image on the stick for the flash utility, unless the stick has one."""
        if SAMPLE_IMAGE_ON_STICK.upper() not in {name.upper() for name in self.stick.names()}:
            self.stick.write(SAMPLE_IMAGE_ON_STICK, built(SAMPLE_IMAGE).read_bytes())


# The display devices that QEMU offers, by the names that `./dev run --display` takes.
DISPLAYS = {
    "ramfb": "ramfb",
    "vga": "VGA",
    "bochs": "bochs-display",
    "virtio": "virtio-vga",
    "cirrus": "cirrus-vga",
    "qxl": "qxl-vga",
    "vmware": "vmware-svga",
}
DEFAULT_DISPLAY = "ramfb"


def _drive(name, path):
    return ["-drive", f"if=none,id={name},format=raw,file={str(path).replace(',', ',,')}"]


def command(state, *, disks, sticks, qmp=None, network=ISOLATED_NETWORK, board=True, flash=False,
            display=DEFAULT_DISPLAY):
    """`disks` go on the SATA ports and `sticks` on USB. Without `board` it is bare OVMF. With
    `flash` the board's flash chip is there, kept in the state folder. `display` is a name of
    DISPLAYS."""
    words = [
        "qemu-system-x86_64", "-name", "Vorn Setup", "-nodefaults",
        "-machine", "q35", "-cpu", "EPYC,check=off", "-m", "512",
        "-drive", f"if=pflash,format=raw,readonly=on,file={OVMF_CODE}",
        "-drive", f"if=pflash,format=raw,file={str(state.variables).replace(',', ',,')}",
        "-serial", f"file:{state.serial_log}",
        # Behind the processor's root port 0:1.3, the chipset, as on the board. A free port before
        # it gives the chipset bus 2, as the board numbers it. The SATA ports are the chipset's
        # function 1; firmware looks at a device's other functions only when it has a function 0,
        # so the chipset has a second SATA controller with nothing on it.
        "-device", "pcie-root-port,id=free,bus=pcie.0,addr=0x1.0,multifunction=on,chassis=1",
        "-device", "pcie-root-port,id=chipset,bus=pcie.0,addr=0x1.3,chassis=2",
        "-device", "ahci,id=chipset-sata,bus=chipset,addr=0x0.0,multifunction=on",
        "-device", "ahci,id=sata,bus=chipset,addr=0x0.1",
        # The display and the USB controller take whatever slots are free after those.
        "-device", DISPLAYS[display],
        "-device", "qemu-xhci,id=usb,bus=pcie.0",
        "-device", "usb-tablet",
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
    if flash:
        state.ensure_flash()
        words += [*_drive("flash", state.flash), "-device",
                  f"virtio-blk-pci,drive=flash,addr={FLASH_PCI_DEVICE:#x}"]
    if qmp:
        words += ["-qmp", f"unix:{qmp},server=on,wait=off"]
    return [str(word) for word in words]
