#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 as a web server would: the right types, gzip for a
browser that takes it (precompressed once per file), and the page, the service worker and the
manifest always checked again so a new build is seen on the next visit."""
import argparse
import gzip
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}
ALWAYS_REVALIDATE = {"index.html", "sw.js", "manifest.webmanifest", ""}


class Handler(http.server.SimpleHTTPRequestHandler):
    root = "."

    def translate_path(self, path):
        return super().translate_path(path)

    def log_message(self, fmt, *args):
        if os.environ.get("RAGMERGE_SERVE_LOG"):
            super().log_message(fmt, *args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        name = os.path.relpath(path, self.directory)
        if name.startswith("..") or not os.path.isfile(path):
            self.send_error(404, "not found")
            return None
        body = open(path, "rb").read()
        ext = os.path.splitext(path)[1]
        encoding = None
        if ext != ".png" and "gzip" in self.headers.get("Accept-Encoding", ""):
            cache = path + ".gz"
            if not os.path.exists(cache) or os.path.getmtime(cache) < os.path.getmtime(path):
                with open(cache + ".tmp", "wb") as out:
                    out.write(gzip.compress(body, 9))
                os.replace(cache + ".tmp", cache)
            body = open(cache, "rb").read()
            encoding = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        base = os.path.basename(name) if name != "index.html" else ""
        if base in ALWAYS_REVALIDATE or name == "index.html":
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return _Body(body)


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("directory")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.directory, "index.html")):
        sys.exit("serve: no index.html in " + args.directory)

    def handler(*a, **k):
        return Handler(*a, directory=args.directory, **k)

    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    print("Ragmerge is served at http://%s:%d/" % (args.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
