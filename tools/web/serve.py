#!/usr/bin/env python3
"""Serves a staged page (tools/web/stage-page.py's folder) on 127.0.0.1 as a static host should.

    tools/web/serve.py DIR [PORT]

Only the page's own files are served (no listing, nothing outside DIR, no direct request for the .br and
.gz copies); each is sent brotli- or gzip-compressed from its precompressed copy when the browser accepts
that, with the right MIME type (application/wasm for the module), and with the caching a host should use:
the files named by their content hash for a year, unchanged, the rest checked at every load.
"""
import http.server
import os
import re
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
    ".ttf": "font/ttf", ".otf": "font/otf", ".ogg": "audio/ogg",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.(js|wasm|data|ttf|otf|ogg)$")


class PageHandler(http.server.BaseHTTPRequestHandler):
    root = "."

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if path.endswith("/") and path.count("/") == 1 else path.lstrip("/")
        kind = os.path.splitext(name)[1]
        full = os.path.realpath(os.path.join(self.root, name))
        if (kind not in TYPES or ".." in name.split("/") or not full.startswith(self.root + os.sep)
                or not os.path.isfile(full)):
            self.send_error(404)
            return
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        for token, suffix in (("br", ".br"), ("gzip", ".gz")):
            if re.search(r"\b" + token + r"\b", accepted) and os.path.isfile(full + suffix):
                encoding, full = token, full + suffix
                break
        with open(full, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[kind])
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        immutable = HASHED.search(os.path.basename(name))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if immutable else "no-cache")
        self.end_headers()
        if send_body:
            self.wfile.write(body)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    PageHandler.root = os.path.realpath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), PageHandler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
