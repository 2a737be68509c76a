"""From the USB tablet through the board's pointer driver and the toolkit to the screen."""

from PIL import Image, ImageChops

BACKDROP, BOX = (0x0E, 0x14, 0x1B), (0xF0, 0x80, 0x40)
CURSOR_SIDE = 32


def test_the_cursor_follows_the_tablet_and_its_gestures_reach_the_view(machine):
    machine.boot_into("pointer_desk")
    machine.power_on()
    machine.wait_for_serial("desk ready")

    def cursor_is_only_at(x, y):
        screen = machine.screenshot()
        screen.paste(BACKDROP, (100, 100, 300, 200))
        ink = ImageChops.difference(screen, Image.new("RGB", screen.size, BACKDROP)).getbbox()
        return ink and x <= ink[0] <= x + 2 and y <= ink[1] <= y + 2 and ink[2] <= x + CURSOR_SIDE

    for place in (700, 500), (400, 30), (1010, 750):
        machine.move(*place)
        machine.wait_until(lambda: cursor_is_only_at(*place), f"the cursor at {place}")

    machine.click(130, 120)
    machine.wait_for_serial(r"press 30,20\s+code 0\s+dropped at 100,100\s+click 30,20")

    machine.drag((150, 150), (550, 450))
    machine.wait_for_serial("dropped at 500,400")
    machine.wait_until(lambda: machine.screenshot().getpixel((500, 400)) == BOX, "the box at its new place")
    assert machine.screenshot().getpixel((100, 100)) == BACKDROP
    assert machine.serial().count("click") == 1

    for button in "right", "middle", "wheel-up", "wheel-up", "wheel-down":
        machine.click(600, 450, button)
    machine.wait_for_serial(r"(?s)code 1\s.*code 4\s+middle.*code 7\s+key 1.*code 7\s+key 1.*code 10\s+key 2")
