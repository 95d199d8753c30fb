"""Helpers that siege's attacks share: sockets and requests, the server it
starts, its accounts and the documents it uploads."""
import glob
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import urllib.parse

def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return -1.0


# An ssl.SSLContext while siege's clients talk to a server with TLS on
# (set before the processes that use it are started).
tls = None


def connect(port, source="127.0.0.1", timeout=30, receive_buffer=0):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if receive_buffer:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    s.bind((source, 0))
    s.settimeout(timeout)
    s.connect(("127.0.0.1", port))
    if tls is not None:
        try:
            return tls.wrap_socket(s)
        except OSError:
            s.close()
            raise
    return s


def use_tls(on):
    """Siege's clients speak TLS (without checking the certificate) or not."""
    global tls
    if on:
        import ssl
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        tls.check_hostname = False
        tls.verify_mode = ssl.CERT_NONE
    else:
        tls = None


def read_reply(s):
    """Status and body of one reply (Content-Length framed), or (0, b"")."""
    data = b""
    try:
        while b"\r\n\r\n" not in data:
            chunk = s.recv(65536)
            if not chunk:
                return 0, b""
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        status = int(head.split(b" ", 2)[1])
        m = re.search(rb"(?i)\r\ncontent-length:\s*(\d+)", head)
        length = int(m.group(1)) if m else 0
        while len(body) < length:
            chunk = s.recv(65536)
            if not chunk:
                break
            body += chunk
        return status, body
    except (OSError, ValueError, IndexError):
        return 0, b""


def request(port, method, path, body=b"", headers=None, source="127.0.0.1", timeout=30):
    """One request on a connection of its own: (status, body, seconds)."""
    started = time.monotonic()
    try:
        s = connect(port, source, timeout)
    except OSError:
        return 0, b"", time.monotonic() - started
    head = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
    for k, v in (headers or {}).items():
        head += f"{k}: {v}\r\n"
    if body or method == "POST":
        head += f"Content-Length: {len(body)}\r\n"
    try:
        s.sendall(head.encode() + b"\r\n" + body)
    except OSError:
        pass  # refused before the body's end: the reply may still be there
    status, reply = read_reply(s)
    s.close()
    return status, reply, time.monotonic() - started


def form(fields):
    return urllib.parse.urlencode(fields).encode()


class Postgres:
    """A throw-away PostgreSQL cluster on a socket in its own folder."""

    def __init__(self):
        versions = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
        if not versions:
            raise SystemExit("--postgres: PostgreSQL's server is not installed")
        self.bin = os.path.dirname(versions[-1])
        self.dir = tempfile.mkdtemp(prefix="siege-pg-")
        self.as_root = os.geteuid() == 0
        if self.as_root:
            shutil.chown(self.dir, "postgres")
        data = os.path.join(self.dir, "data")
        self.run("initdb", "-D", data, "-A", "trust", "-U", "kestrova", "-E", "UTF8")
        self.run("pg_ctl", "-D", data, "-o", f"-k {self.dir} -c listen_addresses= -c fsync=off",
                 "-l", os.path.join(self.dir, "log"), "-w", "start")
        self.run("createdb", "-h", self.dir, "-U", "kestrova", "kestrova")
        self.url = f"postgresql://kestrova@localhost/kestrova?host={self.dir}"

    def run(self, program, *arguments):
        command = [os.path.join(self.bin, program), *arguments]
        if self.as_root:
            command = ["runuser", "-u", "postgres", "--", *command]
        subprocess.run(command, check=True, capture_output=True, timeout=120)

    def stop(self):
        self.run("pg_ctl", "-D", os.path.join(self.dir, "data"), "-m", "immediate", "-w", "stop")


