"""Reads and adds non-volatile variables in the file that is OVMF's variable flash."""

import struct
import uuid

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
BOARD = "C4E1B7A0-6D35-4F92-8B1C-93A5F07E2D68"
SETUP = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"

# The global variables that board/variable_overlay keeps under the board's GUID.
OVERLAID = {"PlatformLang", "Timeout"}

# Start mark, state, attributes, authentication fields, name size, data size, vendor.
HEADER = struct.Struct("<HBxI28xII16s")
START_MARK = 0x55AA
STATE_ADDED, STATE_DELETED = 0x3F, 0x3C
FIRST_VARIABLE = 0x48 + 0x1C  # Behind the headers of the volume and of the store.


def _key(name, vendor):
    return name, uuid.UUID(BOARD if vendor == GLOBAL and name in OVERLAID else vendor)


class VariableStore:
    def __init__(self, path):
        self._path = path

    def _scan(self):
        """The live variables as {key: (offset, data)}, and where the free space starts."""
        flash, offset, live = self._path.read_bytes(), FIRST_VARIABLE, {}
        while True:
            mark, state, _, name_size, data_size, vendor = HEADER.unpack_from(flash, offset)
            if mark != START_MARK:
                return live, offset
            data = offset + HEADER.size + name_size
            if state == STATE_ADDED:
                name = flash[offset + HEADER.size:data - 2].decode("utf-16-le")
                live[name, uuid.UUID(bytes_le=vendor)] = offset, flash[data:data + data_size]
            offset = (data + data_size + 3) // 4 * 4

    def get(self, name, vendor=GLOBAL):
        """None when there is none. It can be asked while the machine runs."""
        return self._scan()[0].get(_key(name, vendor), (None, None))[1]

    def set(self, name, data, vendor=GLOBAL, attributes=7):
        """Only while the machine is off."""
        live, free = self._scan()
        key = _key(name, vendor)
        encoded = (name + "\0").encode("utf-16-le")
        with open(self._path, "r+b") as flash:
            if key in live:
                flash.seek(live[key][0] + 2)
                flash.write(bytes([STATE_DELETED]))
            flash.seek(free)
            flash.write(HEADER.pack(START_MARK, STATE_ADDED, attributes, len(encoded), len(data),
                                    key[1].bytes_le) + encoded + data)
