#!/usr/bin/env python3
"""Serves a folder of static files the way a plain static host does: no special headers.

Usage: tools/web/serve.py [FOLDER] [--port N] [--bind ADDRESS]

FOLDER defaults to build-web/dist. Port 0 takes any free port. The address is printed once
the server listens. Tests and benchmarks start it in-process with `serve(folder)`.
"""
import argparse
import functools
import http.server
import os
import sys
import threading

# What a plain host sends for the game's files (Python's own table has no .data).
TYPES = {
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".js": "text/javascript",
    ".svg": "image/svg+xml",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def serve(folder, port=0, bind="127.0.0.1", quiet=True):
    """Starts a server on a thread of its own; returns (server, base address)."""
    handler = functools.partial(Handler, directory=os.fspath(folder))
    Handler.quiet = quiet
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    host, port = server.server_address[:2]
    return server, f"http://{'localhost' if host in ('127.0.0.1', '::1') else host}:{port}/"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="build-web/dist")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"serve: no index.html in {args.folder}")
    try:
        server, address = serve(args.folder, args.port, args.bind, quiet=False)
    except OSError as e:
        # The port is taken (another server): any free one will do.
        print(f"serve: port {args.port}: {e.strerror}; taking a free one", file=sys.stderr)
        try:
            server, address = serve(args.folder, 0, args.bind, quiet=False)
        except OSError as e:
            sys.exit(f"serve: cannot listen on {args.bind}: {e.strerror}")
    print(f"Starlight Salon is served at {address}  (Ctrl+C stops)", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
