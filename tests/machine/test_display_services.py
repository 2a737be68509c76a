"""The setup driver's boxes, menu and edit lines, used by another program on the machine. Their
texts are read from the console's serial copy, since the recogniser cannot read inside a frame."""

CELL = (8, 19)
BLUE = (0, 0, 0x98)


def blue_area(screen):
    blue = [(x, y) for y in range(0, screen.height, 2) for x in range(0, screen.width, 2)
            if screen.getpixel((x, y)) == BLUE]
    return min(blue), max(blue)


def test_boxes_menus_and_edit_lines_answer_another_program(machine):
    machine.boot_into("display_services")
    machine.power_on()

    # The same box twice: both times drawn in the middle of the screen, both times answering.
    start = 0
    for round, answer in ((1, 1), (2, 0)):
        start = machine.wait_for_serial("Keep the new clock", start).end()
        machine.settle()  # The serial copy comes first; on a busy machine the box is still drawn.
        screen = machine.screenshot()
        (left, top), (right, bottom) = blue_area(screen)
        assert abs(left + right - screen.width) <= 2 * CELL[0]
        assert abs(top + bottom - screen.height) <= 2 * CELL[1]
        if round == 1:
            machine.press("right")  # The light moves to No, and stays there.
            assert not machine.press("right", changes=False), "a Right past the last button moved"
        machine.press("ret")
        found = machine.wait_for_serial(rf"box {round}: (.+)\.", start)
        assert found[1] == f"EFI_SUCCESS, answer {answer}"
        start = found.end()

    assert machine.wait_for_serial(r"progress: (.+)\.")[1] == "EFI_SUCCESS"
    assert "50%" in machine.serial()[start:]
    machine.press("ret")
    assert machine.wait_for_serial(r"progress closed: (.+)\.")[1] == "EFI_SUCCESS, handle kept 0"

    # Up wraps to the last of 40 entries, which scrolls the list; a separator is passed over.
    start = machine.wait_for_serial(r"menu open\.").end()
    machine.wait_for_serial("Vorn Setup", start)
    machine.press("up", "up", "up", "up", "up", "ret")
    assert machine.wait_for_serial(r"menu: (.+)\.")[1] == "EFI_SUCCESS, chosen 33"

    # The digits field takes only digits; the masked one shows a star for each letter.
    start = machine.wait_for_serial(r"edit open\.").end()
    machine.wait_for_serial("Enter Password", start)
    for character in "1!2a3":
        machine.type(character, changes=character.isdigit())
    machine.press("ret")
    machine.type("abc")
    machine.wait_for_serial(r"\*\*\*", start)
    machine.press("ret")
    edited = machine.wait_for_serial(r"edit: (.+)\.", start)
    assert edited[1] == 'EFI_SUCCESS, digits "123", secret "abc"'
    assert "abc" not in machine.serial()[start:edited.start()]
