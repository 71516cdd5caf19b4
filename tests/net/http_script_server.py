#!/usr/bin/env python3
"""A web server that answers every request with one scripted response, for the
HTTP fetch tests: headers split at awkward places, bare line feeds, zero bytes,
early closes, resets, a server that never closes, and servers that never stop
sending: endless headers or body, a drip of one byte at a time.

usage: http_script_server.py SCENARIO REQUEST_LOG [PORT]

Listens on 127.0.0.1 (PORT, default 0 = any free port), prints
"Serving HTTP on 127.0.0.1 port N" once listening, and appends each request it
reads to REQUEST_LOG.
"""
import socket
import struct
import sys
import threading
import time

PAUSE = 0.2  # long enough that the client has received the piece before the next one
DRIP = 0.1  # one byte this often: a trickle that never adds up to progress


def pieces(*parts):
    """Sends each part as its own piece, pausing between them."""
    def run(conn):
        for i, part in enumerate(parts):
            if i:
                time.sleep(PAUSE)
            conn.sendall(part)
    return run


def then_hang(run):
    def hang(conn):
        run(conn)
        time.sleep(3600)
    return hang


def then_reset(run):
    def reset(conn):
        run(conn)
        time.sleep(PAUSE)
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    return reset


def nothing(conn):
    pass


def endless(first, repeated, pause=0.0):
    """Sends first, then repeated again and again, pausing between, until the client goes."""
    def run(conn):
        conn.sendall(first)
        while True:
            conn.sendall(repeated)
            time.sleep(pause)
    return run


SCENARIOS = {
    # "\r\n\r" | "\n": the blank line's last line feed arrives alone.
    "split-cr-lf-cr|lf": pieces(b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r", b"\nsplit body"),
    # "\r\n" | "\r\n": the blank line arrives as a piece of its own.
    "split-crlf|crlf": pieces(b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n", b"\r\nsplit body"),
    # "\r" | "\n\r\n": a piece ends inside the status line's line end.
    "split-cr|lf-crlf": pieces(b"HTTP/1.0 200 OK\r", b"\n\r\nsplit body"),
    "bare-lf": pieces(b"HTTP/1.0 200 OK\nContent-Type: text/plain\n\nbare body"),
    "bare-lf-split": pieces(b"HTTP/1.0 200 OK\nContent-Type: text/plain\n", b"\nbare body"),
    # A header line feed followed by a carriage return alone still ends it.
    "lf-cr-lf": pieces(b"HTTP/1.0 200 OK\n\r\nbody after lf cr lf"),
    "zero-byte": pieces(b"HTTP/1.0 200 OK\r\n\r\nabc\x00def"),
    # Ten bytes, then ten more in a later piece.
    "two-pieces": pieces(b"HTTP/1.0 200 OK\r\n\r\n0123456789", b"abcdefghij"),
    "header-only": pieces(b"HTTP/1.0 204 No Content\r\n\r\n"),
    "close-at-once": nothing,
    "close-mid-header": pieces(b"HTTP/1.0 200 OK\r\nContent-Le"),
    "reset-mid-body": then_reset(pieces(b"HTTP/1.0 200 OK\r\n\r\npartial body")),
    "never-close": then_hang(pieces(b"HTTP/1.0 200 OK\r\n\r\nfirst bytes")),
    "never-answer": then_hang(nothing),
    # Servers that would never end a fetch of their own accord.
    "endless-header": endless(b"HTTP/1.0 200 OK\r\n", b"X-Filler: " + b"f" * 100 + b"\r\n"),
    "endless-body": endless(b"HTTP/1.0 200 OK\r\n\r\n", b"\0" * 65536),
    "drip-header": endless(b"", b"H", DRIP),
    "drip-body": endless(b"HTTP/1.0 200 OK\r\n\r\n", b"b", DRIP),
    # 2 KiB every 50 ms: always progress, never an end.
    "steady-body": endless(b"HTTP/1.0 200 OK\r\n\r\n", b"s" * 2048, 0.05),
}


def serve(conn, scenario, log_path):
    with conn:
        request = b""
        while b"\r\n\r\n" not in request:
            data = conn.recv(4096)
            if not data:
                return
            request += data
        with open(log_path, "ab") as log:
            log.write(request)
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            SCENARIOS[scenario](conn)
        except OSError:
            pass  # the client gave up, as it should with a server like this


def main():
    scenario, log_path = sys.argv[1], sys.argv[2]
    port = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    if scenario not in SCENARIOS:
        sys.exit("unknown scenario " + scenario)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(16)
    print("Serving HTTP on 127.0.0.1 port %d" % listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, scenario, log_path), daemon=True).start()


if __name__ == "__main__":
    main()
