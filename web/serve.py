#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 as a web server would: the right types, gzip for a
browser that takes it (compressed once per file and kept beside it), and validators (ETag) so
that browsers and the service worker check each file again and download only what changed."""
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


class Handler(http.server.SimpleHTTPRequestHandler):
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
        ext = os.path.splitext(path)[1]
        gzipped = ext != ".png" and "gzip" in self.headers.get("Accept-Encoding", "")
        info = os.stat(path)
        # Every file is checked again on each use (no-cache) but sent again only when it
        # changed: the service worker's copy of a first visit costs a 304 per file, not a
        # second download, and a new build is seen at once.
        etag = '"%x-%x%s"' % (info.st_size, info.st_mtime_ns, "-gz" if gzipped else "")
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            self.count(0)
            return None
        body = open(path, "rb").read()
        if gzipped:
            cache = path + ".gz"
            if not os.path.exists(cache) or os.path.getmtime(cache) < info.st_mtime:
                with open(cache + ".tmp", "wb") as out:
                    out.write(gzip.compress(body, 9))
                os.replace(cache + ".tmp", cache)
            body = open(cache, "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.count(len(body))
        return _Body(body)

    def count(self, body_bytes):
        # For the benchmarks: what went over the wire, body only.
        if os.environ.get("RAGMERGE_SERVE_COUNT"):
            print("sent %d %s" % (body_bytes, self.path), flush=True)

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
