#!/usr/bin/env python3
"""A web server on 127.0.0.1 for the web download's tests and bench, with the faults a
real server shows.

    server.py start DIR [PREFIX]
                          make certificates in DIR, serve in the background, and write
                          DIR/ports: "HTTP HTTPS UNTRUSTED CLOSED" (free ports picked by
                          the system, the last one with nothing listening); with PREFIX,
                          make the test root a trusted root of that Wine prefix
    server.py stop DIR    end the server started in DIR

HTTPS uses a server certificate signed by a test root (DIR/root.der); UNTRUSTED one
signed by a root that nobody trusts. Both are made with openssl at each start, so no
private key is kept in the tree.

Objects (N a byte count; the bytes are i % 251 for i = 0..N-1):
    /data/N       N bytes with their length
    /cut/N        announces N bytes, sends N-1 and closes
    /slow/N       N bytes in small parts with pauses
    /nolength/N   N bytes without a length, ended by closing
    /headers      the request's headers as text
    /files/NAME   the file DIR/files/NAME (a Package copied there by a test)
    anything else 404 with a body

Each request's path is appended as a line to DIR/requests.log.
"""
import hashlib
import http.server
import os
import signal
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PERIOD = 251
BLOCK = bytes(i % PERIOD for i in range(PERIOD * 1024))  # a whole number of periods


def pattern(start, count):
    """count bytes of the pattern from offset start."""
    out = bytearray()
    offset = start % PERIOD
    while len(out) < count:
        out += BLOCK[offset:offset + count - len(out)]
        offset = 0
    return bytes(out)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    files = None  # the folder /files/ serves
    log = None    # the file each request's path is appended to

    def log_message(self, *args):
        pass

    def send_pattern(self, count, pause=0.0, part=len(BLOCK)):
        sent = 0
        while sent < count:
            chunk = pattern(sent, min(part, count - sent))
            self.wfile.write(chunk)
            sent += len(chunk)
            if pause:
                self.wfile.flush()
                time.sleep(pause)

    def head(self, status, length=None, close=False):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not None:
            self.send_header("Content-Length", str(length))
        if close or length is None:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()

    def do_GET(self):
        with open(self.log, "a") as f:
            f.write(self.path + "\n")
        parts = self.path.split("/")
        kind = parts[1] if len(parts) == 3 and parts[2].isdigit() else None
        count = int(parts[2]) if kind else 0
        if kind == "data":
            self.head(200, count)
            self.send_pattern(count)
        elif kind == "cut" and count > 0:
            self.head(200, count, close=True)
            self.send_pattern(count - 1)
        elif kind == "slow":
            self.head(200, count)
            self.send_pattern(count, pause=0.005, part=700)
        elif kind == "nolength":
            self.head(200)
            self.send_pattern(count)
        elif self.path.startswith("/files/") and self.served_file():
            pass
        elif self.path == "/headers":
            body = str(self.headers).encode("latin-1")
            self.head(200, len(body))
            self.wfile.write(body)
        else:
            body = b"<html>not here</html>"
            self.head(404, len(body))
            self.wfile.write(body)


    def served_file(self):
        """Sends the file /files/NAME names inside the files folder; False when none."""
        name = self.path[len("/files/"):]
        path = os.path.realpath(os.path.join(self.files, name))
        if not name or not path.startswith(self.files + os.sep) or not os.path.isfile(path):
            return False
        body = open(path, "rb").read()
        self.head(200, len(body))
        self.wfile.write(body)
        return True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that refuses the certificate or hangs up is not the server's fault


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(directory):
    """A trusted and an untrusted root, each with a server certificate for 127.0.0.1."""
    for name in ("trusted", "untrusted"):
        root = os.path.join(directory, name + "-root")
        server = os.path.join(directory, name + "-server")
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3", "-keyout", root + ".key",
                "-out", root + ".pem", "-subj", f"/CN=Veld test {name} root",
                "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", server + ".key", "-out", server + ".csr",
                "-subj", "/CN=127.0.0.1")
        extensions = server + ".ext"
        with open(extensions, "w") as f:
            f.write("subjectAltName=IP:127.0.0.1,DNS:127.0.0.1\nextendedKeyUsage=serverAuth\n"
                    "basicConstraints=CA:FALSE\n")
        openssl("x509", "-req", "-in", server + ".csr", "-CA", root + ".pem", "-CAkey", root + ".key",
                "-CAcreateserial", "-days", "2", "-extfile", extensions, "-out", server + ".pem")
    openssl("x509", "-in", os.path.join(directory, "trusted-root.pem"), "-outform", "DER",
            "-out", os.path.join(directory, "root.der"))


