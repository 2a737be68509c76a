"""How quickly setup answers keys, beside the firmware's own text setup in the same run.

A key's time is from sending it to the first screendump that differs from the one before it. Both
setups are read the same way, so the screendump's own cost is in both sides of each ratio. Parts of
the screen that change without a key (a ticking clock, live readouts) are watched for a while first
and left out of the comparison. Each key waits for a quiet screen, and each figure is a median.

A page is opened first with the slides on, timed to its first changed pixel; then with the board's
"Page Animation" off, timed to its last changed pixel, after which the screen stays quiet.

DEL is timed from the key to the first frame that shows the setup's main page, and set beside bare
OVMF's time from power-on to the disk's loader, the two taking turns.
"""

import statistics
import struct
import sys
import tempfile
import time
from pathlib import Path

from PIL import Image, ImageChops

import qemu
from boot_bench import time_to_loader
from common import BUILD
from disks import REMOVABLE_LOADER
from machine import Machine
from screen_text import ScreenText
from variable_store import SETUP

SAMPLES = 9
QUIET_SECONDS = 0.4  # A screen that has not changed this long has finished answering.
WATCH_SECONDS = 3.5  # Long enough to see the monitor's readouts, which change every 3 s, move.
PATIENCE = 180  # Seconds. Only a broken machine waits this long.
DEL_RUNS = 3
DEL_WINDOW_SECONDS = 15
SETTLED_SECONDS = 1.5  # More than the slide of a page that opens.
ENDLESS = 0xFFFF  # A prompt timeout that waits for a key.
PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"
HEADER_LINES = 3
SHOTS = BUILD / "bench" / "setup-keys"

NO_PAGE_SLIDES = 454  # In the board's Setup variable: 1 turns "Page Animation" off.

FOCUS_LIMIT = 0.5
PAGE_LIMIT = 1.2
SETTLED_PAGE_LIMIT = 1.5
DEL_LIMIT = 0.30

OUR_PAGE_TEXT = "System Date"
FRONT_PAGE_TEXT = "Device Manager"


class Screen:
    """Screendumps as raw bytes, compared outside the parts that change by themselves."""

    def __init__(self, machine):
        self.machine = machine
        self.path = Path(machine._sockets.name) / "bench.ppm"
        self.segments = None

    def dump(self):
        self.machine.qmp.call("screendump", filename=str(self.path))
        return self.path.read_bytes()

    def image(self, dump):
        return Image.frombytes("RGB", self._size(dump), dump[self._pixels_at(dump):])

    @staticmethod
    def _pixels_at(dump):
        # QEMU writes "P6\n<width> <height>\n255\n" in front of the pixels.
        at = 0
        for _ in range(HEADER_LINES):
            at = dump.index(b"\n", at) + 1
        return at

    @staticmethod
    def _size(dump):
        _, width, height = dump.split(maxsplit=3)[:3]
        return int(width), int(height)

    def watch(self):
        """Learns which parts of the screen change with no key."""
        masks = []
        last = self.dump()
        deadline = time.monotonic() + WATCH_SECONDS
        while time.monotonic() < deadline:
            dump = self.dump()
            if dump != last and len(dump) == len(last):
                box = ImageChops.difference(self.image(last), self.image(dump)).getbbox()
                if box:
                    masks.append(box)
            last = dump
        self._mask(last, masks)

    def _mask(self, dump, boxes):
        width, height = self._size(dump)
        start = self._pixels_at(dump)
        row_bytes = 3 * width
        segments = []
        for y in range(height):
            gaps = sorted((left, right) for left, top, right, bottom in boxes if top <= y < bottom)
            x = 0
            for left, right in gaps:
                if left > x:
                    segments.append((start + y * row_bytes + 3 * x, start + y * row_bytes + 3 * left))
                x = max(x, right)
            if x < width:
                segments.append((start + y * row_bytes + 3 * x, start + (y + 1) * row_bytes))
        self.segments = _merged(segments)

    def same(self, one, other):
        if len(one) != len(other):
            return False
        if self.segments is None:
            return one == other
        view_one, view_other = memoryview(one), memoryview(other)
        return all(view_one[start:end] == view_other[start:end] for start, end in self.segments)

    def quiet(self):
        """Gives the screen once it has stopped changing."""
        last = self.dump()
        settled = time.monotonic()
        deadline = settled + PATIENCE
        while time.monotonic() - settled < QUIET_SECONDS:
            dump = self.dump()
            if not self.same(dump, last):
                last, settled = dump, time.monotonic()
            if time.monotonic() > deadline:
                sys.exit("the screen never came to rest")
        return last

    def key_time(self, key):
        before = self.quiet()
        started = time.monotonic()
        _send_key(self.machine, key)
        while self.same(self.dump(), before):
            if time.monotonic() - started > PATIENCE:
                sys.exit(f"the key {key} changed nothing on the screen")
        return time.monotonic() - started

    def settle_time(self, key):
        """From the key to the last change of the screen, once it has been quiet for a while."""
        last = self.quiet()
        started = time.monotonic()
        _send_key(self.machine, key)
        changed = None
        while changed is None or time.monotonic() - changed < QUIET_SECONDS:
            dump = self.dump()
            if not self.same(dump, last):
                last, changed = dump, time.monotonic()
            if time.monotonic() - started > PATIENCE:
                sys.exit(f"the key {key} changed nothing on the screen, or never let it rest")
        return changed - started


def _send_key(machine, key):
    """Presses the key once, without waiting for its effect as Machine.press does: that wait is
    what a benchmark times itself."""
    machine._send(*machine._keystroke(key))


