"""The reference board in QEMU, with a keyboard, a pointer and eyes."""

import hashlib
import os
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

# How many times slower than a quiet machine this one runs the firmware: ./dev test measures it once
# a run (conftest.py, by the time to the POST screen's logo), and every wait below is scaled by it,
# or by the load that came after, where that is more.
SLOWNESS = max(1.0, float(os.environ.get("VORN_MACHINE_SLOWNESS") or 1))


def load():
    """How many times as much work as cores the processors have had over the last minute. Work that
    starts after the run's measure slows the machine as much."""
    return float(Path("/proc/loadavg").read_text().split()[0]) / os.cpu_count()


def scaled(seconds):
    """Seconds on a quiet machine, as seconds on this one, as it is now."""
    return seconds * max(SLOWNESS, load())


PATIENCE = 120  # Seconds on a quiet machine. Only a failing test waits this long.
POLL_INTERVAL = 0.05

# A key's effect: the screen changes within KEY_EFFECT_SECONDS, or the key was dropped (setup drops
# keys that come while it is busy); then it moves until it has stood unchanged for STILL_SECONDS and
# STILL_LOOKS looks at it, or SETTLE_SECONDS have passed. A busy machine answers each look later, so
# the looks stretch the stillness as far as the machine is slow.
KEY_EFFECT_SECONDS = 3
STILL_SECONDS = 0.5
STILL_LOOKS = 6
SETTLE_SECONDS = 15
# What changes on its own and is no key's effect: the clock of the advanced-mode window and of easy
# mode, and the window's hardware monitor; easy mode's fans, temperature and voltage, where its
# first panel stands; the main page's system time, where its label stands unfocused.
LIVE_AREAS = ((800, 0, 1024, 56), (808, 112, 1008, 736))
EASY_MODE = ((20, 100), (23, 33, 44))  # A pixel of its first panel, where the window has its tabs.
EASY_MODE_LIVE_AREAS = ((712, 90, 1008, 270), (232, 250, 312, 410), (32, 455, 200, 500))
SYSTEM_TIME_LABEL = ((36, 440, 124, 458), "5b724b6b8bef214732e0c46ff6105386f3efbcf8")  # Its pixels' SHA-1.
SYSTEM_TIME = (500, 432, 640, 464)
FULL_SCREEN = (1024, 768)
SLIDE_SECONDS = 2  # Longer than a page takes to slide in on a quiet machine.
# Between a button's press and its release, and a pointer's steps: the driver looks at the pointer
# once a pass of its loop.
POINTER_INTERVAL = 0.15

TABLET_RANGE = 0x7FFF
CRASH = re.compile(r"!!!! X64 Exception[^\r\n]*|Internal error: [^\r\n]*")
TERMINAL_CONTROL = re.compile(r"\x1b\[[0-9;=?]*[A-Za-z]")

KEY_OF = dict(zip(" .,-=/\\;'[]`\n\t", "spc dot comma minus equal slash backslash semicolon apostrophe "
                  "bracket_left bracket_right grave_accent ret tab".split()))
UNSHIFTED = dict(zip('!@#$%^&*()_+?:"<>', "1234567890-=/;',."))


