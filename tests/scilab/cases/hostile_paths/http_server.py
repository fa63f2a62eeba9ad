#!/usr/bin/python3
"""An HTTP server on 127.0.0.1 serving the current folder, for the reader's
stream cases:  http_server.py PORT_FILE

Binds a free port, writes it to PORT_FILE, goes to the background; it stops by
itself after 15 s."""
import http.server
import os
import sys
import threading

port_file = sys.argv[1]
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
if os.fork():
    with open(port_file, "w") as f:
        f.write("%d\n" % server.server_address[1])
    sys.exit(0)
os.setsid()
devnull = os.open(os.devnull, os.O_RDWR)
for fd in (0, 1, 2):
    os.dup2(devnull, fd)
threading.Timer(15, server.shutdown).start()
server.serve_forever()