def listen(certificate=None):
    server = Server(("127.0.0.1", 0), Handler)
    if certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate + ".pem", certificate + ".key")
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(directory):
    Handler.files = os.path.realpath(os.path.join(directory, "files"))
    Handler.log = os.path.join(directory, "requests.log")
    ports = [listen(), listen(os.path.join(directory, "trusted-server")),
             listen(os.path.join(directory, "untrusted-server")), closed_port()]
    with open(os.path.join(directory, "ports.partial"), "w") as f:
        f.write(" ".join(str(p) for p in ports) + "\n")
    os.replace(os.path.join(directory, "ports.partial"), os.path.join(directory, "ports"))
    signal.sigwait([signal.SIGTERM, signal.SIGINT])


def trust_root(directory, prefix):
    """Registers DIR/root.der as a trusted root of the Wine prefix, in place of the one of
    an earlier start. Wine's chain engine reads the machine's roots from the registry key
    below, one key per certificate named by its SHA-1, whose "Blob" holds the certificate
    as a stored property (id 32, a reserved 1, the length, the DER bytes). A certificate
    added through CertAddEncodedCertificateToStore to the machine's "Root" store is not
    seen there by a later process."""
    der = open(os.path.join(directory, "root.der"), "rb").read()
    key = "HKLM\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\"
    run = [os.path.join(HERE, "..", "wine", "run"), "reg"]
    environment = dict(os.environ, VELD_WINEPREFIX=prefix)
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "env": environment}
    last = prefix + ".test-root"
    if os.path.exists(last):
        subprocess.run(run + ["delete", key + open(last).read().strip(), "/f"], **quiet)
    thumbprint = hashlib.sha1(der).hexdigest().upper()
    blob = struct.pack("<III", 32, 1, len(der)) + der
    subprocess.run(run + ["add", key + thumbprint, "/v", "Blob", "/t", "REG_BINARY", "/d", blob.hex(), "/f"],
                   check=True, **quiet)
    with open(last, "w") as f:
        f.write(thumbprint + "\n")


def start(directory, prefix=None):
    os.makedirs(directory, exist_ok=True)
    stop(directory)
    make_certificates(directory)
    if prefix:
        trust_root(directory, prefix)
    process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", directory],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    with open(os.path.join(directory, "pid"), "w") as f:
        f.write(str(process.pid))
    ports = os.path.join(directory, "ports")
    for _ in range(200):
        if os.path.exists(ports):
            print(open(ports).read().strip())
            return 0
        if process.poll() is not None:
            break
        time.sleep(0.05)
    print("the web server did not start", file=sys.stderr)
    return 1


def stop(directory):
    pid_file = os.path.join(directory, "pid")
    if os.path.exists(pid_file):
        try:
            os.kill(int(open(pid_file).read()), signal.SIGTERM)
        except (ValueError, ProcessLookupError):
            pass
        os.remove(pid_file)
    for name in ("ports", "ports.partial"):
        if os.path.exists(os.path.join(directory, name)):
            os.remove(os.path.join(directory, name))
    return 0


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("start", "stop", "serve"):
        print(__doc__, file=sys.stderr)
        return 2
    command, directory = sys.argv[1], os.path.abspath(sys.argv[2])
    if command == "serve":
        signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM, signal.SIGINT])
        serve(directory)
        return 0
    if command == "start":
        return start(directory, os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None)
    return stop(directory)


if __name__ == "__main__":
    sys.exit(main())