def _merged(segments):
    merged = []
    for start, end in segments:
        if merged and merged[-1][1] == start:
            merged[-1] = (merged[-1][0], end)
        else:
            merged.append((start, end))
    return merged


def _median_key_time(screen, keys):
    """Presses the keys in turn, SAMPLES times in all; they should bring the screen back."""
    return statistics.median(screen.key_time(keys[sample % len(keys)]) for sample in range(SAMPLES))


def _median_settle_time(screen, keys):
    return statistics.median(screen.settle_time(keys[sample % len(keys)]) for sample in range(SAMPLES))


def _shows(screen, dump, text):
    return ScreenText(screen.image(dump)).find(text)


def _keep(screen, name):
    SHOTS.mkdir(parents=True, exist_ok=True)
    screen.image(screen.quiet()).save(SHOTS / f"{name}.png")


def _first_showing(screen, frames, text):
    """The first of the frames that shows the text, which stays once it is there."""
    low, high = 0, len(frames)
    while low < high:
        middle = (low + high) // 2
        if _shows(screen, frames[middle][1], text):
            high = middle
        else:
            low = middle + 1
    return frames[low][0] if low < len(frames) else None


def _del_to_page(machine, screen):
    """Presses DEL at the prompt and gives the time until the main page shows."""
    machine.variables.set("Timeout", struct.pack("<H", ENDLESS))
    machine.power_on()
    machine.wait_for_text(PROMPT)
    last = screen.quiet()
    started = time.monotonic()
    _send_key(machine, "delete")
    frames = []
    while time.monotonic() - started < DEL_WINDOW_SECONDS:
        if frames and time.monotonic() - frames[-1][0] > SETTLED_SECONDS and _shows(screen, last, OUR_PAGE_TEXT):
            break
        dump = screen.dump()
        if dump != last:
            frames.append((time.monotonic(), dump))
            last = dump
    shown = _first_showing(screen, frames, OUR_PAGE_TEXT)
    if shown is None:
        sys.exit("DEL did not open setup's main page")
    return shown - started


def _our_setup(folder, bare_folder):
    """DEL to the main page, each time beside bare OVMF's power-on to the loader, so that a busy
    moment of the machine falls on both; then focus moves on the page and tab switches."""
    bare = _bare_machine(bare_folder)
    with Machine(folder) as machine:
        screen = Screen(machine)
        del_times, loader_times = [], []
        for _ in range(DEL_RUNS):
            machine.power_off()
            loader_times.append(time_to_loader(bare, board=False))
            del_times.append(_del_to_page(machine, screen))
        _keep(screen, "main")

        screen.watch()
        focus = _median_key_time(screen, ["down", "up"])
        _keep(screen, "focus")
        page = _median_key_time(screen, ["right", "left"])
        _keep(screen, "page")

        machine.power_off()
        _turn_slides_off(machine)
        _del_to_page(machine, screen)
        screen.watch()
        settled_page = _median_settle_time(screen, ["right", "left"])
        _keep(screen, "page_without_slides")
        return statistics.median(del_times), statistics.median(loader_times), focus, page, settled_page


def _turn_slides_off(machine):
    setup = machine.variables.get("Setup", SETUP)
    if setup is None or len(setup) <= NO_PAGE_SLIDES:
        sys.exit("the board left no Setup variable in which to turn the page slides off")
    setup = bytearray(setup)
    setup[NO_PAGE_SLIDES] = 1
    machine.variables.set("Setup", bytes(setup), vendor=SETUP)


def _text_setup(folder):
    """OVMF's front page, reached by Esc at its logo, with focus moves and Device Manager."""
    with Machine(folder) as machine:
        machine.power_on(board=False, network=None)
        screen = Screen(machine)
        deadline = time.monotonic() + PATIENCE
        while not _shows(screen, screen.dump(), FRONT_PAGE_TEXT):
            _send_key(machine, "esc")
            if time.monotonic() > deadline:
                sys.exit("Esc did not open the firmware's own setup")
        screen.quiet()
        _keep(screen, "front_page")
        screen.watch()
        focus = _median_key_time(screen, ["down", "up"])
        _keep(screen, "front_page_focus")
        if SAMPLES % 2 == 0:  # An odd number of moves already ends on Device Manager.
            screen.key_time("down")  # From the language to Device Manager.
        page = _median_key_time(screen, ["ret", "esc"])
        _keep(screen, "device_manager")
        settled_page = _median_settle_time(screen, ["ret", "esc"])
        return focus, page, settled_page


def _bare_machine(folder):
    state = qemu.State(folder)
    state.disk.write(REMOVABLE_LOADER, qemu.built("guest_boot_mark.efi").read_bytes())
    time_to_loader(state, board=False)  # Settles the variables.
    return state


def main():
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        del_to_page, loader, focus, page, settled_page = _our_setup(folder / "board", folder / "bare")
        text_focus, text_page, text_settled_page = _text_setup(folder / "text")
    _report("opening a page, setup over OVMF's own text setup", page, text_page, PAGE_LIMIT)
    _report("opening a page to its last changed pixel, page animation off, over the text setup's",
            settled_page, text_settled_page, SETTLED_PAGE_LIMIT)
    _report("a focus move, over the text setup", focus, text_focus, FOCUS_LIMIT)
    print(f"figure\tDEL to a usable page, over bare OVMF's power-on to the loader ({del_to_page:.1f} s, "
          f"{loader:.1f} s)\t{del_to_page / loader}\t{DEL_LIMIT}")


def _report(what, ours, theirs, limit):
    print(f"figure\t{what} ({ours * 1000:.0f} ms, {theirs * 1000:.0f} ms)\t{ours / theirs}\t{limit}")


if __name__ == "__main__":
    main()
