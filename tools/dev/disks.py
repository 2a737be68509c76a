"""Disk images with one FAT partition, made and read with mtools, and CD images that boot."""

import os
import struct
import subprocess
from pathlib import Path

from common import Failure, run

SECTOR = 512
PARTITION_START = 2048  # In sectors.
FAT_PARTITION_TYPE = 0x0E
REMOVABLE_LOADER = "EFI/BOOT/BOOTX64.EFI"


class Disk:
    def __init__(self, path):
        self.path = Path(path)

    @classmethod
    def create(cls, path, label, megabytes=64):
        sectors = megabytes * 1024 * 1024 // SECTOR - PARTITION_START
        signature = os.urandom(4)
        partition = struct.pack("<B3xB3xII", 0, FAT_PARTITION_TYPE, PARTITION_START, sectors)
        with open(path, "wb") as image:
            image.write((bytes(440) + signature + bytes(2) + partition).ljust(510, b"\0") + b"\x55\xAA")
            image.truncate((PARTITION_START + sectors) * SECTOR)
        disk = cls(path)
        disk._tool("mformat", "-v", label, "-T", sectors, "-H", PARTITION_START, "::")
        return disk

    def _tool(self, name, *arguments, **options):
        return run(name, "-i", f"{self.path}@@{PARTITION_START * SECTOR}", *arguments,
                   stdout=subprocess.PIPE, **options).stdout

    def names(self):
        """The path of every file and folder; those of folders end with a slash."""
        try:
            listing = subprocess.run(["mdir", "-i", f"{self.path}@@{PARTITION_START * SECTOR}", "-/b", "::"],
                                     capture_output=True, text=True).stdout  # It fails on an empty disk.
        except FileNotFoundError:
            raise Failure("mdir is missing: run ./dev install") from None
        return [line.removeprefix("::/") for line in listing.splitlines()]

    def write(self, name, contents):
        existing = {path.upper() for path in self.names()}
        for folder in reversed(Path(name).parents[:-1]):
            if f"{folder}/".upper() not in existing:
                self._tool("mmd", f"::/{folder}")
        self._tool("mcopy", "-o", "-", f"::/{name}", input=contents)

    def write_tree(self, folder):
        for file in sorted(path for path in Path(folder).rglob("*") if path.is_file()):
            self.write(file.relative_to(folder), file.read_bytes())

    def read(self, name):
        return self._tool("mtype", f"::/{name}")


def make_cd(path, label, loader, megabytes=4):
    """An ISO 9660 image whose El Torito EFI entry is a FAT image with `loader` as the removable
    loader, as an installer's CD is made."""
    path = Path(path)
    folder = path.with_suffix(".tree")
    folder.mkdir(parents=True, exist_ok=True)
    boot_image = folder / "efiboot.img"
    with open(boot_image, "wb") as image:
        image.truncate(megabytes * 1024 * 1024)
    run("mformat", "-i", boot_image, "-v", label, "::")
    run("mmd", "-i", boot_image, "::/EFI", "::/EFI/BOOT")
    run("mcopy", "-i", boot_image, "-", f"::/{REMOVABLE_LOADER}", input=loader)
    run("xorriso", "-as", "mkisofs", "-quiet", "-V", label, "-e", "efiboot.img", "-no-emul-boot",
        "-o", path, folder)
    return path