class Server:
    def __init__(self, binary, database="", max_rows=0, hash_strength="minimum", data_folder="", settings=""):
        """`data_folder`: the server's --data when not siege's own folder;
        `settings`: more of server.ini."""
        self.binary = binary
        self.database = database
        self.data = tempfile.mkdtemp(prefix="siege-")
        self.folder = data_folder or self.data
        self.config = os.path.join(self.data, "server.ini")
        with open(self.config, "w") as f:
            f.write(f"[Accounts]\nHashStrength={hash_strength}\n{settings}")
            if database:
                f.write(f"[Database]\nUrl={database}\n")
            if max_rows:
                f.write(f"[Records]\nMaxRowsPerAccount={max_rows}\n")
        self.process = None
        self.port = 0

    def command(self, *words):
        out = subprocess.run([self.binary, "--config", self.config, "--data", self.folder, *words],
                             capture_output=True, text=True, timeout=60)
        return out.returncode, out.stdout

    def start(self):
        self.process = subprocess.Popen([self.binary, "--config", self.config, "--data", self.folder,
                                         "--listen", "127.0.0.1:0"], stderr=subprocess.PIPE, text=True)
        said = ""
        while True:
            line = self.process.stderr.readline()
            if not line:
                raise SystemExit("kestrova-server did not start: " + said)
            said += line
            m = re.search(r"127\.0\.0\.1:(\d+) ", line)
            if m:
                self.port = int(m.group(1))
                break
        # The request log goes on into the data folder, for a look afterwards.
        def keep_log():
            with open(os.path.join(self.data, "server.log"), "a", buffering=1) as log:
                for line in self.process.stderr:
                    log.write(f"{time.monotonic():.3f} {line}")
        threading.Thread(target=keep_log, daemon=True).start()

    def stop(self):
        started = time.monotonic()
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None
        return time.monotonic() - started


def login(port, phone, password, source="127.0.0.1"):
    status, body, seconds = request(port, "POST", "/client/login.php", form({"mobi": phone, "password": password}),
                                    {"Content-Type": "application/x-www-form-urlencoded"}, source)
    m = re.search(rb'"token":"([^"]*)"', body)
    return (m.group(1).decode() if m else ""), status, seconds


def upload(port, phone, token, document, source="127.0.0.1", timeout=30):
    fields = {"type": "client", "macId": "siege-1", "keMu": "301", "data": document, "mobi": phone, "IDCard": ""}
    return request(port, "POST", "/recInput.php", form(fields),
                   {"Content-Type": "application/x-www-form-urlencoded", "Authorization": "Bearer " + token},
                   source, timeout)


def journal(rows, note="", first=1, machine_ok=True):
    """A synchronisation document of `rows` answers with serials from `first`."""
    parts = ['<?xml version="1.0" encoding="utf-8"?><root><Table Table_Name="tQueLog">']
    for i in range(first, first + rows):
        parts.append(f'<TableDataList id="{i}"><queId>{i % 5000 + 1}</queId><type>001</type>'
                     '<userStatus>3</userStatus><userAnswer>A</userAnswer>'
                     f'<userTimer>2024-03-05 07:08:09:045</userTimer><userNote>{note}</userNote>'
                     '<userFav>0</userFav></TableDataList>')
    parts.append('</Table></root>')
    return "".join(parts)


def make_accounts(server, count, prefix="1390000"):
    """`count` accounts: (phone, password) each."""
    out = []
    for i in range(count):
        phone = f"{prefix}{i:04d}"
        code, said = server.command("user", "add", phone)
        if code != 0:
            raise SystemExit("user add failed: " + said)
        out.append((phone, said.strip().splitlines()[-1].strip()))
    return out


def login_reply(port, phone, password, source, device=""):
    fields = {"mobi": phone, "password": password}
    if device:
        fields["device"] = device
    status, body, seconds = request(port, "POST", "/client/login.php", form(fields),
                                    {"Content-Type": "application/x-www-form-urlencoded"}, source)
    try:
        reply = json.loads(body or b"{}")
    except ValueError:
        reply = {}
    return status, reply, seconds


def addresses(third, count):
    return [f"127.0.{third}.{i + 1}" for i in range(count)]


