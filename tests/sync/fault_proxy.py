#!/usr/bin/env python3
"""An HTTP proxy in front of a test's Radicale that misbehaves on demand.

usage: fault_proxy.py <listen port file> <upstream port> <mode file>

The port it listens on (free, on 127.0.0.1) is written to the first file.
The mode file is read on every request; it holds one word:
  pass       forward everything
  fail-put   answer PUT and DELETE with 500
  drop-put   read a PUT, then close the connection without answering
  slow       forward everything after two seconds
  silent     read each request and never answer it
Each PUT seen is counted in <mode file>.puts.
"""
import http.client
import sys
import time

from quiet_server import QuietHandler, serve

port_file, upstream, mode_file = sys.argv[1], int(sys.argv[2]), sys.argv[3]


def mode():
    try:
        with open(mode_file) as f:
            return f.read().strip() or "pass"
    except OSError:
        return "pass"


class Handler(QuietHandler):
    def forward(self):
        body = self.read_body()
        now = mode()
        if self.command == "PUT":
            with open(mode_file + ".puts", "a") as f:
                f.write("x")
        if now == "fail-put" and self.command in ("PUT", "DELETE"):
            self.send_response(500)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if now == "drop-put" and self.command == "PUT":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if now == "silent":
            while True:
                time.sleep(60)
        if now == "slow":
            time.sleep(2)
        conn = http.client.HTTPConnection("127.0.0.1", upstream, timeout=60)
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
        conn.request(self.command, self.path, body=body, headers=headers)
        answer = conn.getresponse()
        data = answer.read()
        self.send_response(answer.status)
        for k, v in answer.getheaders():
            if k.lower() not in ("content-length", "connection", "transfer-encoding"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        conn.close()

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = forward


serve(Handler, port_file)
