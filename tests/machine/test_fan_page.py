"""The fan page on the machine: F6 in the window, a Manual point dragged onto its neighbour, the
fan's speed that follows only on Apply, and the curve that F10 keeps over the reset."""

import re

from common import BUILD
from test_setup_window import press_until
from variable_store import SETUP

SHOTS = BUILD / "machine-tests" / "fan-page"

CHART = (304, 233, 850, 522)  # Where the chart lies on the screen.
GRAPH_X = 325  # The left edge of the graph, whose points are 21 pixels across.
POINT_HALF = 10
PIXELS_PER_DEGREE = 495 / 100
SPEED_AREA = (300, 196, 560, 230)  # The chosen fan's name and speed, above the chart.
AWAY = (20, 20)
# Buttons whose names the page's description also has.
CHA1_BUTTON = (197, 327)
MANUAL_BUTTON = (667, 593)
APPLY_BUTTON = (692, 676)
UNDO_AREA = (303, 659, 433, 695)
APPLY_AREA = (627, 659, 757, 695)
ROUNDING_PIXELS = 2
LIT_TEXT = 200  # The least that the brightest pixel of a usable button's title reaches.

# In `Aerix`: a block of 22 bytes per fan; the Manual curve's lower and middle points of PWM drive.
BLOCK = 22
CHA1 = 1
PROFILE = 1
MIDDLE_TEMPERATURE_PWM = 12
LOWER_TEMPERATURE_PWM = 16
MANUAL = 3


def points(screen):
    """The middles of the curve's white points, left to right."""
    left, top, right, bottom = CHART
    columns = {}
    for y in range(top, bottom):
        for x in range(left, right):
            if screen.getpixel((x, y))[:3] == (255, 255, 255):
                columns.setdefault(x, []).append(y)
    found, run = [], []
    for x in sorted(columns):
        if run and x - run[-1] > 2:
            found.append(run)
            run = []
        run.append(x)
    if run:
        found.append(run)
    middles = []
    for run in found:
        ys = [y for x in run for y in columns[x]]
        if len(ys) > 100:
            middles.append((sum(run) // len(run), sum(ys) // len(ys)))
    return middles


def degrees(middle):
    return round((middle[0] - POINT_HALF - GRAPH_X) / PIXELS_PER_DEGREE)


def speed(machine):
    found = re.search(r"(\d+)\s*RPM", str(machine.text(SPEED_AREA)))
    return found and int(found[1])


def same_curve(shown, expected):
    """The same points, to the degree and to the pixel that the stored percentages round to."""
    return len(shown) == len(expected) and all(
        degrees(a) == degrees(b) and abs(a[1] - b[1]) <= ROUNDING_PIXELS for a, b in zip(shown, expected))


def lit(screen, area):
    """Whether the button's title is drawn bright, as where it can be used, not greyed."""
    return max(min(pixel[:3]) for pixel in screen.crop(area).getdata()) >= LIT_TEXT


def open_fan_page(machine):
    machine.power_on()
    press_until(machine, "delete", "Hardware Monitor", "the advanced-mode window")
    press_until(machine, "f6", "Aerix Control", "the fan page")


def save_and_reset(machine):
    """Back to the window, F10 and Ok; then the `Aerix` variable as the reset left it."""
    machine.press("esc")
    machine.wait_for_text("Hardware Monitor")
    machine.press("f10")
    machine.wait_for_text("Save configuration and reset")
    machine.press("ret")
    machine.wait_until(lambda: machine.resets() >= 1, "the reset after the save")
    machine.power_off()
    return machine.variables.get("Aerix", vendor=SETUP)


def test_a_dragged_point_keeps_its_gap_and_the_fan_follows_only_on_apply(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    open_fan_page(machine)
    machine.click(*CHA1_BUTTON)
    machine.wait_for_text("CHA1 FAN", SPEED_AREA)
    standard = machine.wait_until(lambda: speed(machine), "the fan's speed")
    # A profile applies at once: the board's Manual curve turns the fan slower than Standard.
    machine.click(*MANUAL_BUTTON)
    machine.move(*AWAY)
    machine.wait_until(lambda: len(points(machine.screenshot())) == 3, "three Manual points")
    first, second, _ = points(machine.screenshot())
    assert not lit(machine.screenshot(), UNDO_AREA) and not lit(machine.screenshot(), APPLY_AREA)
    before = machine.wait_until(lambda: (speed(machine) or standard) != standard and speed(machine),
                                "the Manual curve's speed")

    machine.drag(second, first)
    machine.move(*AWAY)
    machine.wait_until(lambda: points(machine.screenshot())[1] != second, "the point to move")
    machine.screenshot().save(SHOTS / "dragged.png")
    moved = points(machine.screenshot())
    assert degrees(moved[1]) - degrees(moved[0]) == 5
    assert lit(machine.screenshot(), UNDO_AREA) and lit(machine.screenshot(), APPLY_AREA)
    # Nothing reaches the chip before Apply: the fan keeps its speed for a while.
    for _ in range(3):
        assert abs(speed(machine) - before) < before // 10
    machine.click(*APPLY_BUTTON)
    machine.move(*AWAY)
    machine.wait_until(lambda: abs((speed(machine) or before) - before) >= before // 10,
                       "the fan to change its speed")
    machine.screenshot().save(SHOTS / "applied.png")
    assert not lit(machine.screenshot(), APPLY_AREA)

    stored = save_and_reset(machine)
    block = stored[CHA1 * BLOCK:(CHA1 + 1) * BLOCK]
    assert block[PROFILE] == MANUAL
    assert block[MIDDLE_TEMPERATURE_PWM] == block[LOWER_TEMPERATURE_PWM] + 5

    # After the reset the page draws the curve as it was saved.
    open_fan_page(machine)
    machine.click(*CHA1_BUTTON)
    machine.wait_for_text("CHA1 FAN", SPEED_AREA)
    machine.move(*AWAY)
    machine.wait_until(lambda: same_curve(points(machine.screenshot()), moved), "the saved curve")


CPU_BUTTON = (197, 298)
OPTIMIZE_BUTTON = (197, 254)
DRIVE_SWITCH_ON = (662, 216)
GRAPH_Y = 244
CHART_HEIGHT = 246
CONTROL_MODE = 0
DC = 3


def test_calibration_keeps_points_above_the_lowest_duty_and_dc_drive_is_stored(machine):
    SHOTS.mkdir(parents=True, exist_ok=True)
    open_fan_page(machine)
    machine.click(*CPU_BUTTON)
    machine.click(*MANUAL_BUTTON)
    machine.click(*OPTIMIZE_BUTTON)
    machine.move(*AWAY)
    machine.wait_until(lambda: len(points(machine.screenshot())) == 3, "three Manual points")
    first = points(machine.screenshot())[0]
    machine.drag(first, (first[0], CHART[3] - 2))
    machine.move(*AWAY)
    machine.wait_until(lambda: points(machine.screenshot())[0] != first, "the point to move")
    machine.screenshot().save(SHOTS / "calibrated.png")
    # The processor's fan stops below 40 %: duty 102, which is 40 % of the chart's height.
    lowest = points(machine.screenshot())[0]
    assert abs(lowest[1] - (GRAPH_Y + POINT_HALF + CHART_HEIGHT - 40 * CHART_HEIGHT // 100)) <= 1

    machine.click(*CHA1_BUTTON)
    machine.wait_for_text("CHA1 FAN", SPEED_AREA)
    machine.click(*DRIVE_SWITCH_ON)
    machine.move(*AWAY)
    stored = save_and_reset(machine)
    assert stored[CHA1 * BLOCK + CONTROL_MODE] == DC
