"""A web server that takes every connection and every request and never answers: python3
silent_server.py ADDRESS PORT LOG. Each line of the log is an event ("listening", "connection",
"request") and the time it came."""

import selectors
import socket
import sys
import time

HEADER_END = b"\r\n\r\n"


def serve(address, port, log_path):
    server = socket.create_server((address, port))
    with open(log_path, "w", buffering=1) as log:
        log.write(f"listening {time.time()}\n")
        events = selectors.DefaultSelector()
        events.register(server, selectors.EVENT_READ)
        pending = {}
        while True:
            for key, _ in events.select():
                if key.fileobj is server:
                    connection, _ = server.accept()
                    log.write(f"connection {time.time()}\n")
                    pending[connection] = b""
                    events.register(connection, selectors.EVENT_READ)
                    continue
                data = key.fileobj.recv(4096)
                if not data:
                    events.unregister(key.fileobj)
                    continue
                pending[key.fileobj] += data
                while HEADER_END in pending[key.fileobj]:
                    pending[key.fileobj] = pending[key.fileobj].split(HEADER_END, 1)[1]
                    log.write(f"request {time.time()}\n")


if __name__ == "__main__":
    serve(sys.argv[1], int(sys.argv[2]), sys.argv[3])
