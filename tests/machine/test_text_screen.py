"""The text screen on the machine's own console, with the board's glyphs."""

CELL = (8, 19)
BLUE = (0, 0, 0x98)


def test_a_box_keeps_its_shape_around_texts_in_every_script(machine):
    machine.boot_into("text_screen")
    machine.power_on()
    assert machine.wait_for_serial(r"columns: (.+)\.")[1] == "100, widths: 21 12 7 7 8"

    screen = machine.screenshot()
    blue = [(x, y) for y in range(screen.height) for x in range(screen.width)
            if screen.getpixel((x, y)) == BLUE]
    (left, top), (right, bottom) = min(blue), max(blue)
    assert (right + 1 - left, bottom + 1 - top) == (36 * CELL[0], 7 * CELL[1])

    def cell(column, row):
        x, y = left + column * CELL[0], top + row * CELL[1]
        return screen.crop((x, y, x + CELL[0], y + CELL[1])).tobytes()

    # Missing glyphs would all look alike.
    assert len({cell(2 + column, 2) for column in range(3)}) == 3
    assert len({cell(35, row) for row in range(1, 6)}) == 1
