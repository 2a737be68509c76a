"""./dev run"""

import fcntl
import os
import socket
import tempfile
from pathlib import Path

import building
import qemu
from common import BUILD, Failure, say
from disks import Disk

FIRST_VNC_PORT = 5900
VNC_DISPLAYS = 100

_held_locks = []


def add_options(parser):
    parser.add_argument("--no-build", action="store_true", help="start what was built last")
    parser.add_argument("--headless", action="store_true",
                        help="no window: show the screen on a VNC port of 127.0.0.1")
    parser.add_argument("--state", metavar="DIR", type=Path, default=BUILD / "state",
                        help="variables, disks, flash and serial.log (default: build/state)")
    parser.add_argument("--qmp", metavar="SOCKET", type=Path, help="serve QEMU's QMP there")
    parser.add_argument("--usb", metavar="DIR", type=Path, help="fill the stick afresh from there")
    parser.add_argument("--disk", metavar="IMAGE", type=Path,
                        help="a raw image in place of the demonstration disk")
    parser.add_argument("--display", choices=sorted(qemu.DISPLAYS), default=qemu.DEFAULT_DISPLAY,
                        help=f"the display device (default: {qemu.DEFAULT_DISPLAY})")
    parser.add_argument("--nic-rom", action="store_true",
                        help="the network card runs its own option ROM, which has a form of its own")
    parser.add_argument("--secure-boot", action="store_true",
                        help="OVMF's Secure Boot build with test keys enrolled, and a TPM 2.0")
    parser.add_argument("qemu_arguments", nargs="*", metavar="-- QEMU ARGUMENT")


def _claim_vnc_display(display):
    """A lock that the machine inherits and holds while it runs: another `./dev run` that starts
    before QEMU has bound the port then passes this display by, as it would a bound port."""
    lock = open(Path(tempfile.gettempdir()) / f"vorn-vnc-{display}.lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        lock.close()
        return False
    os.set_inheritable(lock.fileno(), True)
    _held_locks.append(lock)  # Open, through the exec of QEMU, until the machine ends.
    return True


def _free_vnc_display():
    for display in range(VNC_DISPLAYS):
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", FIRST_VNC_PORT + display))
            except OSError:
                continue
        if _claim_vnc_display(display):
            return display
    last = FIRST_VNC_PORT + VNC_DISPLAYS - 1
    raise Failure(f"no VNC port from {FIRST_VNC_PORT} to {last} is free: end a machine that holds one")


def _display(headless):
    if not headless and (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        return ["-display", "gtk"]
    display = _free_vnc_display()
    say(f"No window: connect a VNC viewer to 127.0.0.1:{FIRST_VNC_PORT + display}")
    return ["-display", "none", "-vnc", f"127.0.0.1:{display}"]


def main(options):
    if options.usb and not options.usb.is_dir():
        raise Failure(f"--usb: {options.usb} is not a folder")
    if options.disk and not options.disk.is_file():
        raise Failure(f"--disk: {options.disk} is not a file")
    if not options.no_build:
        building.build("firmware")

    state = qemu.State(options.state)
    if options.usb:
        Disk.create(state.stick.path, "USB STICK").write_tree(options.usb)
    else:
        state.offer_sample_image()
    command = qemu.command(state, disks=[options.disk or state.disk.path], sticks=[state.stick.path],
                           qmp=options.qmp, flash=True, nic_rom=options.nic_rom,
                           secure_boot=options.secure_boot, display=options.display)
    command += _display(options.headless) + options.qemu_arguments
    say("Starting the machine. Press DEL or F2 at the logo to enter setup.")
    try:
        os.execvp(command[0], command)
    except FileNotFoundError:
        raise Failure(f"{command[0]} is missing: run ./dev install") from None
