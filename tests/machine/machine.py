"""The reference board in QEMU, with a keyboard, a pointer and eyes."""

import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image

import qemu
from disks import REMOVABLE_LOADER
from qmp import Qmp
from screen_text import ScreenText
from variable_store import VariableStore

PATIENCE = 120  # Seconds. Only a failing test waits this long.
POLL_INTERVAL = 0.05

# The pace of a brisk typist. The driver drops keys that come within one pass of its loop.
KEY_INTERVAL = 0.15

TABLET_RANGE = 0x7FFF
CRASH = re.compile(r"!!!! X64 Exception[^\r\n]*|Internal error: [^\r\n]*")
TERMINAL_CONTROL = re.compile(r"\x1b\[[0-9;=?]*[A-Za-z]")

KEY_OF = dict(zip(" .,-=/\\;'[]`\n\t", "spc dot comma minus equal slash backslash semicolon apostrophe "
                  "bracket_left bracket_right grave_accent ret tab".split()))
SLIDE_SECONDS = 2  # Longer than a page takes to slide in.
UNSHIFTED = dict(zip('!@#$%^&*()_+?:"<>', "1234567890-=/;',."))


class Machine:
    def __init__(self, folder):
        self.state = qemu.State(folder)
        self.variables = VariableStore(self.state.variables)
        self.disk, self.stick = self.state.disk, self.state.stick
        self.qmp = None
        self._process = None
        self._sockets = tempfile.TemporaryDirectory()  # A socket's path must be short.

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.power_off()
        self._sockets.cleanup()

    # Power

    def boot_into(self, guest, disk=None):
        """Makes the program tests/machine/guests/<guest>.cpp what the disk boots."""
        (disk or self.disk).write(REMOVABLE_LOADER, qemu.built(f"guest_{guest}.efi").read_bytes())

    def power_on(self, *qemu_arguments, launcher=(), **options):
        """The options are those of qemu.command. `launcher` comes before the command."""
        socket = Path(self._sockets.name) / "qmp"
        socket.unlink(missing_ok=True)
        options = {"disks": [self.disk.path], "sticks": [self.stick.path], **options}
        command = qemu.command(self.state, qmp=socket, **options)
        self._process = subprocess.Popen([*launcher, *command, "-display", "none", *qemu_arguments],
                                         stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def connect():
            try:
                return Qmp(socket)
            except OSError:
                return None

        self.qmp = self.wait_until(connect, "QEMU to start")

    def power_off(self):
        if self.qmp:
            self.qmp.close()
        if self._process:
            self._process.terminate()
            self._process.wait()
        if self.state.tpm:
            self.state.tpm.stop()
        self.qmp = self._process = self.state.tpm = None

    def resets(self):
        """How often the machine has reset itself."""
        self.qmp.call("query-status")
        return self.qmp.events.count("RESET")

    # Waiting

    def wait_until(self, condition, what, patience=PATIENCE):
        """Gives the condition's first true result."""
        deadline = time.monotonic() + patience
        while not (result := condition()):
            assert not self.crash(), f"the firmware crashed: {self.crash()}"
            assert self._process.poll() is None, f"QEMU ended while waiting for {what}"
            assert time.monotonic() < deadline, f"waited in vain for {what}"
            time.sleep(POLL_INTERVAL)
        return result

    def press_until(self, key, text, what, area=None):
        """Presses the key until the text shows: the driver drops keys that come while it is busy,
        and a tab's page slides in for a moment before its text can be read."""

        def pressed():
            self.press(key)
            deadline = time.monotonic() + SLIDE_SECONDS
            while not (found := self.text(area).find(text)) and time.monotonic() < deadline:
                pass
            return found

        return self.wait_until(pressed, what)

    def wait_for_serial(self, pattern, start=0):
        return self.wait_until(lambda: re.search(pattern, self.serial()[start:]), f"/{pattern}/ on the serial line")

    def wait_for_text(self, text, area=None, still=False):
        """Gives the text's place on the screen. With `still`, only once the screen has stopped
        moving (a page that slides in, a box that opens), or a while has passed, so that a click
        lands where the text comes to rest."""
        last_read = previous = None
        started = time.monotonic()

        def look():
            nonlocal last_read, previous
            screen = self.screenshot()
            pixels = (screen.crop(area) if area else screen).tobytes()
            if pixels != previous:
                previous = pixels
                if still and time.monotonic() - started < SLIDE_SECONDS:
                    return None
            if pixels == last_read:
                return None
            last_read = pixels
            return ScreenText(screen, area).find(text)

        return self.wait_until(look, f'"{text}" on the screen')

    # Looking

    def serial(self):
        log = self.state.serial_log
        return TERMINAL_CONTROL.sub("", log.read_text("latin-1")) if log.exists() else ""

    def crash(self):
        found = CRASH.search(self.serial())
        return found and found[0]

    def screenshot(self):
        path = Path(self._sockets.name) / "screen.ppm"
        self.qmp.call("screendump", filename=str(path))
        with Image.open(path) as image:
            return image.copy()

    def text(self, area=None):
        return ScreenText(self.screenshot(), area)

    def keep_evidence(self, folder):
        folder.mkdir(parents=True, exist_ok=True)
        if self.state.serial_log.exists():
            shutil.copy(self.state.serial_log, folder)
        if self.qmp and self._process and self._process.poll() is None:
            self.screenshot().save(folder / "screen.png")

    # Keyboard and pointer

    def _send(self, *events):
        self.qmp.call("input-send-event", events=[{"type": kind, "data": data} for kind, data in events])

    @staticmethod
    def _keystroke(key):
        codes = [{"type": "qcode", "data": name} for name in key.split("-")]
        return [*[("key", {"down": True, "key": code}) for code in codes],
                *[("key", {"down": False, "key": code}) for code in reversed(codes)]]

    def press(self, *keys, interval=KEY_INTERVAL):
        """Keys go by QEMU's names: "ret", "esc", "f10", "delete", "ctrl-f2"."""
        for key in keys:
            self._send(*self._keystroke(key))
            time.sleep(interval)

    def type(self, text):
        for character in text:
            plain = UNSHIFTED.get(character, character.lower())
            self.press(("shift-" if plain != character else "") + KEY_OF.get(plain, plain))

    def move(self, x, y, screen=(1024, 768)):
        self._send(*[("abs", {"axis": axis, "value": (2 * value + 1) * TABLET_RANGE // (2 * size)})
                     for axis, value, size in zip("xy", (x, y), screen)])
        time.sleep(KEY_INTERVAL)

    def button(self, down, name="left"):
        self._send(("btn", {"down": down, "button": name}))
        time.sleep(KEY_INTERVAL)

    def click(self, x, y, name="left"):
        """The wheel is the buttons "wheel-up" and "wheel-down"."""
        self.move(x, y)
        self.button(True, name)
        self.button(False, name)

    def click_text(self, text, area=None):
        self.click(*self.wait_for_text(text, area, still=True))

    def drag(self, start, end, steps=4, key_on_release=None):
        """`key_on_release` is pressed together with the release, as a hand that hurries does."""
        self.move(*start)
        self.button(True)
        for step in range(1, steps + 1):
            self.move(*(a + (b - a) * step // steps for a, b in zip(start, end)))
        if key_on_release:
            self._send(("btn", {"down": False, "button": "left"}), *self._keystroke(key_on_release))
            time.sleep(KEY_INTERVAL)
        else:
            self.button(False)
