"""The advanced-mode window's top bar by the keyboard: Tab takes the focus into it, and the tool
with the focus wears the accent's frame. Each key is waited for as Machine.press does, and the
focus is read from the frame before the next."""

TOP_BAR = (160, 0, 800, 56)


def accent_frame(machine):
    """The box of the accent's frame around the top bar's focused tool, or None."""
    screen = machine.screenshot().convert("RGB")
    left, top, right, bottom = TOP_BAR
    found = [(x, y) for x in range(left, right) for y in range(top, bottom)
             if _is_accent(screen.getpixel((x, y)))]
    if not found:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return min(xs), min(ys), max(xs), max(ys)


def _is_accent(pixel):
    red, _, blue = pixel
    return red > 0xC0 and blue < 0x80


def _around(frame, place):
    return frame is not None and frame[0] <= place[0] <= frame[2] and frame[1] <= place[1] <= frame[3]


def _pressed(machine, key, moved):
    machine.settle()
    if moved(accent_frame(machine)):
        return True
    machine.press(key)
    return moved(accent_frame(machine))


def focus_top_bar(machine):
    """From the page: Tab goes between the page and the bar."""
    machine.wait_until(lambda: _pressed(machine, "tab", lambda frame: frame is not None),
                       "the focus in the top bar")


def focus_tool(machine, name):
    """Into the bar, and Right along it to the tool of that name."""
    place = machine.wait_for_text(name, TOP_BAR)
    focus_top_bar(machine)
    machine.wait_until(lambda: _pressed(machine, "right", lambda frame: _around(frame, place)),
                       f"the focus on {name}")
