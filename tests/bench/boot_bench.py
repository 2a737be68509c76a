"""How long the board takes from power-on to the disk's loader with a timeout of 0, against bare OVMF
booting the same disk. Each machine runs once to settle its variables, then is timed at its best."""

import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import qemu
from disks import REMOVABLE_LOADER
from variable_store import VariableStore

RUNS = 3
LIMIT = 1.06
PATIENCE = 180  # Seconds.
MARK = b"boot mark: loader started"


def time_to_loader(state, board):
    state.serial_log.unlink(missing_ok=True)
    command = qemu.command(state, disks=[state.disk.path], sticks=[], network=None, board=board)
    started = time.monotonic()
    process = subprocess.Popen([*command, "-display", "none"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not (state.serial_log.exists() and MARK in state.serial_log.read_bytes()):
            if time.monotonic() - started > PATIENCE or process.poll() is not None:
                sys.exit(f"the loader did not start {'on the board' if board else 'in bare OVMF'}")
            time.sleep(0.01)
        return time.monotonic() - started
    finally:
        process.terminate()
        process.wait()


def _best_time(folder, board):
    state = qemu.State(folder)
    state.disk.write(REMOVABLE_LOADER, qemu.built("guest_boot_mark.efi").read_bytes())
    if board:
        VariableStore(state.variables).set("Timeout", struct.pack("<H", 0))
    time_to_loader(state, board)
    return min(time_to_loader(state, board) for _ in range(RUNS))


def main():
    with tempfile.TemporaryDirectory() as folder:
        bare = _best_time(Path(folder) / "bare", board=False)
        ours = _best_time(Path(folder) / "board", board=True)
    print(f"figure\tpower-on to the disk's loader with timeout 0, over bare OVMF ({ours:.1f} s, {bare:.1f} s)\t{ours / bare}\t{LIMIT}")


if __name__ == "__main__":
    main()
