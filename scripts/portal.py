#!/usr/bin/env python3
"""Stand-in for the federation's attachment portal, for the tests and the demo.

    portal.py DIR [--plain] [--port N] [--status CODE]

Listens on 127.0.0.1 only. Without --plain it serves HTTPS with a key and a
self-signed certificate made for this run with openssl in DIR (DIR/ca.pem is
the certificate a client trusts). Files are kept in DIR/files.

    POST /Anexos.php   multipart form, file field "arquivo": stores the part
                       under its file name (generated names only, else 400)
    GET  /Anexos/NAME  the stored file, or 404

--status CODE answers every request with that status (a failing portal).
Every request is appended to DIR/requests.log as one JSON line (method, path,
field name, file name, content type, size). The bound port is written to
DIR/port once the server listens.
"""
import argparse
import email.parser
import email.policy
import http.server
import json
import os
import re
import ssl
import subprocess
import sys

NAME = re.compile(r"^[0-9]{4}(-[0-9]{1,4}){7}(-[SF][0-9]{1,10})?\.(jpg|pdf|xls|xlsx|doc|docx|kml)$", re.IGNORECASE)


def make_certificate(folder):
    key = os.path.join(folder, "key.pem")
    cert = os.path.join(folder, "ca.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
         "-keyout", key, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, cert


class Handler(http.server.BaseHTTPRequestHandler):
    folder = ""
    status = 0

    def log_message(self, *args):
        pass

    def record(self, **entry):
        entry.update(method=self.command, path=self.path)
        with open(os.path.join(self.folder, "requests.log"), "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")

    def answer(self, code, body=b"", ctype="text/plain"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        size = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(size)
        if self.status:
            self.record(size=size)
            return self.answer(self.status, b"erro")
        if self.path != "/Anexos.php":
            self.record(size=size)
            return self.answer(404)
        head = "Content-Type: " + self.headers.get("Content-Type", "") + "\r\n\r\n"
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head.encode() + body)
        for part in message.iter_parts() if message.is_multipart() else []:
            field = part.get_param("name", header="content-disposition")
            filename = part.get_filename() or ""
            data = part.get_payload(decode=True) or b""
            self.record(field=field, filename=filename, contentType=part.get_content_type(), size=len(data))
            if field != "arquivo" or not NAME.match(filename):
                return self.answer(400, b"nome")
            with open(os.path.join(self.folder, "files", filename), "wb") as out:
                out.write(data)
            return self.answer(200, b"ok")
        self.record(size=size)
        return self.answer(400, b"sem arquivo")

    def do_GET(self):
        self.record()
        if self.status:
            return self.answer(self.status, b"<html>erro</html>", "text/html")
        name = self.path[len("/Anexos/"):] if self.path.startswith("/Anexos/") else ""
        path = os.path.join(self.folder, "files", name)
        if not NAME.match(name) or not os.path.isfile(path):
            return self.answer(404, b"<html>nao encontrado</html>", "text/html")
        with open(path, "rb") as f:
            self.answer(200, f.read(), "application/octet-stream")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--plain", action="store_true")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--status", type=int, default=0)
    args = ap.parse_args()
    os.makedirs(os.path.join(args.folder, "files"), exist_ok=True)
    Handler.folder = args.folder
    Handler.status = args.status
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    if not args.plain:
        key, cert = make_certificate(args.folder)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.minimum_version = ssl.TLSVersion.TLSv1_2
        ctx.load_cert_chain(cert, key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    tmp = os.path.join(args.folder, "port.tmp")
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, os.path.join(args.folder, "port"))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