class Machine:
    def __init__(self, folder):
        self.state = qemu.State(folder)
        self.variables = VariableStore(self.state.variables)
        self.disk, self.stick = self.state.disk, self.state.stick
        self.qmp = None
        self._process = None
        self._still = None  # The pixels that the screen last stood still with.
        self.deadline = None  # For the test's time limit, on time.monotonic()'s clock.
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
        """Gives the condition's first true result. The patience is in seconds on a quiet machine."""
        deadline = time.monotonic() + scaled(patience)
        while not (result := condition()):
            self._check(what)
            assert time.monotonic() < deadline, f"waited in vain for {what}"
            time.sleep(POLL_INTERVAL)
        return result

    def _check(self, what):
        assert not self.crash(), f"the firmware crashed: {self.crash()}"
        assert self._process.poll() is None, f"QEMU ended while waiting for {what}"
        assert self.deadline is None or time.monotonic() < self.deadline, \
            f"the test's time limit passed while waiting for {what}"

    def press_until(self, key, text, what, area=None):
        """Presses the key until the text shows in the area (or, for a function, until it gives
        true: it looks at the screen itself). Each press is waited for as `press` does, and the text
        is looked for once the screen stands still again; a press that changed nothing was dropped,
        and a press whose effect has come to rest without the text is one step of several. Gives
        the text's place.

        A press that changed the screen is given KEY_EFFECT_SECONDS more for its text, on every
        change, before the next: a busy machine may stand still halfway through a key's effect (a
        window drawn, its page not yet), and a key such as F7 pressed again undoes the first."""

        def pressed():
            changed = self.press(key, area=area, changes=False)
            return self._shown(text, area) or (changed and self._shown_soon(text, area))

        return self.wait_until(pressed, what)

    def _shown(self, text, area):
        return text() if callable(text) else self.text(area).find(text)

    def _shown_soon(self, text, area):
        """What `_shown` gives, should the text show within KEY_EFFECT_SECONDS; else None."""
        deadline = time.monotonic() + scaled(KEY_EFFECT_SECONDS)
        last_read = self._frame(area)
        while time.monotonic() < deadline:
            time.sleep(POLL_INTERVAL)
            self._check("a key's effect to end")
            if (frame := self._frame(area)) is None:
                return None
            if frame != last_read:
                if (last_read := self.settle(area)) is None:
                    return None
                if shown := self._shown(text, area):
                    return shown
        return None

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
                if still and time.monotonic() - started < scaled(SLIDE_SECONDS):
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
            try:
                self.screenshot().save(folder / "screen.png")
            except (OSError, RuntimeError, ValueError):
                pass  # A monitor that a time limit broke off in the middle of a call.

    # Keyboard and pointer

    def _send(self, *events):
        self.qmp.call("input-send-event", events=[{"type": kind, "data": data} for kind, data in events])

    @staticmethod
    def _keystroke(key):
        codes = [{"type": "qcode", "data": name} for name in key.split("-")]
        return [*[("key", {"down": True, "key": code}) for code in codes],
                *[("key", {"down": False, "key": code}) for code in reversed(codes)]]

    def press(self, *keys, area=None, changes=True):
        """Keys go by QEMU's names: "ret", "esc", "f10", "delete", "ctrl-f2". Each key waits for its
        effect: the screen (or the area, a box (left, top, right, bottom)) changes and then stops
        changing. A key that leaves it as it was has been dropped, and is pressed again. This is how
        every test sends keys, so that none comes before the previous one has had its effect.

        With `changes=False` the key's effect is nothing that shows: it is pressed once, and the
        next key waits until it would have shown. Gives whether the screen changed."""
        changed = False
        for key in keys:
            changed = self._press(key, area, changes)
        return changed

    def press_and_watch(self, key, watch, what):
        """Presses the key as `press` does, but does not wait for the screen to stand still: from
        the key's first effect on, each screenshot goes to `watch` until it gives true. For what
        moves while it happens, such as a progress bar."""
        self._press_once(key, None, changes=True)
        deadline = time.monotonic() + scaled(PATIENCE)
        while not watch(self.screenshot().convert("RGB")):
            self._check(what)
            assert time.monotonic() < deadline, f"waited in vain for {what}"

    def _press(self, key, area, changes):
        changed = self._press_once(key, area, changes)
        if changed:
            self.settle(area)
        return changed

    def _press_once(self, key, area, changes):
        before = self.settle(area)
        deadline = time.monotonic() + scaled(PATIENCE)
        while True:
            self._send(*self._keystroke(key))
            if self._changes_from(before, area, scaled(KEY_EFFECT_SECONDS)):
                return True
            if not changes:
                return False
            assert time.monotonic() < deadline, f'the key "{key}" changed nothing on the screen'

    def _frame(self, area=None):
        """The screen's pixels, or the area's; on the whole screen, without the live areas. None
        once the machine has switched itself off, as a key or a click may have it do."""
        try:
            screen = self.screenshot().convert("RGB")
        except OSError as error:
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                raise error from None
            return None
        if area:
            return screen.crop(area).tobytes()
        if screen.size == FULL_SCREEN:
            for box in self._live_areas(screen):
                screen.paste((0, 0, 0), box)
        return screen.tobytes()

    @staticmethod
    def _live_areas(screen):
        yield from LIVE_AREAS
        if screen.getpixel(EASY_MODE[0]) == EASY_MODE[1]:
            yield from EASY_MODE_LIVE_AREAS
        label, digest = SYSTEM_TIME_LABEL
        if hashlib.sha1(screen.crop(label).tobytes()).hexdigest() == digest:
            yield SYSTEM_TIME

    def _changes_from(self, before, area, seconds):
        deadline = time.monotonic() + seconds
        while self._frame(area) == before:
            self._check("a change on the screen")
            if time.monotonic() > deadline:
                return False
            time.sleep(POLL_INTERVAL)
        return True

    def settle(self, area=None):
        """Waits until the screen (or the area) has stood still for a moment, or for as long as
        anything after a key may move, and gives its pixels."""
        frame = self._frame(area)
        if frame is None or frame == self._still:
            return frame
        deadline = time.monotonic() + scaled(SETTLE_SECONDS)
        still_since, looks = time.monotonic(), 0
        while (time.monotonic() - still_since < STILL_SECONDS or looks < STILL_LOOKS) \
                and time.monotonic() < deadline:
            time.sleep(POLL_INTERVAL)
            if (now := self._frame(area)) is None:
                return None
            self._check("the screen to stand still")
            looks += 1
            if now != frame:
                frame, still_since, looks = now, time.monotonic(), 0
        self._still = frame
        return frame

    def type(self, text, area=None, changes=True):
        """Each character as a key that `press` waits for: its effect is the text field's change.
        With `area`, the field's box, a character has had its effect once the words read there have
        changed, and is pressed again while they stay as they were: a field's pixels may still move
        after the previous key (its frame, its caret) when the character itself was dropped."""
        for character in text:
            plain = UNSHIFTED.get(character, character.lower())
            key = ("shift-" if plain != character else "") + KEY_OF.get(plain, plain)
            if area and changes:
                self._type_into(key, area)
            else:
                self.press(key, area=area, changes=changes)

    def _type_into(self, key, area):
        self.settle(area)
        before = str(self.text(area))
        deadline = time.monotonic() + scaled(PATIENCE)
        while True:
            self.press(key, area=area, changes=False)
            if str(self.text(area)) != before:
                return
            assert time.monotonic() < deadline, f'the key "{key}" changed nothing in the field'

    def move(self, x, y, screen=(1024, 768)):
        """The pointer, which setup draws; its picture and whatever it hovers are waited for."""
        self._move(x, y, screen)
        self.settle()

    def _move(self, x, y, screen=(1024, 768)):
        self._send(*[("abs", {"axis": axis, "value": (2 * value + 1) * TABLET_RANGE // (2 * size)})
                     for axis, value, size in zip("xy", (x, y), screen)])
        time.sleep(POINTER_INTERVAL)

    def button(self, down, name="left", changes=True):
        """With `changes`, waits for the screen to change (though not for longer than a key's effect
        may take) and stand still again. A pointer's button is not pressed again."""
        before = self._frame()
        self._send(("btn", {"down": down, "button": name}))
        time.sleep(POINTER_INTERVAL)
        if changes and self._changes_from(before, None, scaled(KEY_EFFECT_SECONDS)):
            self.settle()

    def click(self, x, y, name="left", changes=True):
        """The wheel is the buttons "wheel-up" and "wheel-down". With `changes`, the click is
        followed by a wait for its effect, as a key is; without, the effect is nothing that shows."""
        self.move(x, y)
        self.button(True, name, changes=False)
        self.button(False, name, changes=changes)

    def click_text(self, text, area=None, changes=True):
        self.click(*self.wait_for_text(text, area, still=True), changes=changes)

    def drag(self, start, end, steps=4, key_on_release=None):
        """`key_on_release` is pressed together with the release, as a hand that hurries does."""
        self.move(*start)
        self.button(True, changes=False)
        for step in range(1, steps + 1):
            self._move(*(a + (b - a) * step // steps for a, b in zip(start, end)))
        if key_on_release:
            before = self._frame()
            self._send(("btn", {"down": False, "button": "left"}), *self._keystroke(key_on_release))
            time.sleep(POINTER_INTERVAL)
            self._changes_from(before, None, scaled(KEY_EFFECT_SECONDS))
            self.settle()
        else:
            self.button(False)
