#!/usr/bin/python3
"""A TCP server on 127.0.0.1 that accepts and never answers, for the reader's
hostile cases:  silent_server.py PORT_FILE LOG_FILE

Binds a free port, writes it to PORT_FILE, goes to the background and logs a
line per connection to LOG_FILE; it stops by itself after 15 s."""
import os
import socket
import sys
import time

port_file, log_file = sys.argv[1], sys.argv[2]
s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
s.bind(("127.0.0.1", 0))
s.listen(8)
open(log_file, "w").close()
if os.fork():
    with open(port_file, "w") as f:
        f.write("%d\n" % s.getsockname()[1])
    sys.exit(0)
os.setsid()
devnull = os.open(os.devnull, os.O_RDWR)
for fd in (0, 1, 2):
    os.dup2(devnull, fd)
end = time.monotonic() + 15
held = []
s.settimeout(0.5)
while time.monotonic() < end:
    try:
        c, _ = s.accept()
    except socket.timeout:
        continue
    held.append(c)   # open, silent
    with open(log_file, "a") as f:
        f.write("connection\n")
