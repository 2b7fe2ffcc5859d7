#!/usr/bin/env python3
"""A web host that knows no CalDAV but where to find it (RFC 6764).

usage: wellknown_host.py <listen port file> <status> <location>

/.well-known/caldav answers <status> (301, 308...) with <location>; every
other path is a plain web page, and a DAV method there is not allowed.
The port it listens on (free, on 127.0.0.1) is written to the first file.
"""
import sys

from quiet_server import QuietHandler, serve

port_file, status, location = sys.argv[1], int(sys.argv[2]), sys.argv[3]


class Handler(QuietHandler):
    def answer(self, code, body=b"", headers=()):
        self.read_body()
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def reply(self):
        if self.path.rstrip("/") == "/.well-known/caldav":
            return self.answer(status, headers=[("Location", location)])
        if self.command in ("GET", "HEAD"):
            return self.answer(200, b"<html><body>A home page</body></html>", [("Content-Type", "text/html")])
        return self.answer(405, headers=[("Allow", "GET, HEAD")])

    do_GET = do_HEAD = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = reply


serve(Handler, port_file)