def in_parallel(jobs):
    results = [None] * len(jobs)

    def run(i, job):
        results[i] = job()

    threads = [threading.Thread(target=run, args=(i, job), daemon=True) for i, job in enumerate(jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results


def download_path(phone, machine="reader"):
    return f"/getRec.php?type=client&macId={machine}&keMu=301&sysTime=0&mobi={phone}"


def raise_file_limit():
    import resource
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < hard:
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    return hard


def read_whole(s):
    """One reply read whole from `s`, OSError when cut: (head, body)."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            raise OSError("closed")
        data += chunk
    top, _, reply = data.partition(b"\r\n\r\n")
    m = re.search(rb"(?i)\r\ncontent-length:\s*(\d+)", top)
    while len(reply) < (int(m.group(1)) if m else 0):
        chunk = s.recv(65536)
        if not chunk:
            raise OSError("closed")
        reply += chunk
    return top, reply


def kept_open_ask(s, port, source, method, path, body, headers):
    """One request on the kept-open socket `s` (a new one when None):
    (socket to go on with or None, status, body)."""
    try:
        if s is None:
            s = connect(port, source, 10)
        head = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: {len(body)}\r\n"
        s.sendall(head.encode() + "".join(f"{k}: {v}\r\n" for k, v in headers.items()).encode() + b"\r\n" + body)
        top, reply = read_whole(s)
        status = int(top.split(b" ", 2)[1])
        if re.search(rb"(?i)\r\nconnection:\s*close", top):
            s.close()
            s = None
        return s, status, reply
    except (OSError, ValueError, IndexError):
        if s is not None:
            s.close()
        return None, 0, b""


def newcomers(port, count, every, seconds, third=50, timeout=30, paths=("/ping",), sizes=None):
    """`count` clients from addresses of their own, each a request on a new
    connection every `every` seconds for `seconds` (each given up after
    `timeout`), a GET of each of `paths` in turn (a ping unless told):
    (status, seconds, path) of each; a reply shorter than its path's
    `sizes` counts as status 0."""
    import random
    done = []
    lock = threading.Lock()

    def one(source):
        until = time.monotonic() + seconds
        due = time.monotonic() + random.random() * every
        turn = random.randrange(len(paths))
        while True:
            time.sleep(max(0.0, due - time.monotonic()))
            if time.monotonic() >= until:
                break
            path = paths[turn % len(paths)]
            turn += 1
            status, reply, took = request(port, "GET", path, source=source, timeout=timeout)
            if sizes and path in sizes and len(reply) != sizes[path]:
                status = 0
            with lock:
                done.append((status, took, path))
            due += every

    threads = [threading.Thread(target=one, args=(f"127.0.{third}.{i + 1}",), daemon=True) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return done


def timed_download(port, phone, token, source):
    """One full download read at full speed: (status, seconds to the first
    byte, seconds to the last, bytes, whether the body came whole)."""
    started = time.monotonic()
    first = None
    head = b""
    tail = b""
    total = 0
    try:
        s = connect(port, source, 600)
        s.sendall(f"GET {download_path(phone)} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                  f"Authorization: Bearer {token}\r\n\r\n".encode())
        while True:
            chunk = s.recv(1 << 20)
            if not chunk:
                break
            if first is None:
                first = time.monotonic() - started
            if len(head) < 4096:
                head += chunk[:4096]
            tail = (tail + chunk)[-16:]
            total += len(chunk)
        s.close()
    except OSError:
        pass
    whole = time.monotonic() - started
    status = int(head.split(b" ", 2)[1]) if head.startswith(b"HTTP/1.1 ") else 0
    end = head.find(b"\r\n\r\n")
    m = re.search(rb"(?i)\r\ncontent-length:\s*(\d+)", head[:end])
    complete = end >= 0 and (total - end - 4 == int(m.group(1)) if m else tail.endswith(b"0\r\n\r\n"))
    return status, first if first is not None else whole, whole, total, complete
