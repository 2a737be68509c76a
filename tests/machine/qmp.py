"""A client of QEMU's machine protocol."""

import json
import socket


class Qmp:
    def __init__(self, path):
        self._socket = socket.socket(socket.AF_UNIX)
        self._socket.settimeout(60)
        try:
            self._socket.connect(str(path))
            self._lines = self._socket.makefile()
            self.events = []  # The names of those that arrived before the last answer.
            self.call("qmp_capabilities")
        except OSError:
            self._socket.close()
            raise

    def call(self, command, **arguments):
        self._socket.sendall(json.dumps({"execute": command, "arguments": arguments}).encode())
        for line in self._lines:
            message = json.loads(line)
            if "QMP" in message:
                continue  # The greeting, which comes once, whenever the monitor is ready.
            if "event" in message:
                self.events.append(message["event"])
            elif "error" in message:
                raise RuntimeError(f"{command}: {message['error']['desc']}")
            else:
                return message["return"]
        raise ConnectionError("QEMU has ended")

    def close(self):
        self._lines.close()
        self._socket.close()
