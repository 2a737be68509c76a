"""The reference board as a QEMU command line. ./dev run and the machine tests both use it."""

import shutil
import subprocess
import tempfile
import time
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
# What a machine under test keeps busy, in cores: QEMU, and the recogniser that reads its screen.
MACHINE_CORES = 1.5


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
        self.secure_boot_variables = self.folder / "variables-secure-boot.fd"
        self.tpm = None  # The Tpm of a Secure Boot machine.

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


# The Secure Boot machine: OVMF's Secure Boot build, a store in which Debian's test keys are
# enrolled, and the loader signed with the test key that they name. The key is Debian's published
# test key, whose passphrase is published with it.
SECURE_BOOT_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.secboot.fd")
SECURE_BOOT_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.snakeoil.fd")
TEST_KEY = Path("/usr/share/ovmf/PkKek-1-snakeoil.key")
TEST_CERTIFICATE = Path("/usr/share/ovmf/PkKek-1-snakeoil.pem")
TEST_KEY_PASSPHRASE = "snakeoil"
TPM_START_SECONDS = 10
SOCKET_PATH_LIMIT = 100  # Bytes: the kernel takes a little more.


def _signed_loader(state):
    """The board's loader, signed with the test key whenever it was built again."""
    loader, signed = built("loader.efi"), state.folder / "loader.signed.efi"
    if signed.exists() and signed.stat().st_mtime >= loader.stat().st_mtime:
        return signed
    key = state.folder / "test-key.pem"
    try:
        subprocess.run(["openssl", "pkey", "-in", TEST_KEY, "-passin", f"pass:{TEST_KEY_PASSPHRASE}",
                        "-out", key], check=True, capture_output=True)
        key.chmod(0o600)
        subprocess.run(["sbsign", "--key", key, "--cert", TEST_CERTIFICATE, "--output", signed, loader],
                       check=True, capture_output=True)
    except FileNotFoundError as missing:
        raise Failure(f"{missing.filename} is missing: run ./dev install") from None
    except subprocess.CalledProcessError as failed:
        raise Failure(f"signing the loader failed: {failed.stderr.decode(errors='replace')}") from None
    finally:
        key.unlink(missing_ok=True)
    return signed


class Tpm:
    """A TPM 2.0 whose state is kept in the state folder. It ends when QEMU lets go of it, or when
    stopped."""

    def __init__(self, state):
        folder = state.folder / "tpm"
        folder.mkdir(exist_ok=True)
        # A socket's path must be short; a state folder's need not be.
        self.socket = folder / "control"
        self._sockets = None
        if len(str(self.socket)) > SOCKET_PATH_LIMIT:
            self._sockets = tempfile.TemporaryDirectory(prefix="vorn-tpm-")
            self.socket = Path(self._sockets.name) / "control"
        self.socket.unlink(missing_ok=True)
        try:
            self._process = subprocess.Popen(
                ["swtpm", "socket", "--tpm2", "--tpmstate", f"dir={folder}",
                 "--ctrl", f"type=unixio,path={self.socket}", "--terminate"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        except FileNotFoundError:
            raise Failure("swtpm is missing: run ./dev install") from None
        deadline = time.monotonic() + TPM_START_SECONDS
        while not self.socket.exists():
            if self._process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise Failure("swtpm did not start")
            time.sleep(0.05)

    def stop(self):
        self._process.terminate()
        self._process.wait()
        if self._sockets:
            self._sockets.cleanup()


def _secure_boot(state, words):
    """The machine's words changed to those of the Secure Boot machine with its TPM."""
    variables = state.secure_boot_variables
    if not variables.exists():
        shutil.copyfile(SECURE_BOOT_VARIABLES, variables)
    plain = {"q35": "q35,smm=on", f"if=pflash,format=raw,readonly=on,file={OVMF_CODE}":
             f"if=pflash,format=raw,readonly=on,file={SECURE_BOOT_CODE}",
             f"if=pflash,format=raw,file={str(state.variables).replace(',', ',,')}":
             f"if=pflash,format=raw,file={str(variables).replace(',', ',,')}"}
    words = [plain.get(word, word) for word in words]
    words = [_signed_loader(state) if word == built("loader.efi") else word for word in words]
    if state.tpm:
        state.tpm.stop()
    state.tpm = Tpm(state)
    return words + ["-global", "driver=cfi.pflash01,property=secure,value=on",
                    "-chardev", f"socket,id=tpm,path={state.tpm.socket}", "-tpmdev", "emulator,id=tpm,chardev=tpm",
                    "-device", "tpm-tis,tpmdev=tpm"]


def _drive(name, path):
    return ["-drive", f"if=none,id={name},format=raw,file={str(path).replace(',', ',,')}"]


def network_card(network, nic_rom=False):
    """The virtio network card. Without `nic_rom` it has no option ROM and the firmware's own
    driver runs it; with it, QEMU's ROM for the card runs, which publishes a form of its own."""
    rom = [] if nic_rom else ["romfile="]
    return ["-netdev", f"{network},id=net", "-device", ",".join(["virtio-net-pci", "netdev=net", *rom])]


def command(state, *, disks, sticks, nvme=(), cds=(), qmp=None, network=ISOLATED_NETWORK, board=True,
            flash=False, nic_rom=False, secure_boot=False, display=DEFAULT_DISPLAY):
    """`disks` go on the SATA ports and `sticks` on USB; `nvme` are NVMe drives of their own and
    `cds` images in CD drives on the SATA ports after the disks. Without `board` it is bare OVMF.
    With `flash` the board's flash chip is there, kept in the state folder. `nic_rom` gives the
    network card its own option ROM. With `secure_boot` it is the Secure Boot machine with a TPM,
    whose swtpm is then `state.tpm`. `display` is a name of DISPLAYS."""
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
        words += network_card(network, nic_rom)
    for port, disk in enumerate(disks):
        words += [*_drive(f"disk{port}", disk), "-device", f"ide-hd,drive=disk{port},bus=sata.{port}"]
    for index, drive in enumerate(nvme):
        words += [*_drive(f"nvme{index}", drive), "-device", f"nvme,drive=nvme{index},serial=VORN{index:04}"]
    for index, image in enumerate(cds, start=len(disks)):
        words += ["-drive", f"if=none,id=cd{index},media=cdrom,readonly=on,format=raw,"
                  f"file={str(image).replace(',', ',,')}", "-device", f"ide-cd,drive=cd{index},bus=sata.{index}"]
    for port, stick in enumerate(sticks):
        words += [*_drive(f"stick{port}", stick), "-device",
                  f"usb-storage,id=usb-stick{port},drive=stick{port},removable=on"]
    if flash:
        state.ensure_flash()
        words += [*_drive("flash", state.flash), "-device",
                  f"virtio-blk-pci,drive=flash,addr={FLASH_PCI_DEVICE:#x}"]
    if qmp:
        words += ["-qmp", f"unix:{qmp},server=on,wait=off"]
    if secure_boot:
        words = _secure_boot(state, words)
    return [str(word) for word in words]
