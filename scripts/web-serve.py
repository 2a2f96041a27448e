#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 only: build/web/ and nothing outside it."""
import argparse
import functools
import http.server
import os
import posixpath
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".txt": "text/plain",
    }

    scripts = None  # a folder served as /scripts/ (input scripts for the tests), or None

    def translate_path(self, path):
        if self.scripts:
            clean = posixpath.normpath(urllib.parse.unquote(path.split("?", 1)[0].split("#", 1)[0]))
            if clean.startswith("/scripts/"):
                name = clean[len("/scripts/"):]
                # One plain file name: nothing that climbs out of the folder.
                if name and "/" not in name and name not in (".", ".."):
                    return os.path.join(self.scripts, name)
                return os.path.join(self.scripts, "\0missing")
        return super().translate_path(path)

    def end_headers(self):
        # Each run sees the build it was started with.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404)
        return None

    def log_message(self, fmt, *args):
        if os.environ.get("KORVALE_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("port", nargs="?", default="8080")
    parser.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build", "web", "bin"))
    parser.add_argument("--scripts", help="a folder of input scripts, served as /scripts/")
    args = parser.parse_args()
    if not args.port.isdigit() or not 0 <= int(args.port) <= 65535:
        print(f"korvale: the port must be a number from 0 to 65535, not {args.port!r}", file=sys.stderr)
        return 2
    root = os.path.realpath(args.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        print(f"korvale: no browser build in {root}", file=sys.stderr)
        return 1
    if args.scripts:
        Handler.scripts = os.path.realpath(args.scripts)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(args.port)), functools.partial(Handler, directory=root))
    print(f"Korvale is served on http://127.0.0.1:{server.server_address[1]}/  (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
