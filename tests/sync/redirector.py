#!/usr/bin/env python3
"""A server that answers every request with a 307 to another server.

usage: redirector.py <listen port file> <location base> [<cert.pem> <key.pem>]

The port it listens on (free, on 127.0.0.1) is written to the first file.
Each request is sent on to <location base> followed by its path; with a
certificate and key it speaks https itself.
"""
import sys

from quiet_server import QuietHandler, serve

port_file, base = sys.argv[1], sys.argv[2].rstrip("/")


class Handler(QuietHandler):
    def redirect(self):
        self.read_body()
        self.send_response(307)
        self.send_header("Location", base + self.path)
        self.send_header("Content-Length", "0")
        self.end_headers()

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = redirect


serve(Handler, port_file, *sys.argv[3:5])
