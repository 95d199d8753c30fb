"""`tools/siege table`: the whole matrix of full-table attacks on one server
and one store, one line per shape.

    python3 tools/siege table [BINARY] [--hold SECONDS] [--shapes NAME,...]
        [--orders into,before] [--hash-strength STRENGTH] [--postgres | --database URL]

BINARY is build/server/kestrova-server unless given. The server runs with
its default limits (the hash strength too, unless --hash-strength says
otherwise) on a new data folder, its log beside it. A school of 256
students behind 127.0.16.1 (kept-open connections; a ping, a 50-row upload
and a download about once a second each; a failed request tried once more
on a new connection) meets each attack, once arriving all at once into it
("into") and once connected 5 s before it starts ("before"):

  downloads   16 addresses x 1,024 connections, each a download of one of
              16 accounts of 3,000 rows (GET /getRec.php?...sysTime=0) with
              a 4 KiB receive buffer, never read, opened again at once when
              the server ends it;
  slowbodies  1,020 addresses x 16 slow bodies (a login announced as 8,000
              bytes, a byte every 5 s, opened again when cut), and 30 of
              the school's students on lines of 300-800 B/s, uploading only;
  spread      4,000 addresses x 1 such slow body and 16 x 774 kept-open
              connections pinging every 3 s (12,384), with the same 30
              slow students;
  pings       1,020 addresses x 16 kept-open connections pinging every 3 s;
  reconnect   1,020 addresses x 16 connections each sending half a head,
              reset after 0.2-1.5 s and opened again at once;
  silent      16 addresses x 1,024 sockets that connect and send nothing,
              each opened again as soon as the server closes it;
  silentwide  the same from 1,020 addresses x 16;
  tls         the server started again with TLS on (the school and the
              newcomers speak TLS), and 510 x 16 sockets that send nothing
              beside 510 x 16 that send one byte of a ClientHello, each
              opened again as soon as the server closes it;
  lane        1,020 addresses x 17 kept-open connections, each a wrong
              password for a number nobody has, the next as soon as the
              last is answered (the lane of logins waiting for a password
              check kept full), opened again at once when closed;
  packages    3 addresses x 1,000 connections asking for a 50 MB package
              with a 4 KiB receive buffer, never read, opened again at once
              when the server ends them (past the reply spool's file bound
              under an open-file limit of 20,000);
  logins      (its own line) 31 wrong logins a minute from the school's
              address, to numbers nobody has, while 10 of its computers
              that logged in before (each showing its mark) log in every
              5 s, trying again 2 s after a refusal: the slowest until in;
  unchecked   (its own line) the same computers beside 2,400 logins a
              minute from the school's address that are refused without a
              password check (a malformed number and an empty password in
              turn).

Each attack is held --hold seconds (30) with the school in it. Per shape:
the school's requests begun during the attack, failed after one retry (and
the share that needed the retry), and its slowest (the slow students'
uploads aside); newcomers (20 addresses of their own, a request every 2 s
each on a new connection, a ping and a whole 256 KiB package download in
turn) answered within 3 s, and of those the package downloads; the
replies the lane's logins got, by status, and the log's lines (and its
`POST /client/login.php 503` ones);
the slow students' uploads completed of those begun during the attack
(each run to its end); the most descriptors the server held
(/proc/PID/fd) against its limit; store failures (the log's "storage:"
lines, and uploads the log says were answered 503); how soon after the
attack's end a student's ping, upload and download on new connections are
each answered within 3 s again (a server not back within 60 s is killed
and started again on its store, so that the next shape meets a server that
is itself). The targets are printed first, and each line ends with what it
missed.

The server raises its open-file limit to the hard one; so does each of
siege's processes, and the floods are spread over eight of them and the
school over five, so that none needs more than about 2,100 descriptors
(their sum is about 17,000: `ulimit -Hn` of 20,000 will do).
"""
import collections
import concurrent.futures
import os
import random
import subprocess
import sys
import threading
import time

from siege_lib.common import (download_path, form, journal, login_reply, newcomers, Postgres, raise_file_limit,
                              request, Server, timed_download, upload, use_tls)
from siege_lib.flood import Flood, Kind
from siege_lib.school import School

GATEWAY = "127.0.16.1"
STUDENTS = 256
SLOW_STUDENTS = 30
TARGETS = ("school <= 1% failed after one retry, each request <= 3 s; newcomers >= 95% within 3 s; slow students' "
           "uploads all completed; no store failure; descriptors below the limit; known computers in <= 6 s")
LOGIN = (b"POST /client/login.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         b"Content-Length: 8000\r\n\r\nm")
PING = b"GET /ping HTTP/1.1\r\nHost: x\r\n\r\n"
# Published in the package folder: what the stalled readers ask for, and
# what each newcomer downloads whole every other time.
STALLED_PACKAGE = "installnew_stalled.zip"
NEWCOMER_PACKAGE = "subject_newcomer.zip"
NEWCOMER_PACKAGE_SIZE = 256 * 1024


class LoggedServer(Server):
    """The server with its log written straight to a file: a flood's
    thousands of lines a second never wait for this interpreter."""

    def start(self):
        self.log = os.path.join(self.data, "server.log")
        offset = os.path.getsize(self.log) if os.path.exists(self.log) else 0
        with open(self.log, "ab") as out:
            self.process = subprocess.Popen([self.binary, "--config", self.config, "--data", self.folder,
                                             "--listen", "127.0.0.1:0"], stderr=out)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            with open(self.log, "rb") as f:
                f.seek(offset)
                said = f.read().decode(errors="replace")
            found = [w for w in said.split() if w.startswith("127.0.0.1:")]
            if found:
                self.port = int(found[0].split(":")[1])
                return
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        raise SystemExit("kestrova-server did not start: " + said)

    def restart(self):
        """Killed and started again on the same store (on a new port)."""
        self.process.kill()
        self.process.wait()
        self.start()

    def use_tls(self, on):
        """Started again (on the same store) with TLS on or off; siege's
        own clients follow."""
        if not hasattr(self, "plain"):
            with open(self.config) as f:
                self.plain = f.read()
        text = self.plain
        if on:
            key = os.path.join(self.data, "tls-key.pem")
            certificate = os.path.join(self.data, "tls-certificate.pem")
            if not os.path.exists(certificate):
                subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", certificate,
                                "-days", "1", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True)
            text += f"\n[Tls]\nCertificate={certificate}\nKey={key}\n"
        with open(self.config, "w") as f:
            f.write(text)
        self.restart()
        use_tls(on)

    def publish(self):
        """The packages the stalled readers and the newcomers ask for."""
        folder = os.path.join(self.data, "packages")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, STALLED_PACKAGE), "wb") as f:
            for _ in range(50):
                f.write(os.urandom(1000 * 1000))
        with open(os.path.join(folder, NEWCOMER_PACKAGE), "wb") as f:
            f.write(os.urandom(NEWCOMER_PACKAGE_SIZE))

    def log_size(self):
        return os.path.getsize(self.log)

    def log_between(self, start, end):
        with open(self.log, "rb") as f:
            f.seek(start)
            return f.read(end - start).decode(errors="replace").splitlines()


def descriptors(pid):
    try:
        return len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return 0


def descriptor_limit(pid):
    with open(f"/proc/{pid}/limits") as f:
        for line in f:
            if line.startswith("Max open files"):
                return int(line.split()[3])
    return 0


class Watch:
    """The most descriptors the server holds, sampled every 0.25 s."""

    def __init__(self, pid):
        self.pid = pid
        self.most = descriptors(pid)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stop.wait(0.25):
            self.most = max(self.most, descriptors(self.pid))

    def end(self):
        self.stop.set()
        self.thread.join()
        return self.most


def make_accounts(server, prefix, count):
    """`count` accounts, four made at once: [(phone, password)]."""
    def one(i):
        phone = f"{prefix}{i:04d}"
        for _ in range(5):
            code, said = server.command("user", "add", phone)
            if code == 0:
                return phone, said.strip().splitlines()[-1].strip()
            time.sleep(0.5)
        raise SystemExit(f"user add {phone} failed: {said}")

    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        return list(pool.map(one, range(count)))


def log_in(port, phone, password, source, device=""):
    """(token, mark), trying again while the server is busy."""
    for _ in range(20):
        status, reply, _ = login_reply(port, phone, password, source, device)
        if reply.get("token"):
            return reply["token"], reply.get("device", "")
        time.sleep(1.0 if status in (0, 503) else 5.0)
    raise SystemExit(f"login of {phone} from {source} failed ({status})")


def download_accounts(server, count=16, rows=3000):
    """`count` accounts of `rows` rows each: ({source: download request}, bytes of one download)."""
    made = make_accounts(server, "1352000", count)
    openings = {}
    size = 0
    for i, (phone, password) in enumerate(made):
        source = f"127.3.200.{i + 1}"
        token, _ = log_in(server.port, phone, password, source)
        status, reply, _ = upload(server.port, phone, token, journal(rows), source, 300)
        if status != 200:
            raise SystemExit(f"the {rows} rows of {phone} were not stored ({status})")
        path = download_path(phone)
        if not size:
            size = timed_download(server.port, phone, token, source)[3]
        openings[f"127.4.0.{i + 1}"] = (f"GET {path} HTTP/1.1\r\nHost: x\r\n"
                                        f"Authorization: Bearer {token}\r\n\r\n").encode()
    return openings, size


def many(count, second=5):
    """`count` loopback addresses of their own, 127.`second`.x.y."""
    return [f"127.{second + i // 62500}.{i // 250 % 250}.{i % 250 + 1}" for i in range(count)]


def wrong_login():
    """A wrong password for a number nobody has, on a kept-open connection."""
    body = form({"mobi": f"149{random.randrange(10 ** 8):08d}", "password": "wrong"})
    return (b"POST /client/login.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            b"Content-Length: %d\r\n\r\n" % len(body)) + body


def attacks(downloads):
    """Each shape: (name, what it is, [(sources, per source, kind, processes)], slow students, with TLS)."""
    slow_body = Kind(LOGIN, b"m", 5.0)
    pinging = Kind(PING, PING, 3.0, kept_open=True)
    # Nothing sent, opened again as soon as the server lets it go.
    silent = Kind(b"", pause=0.0)
    stalled = Kind(f"GET /{STALLED_PACKAGE} HTTP/1.1\r\nHost: x\r\n\r\n".encode(), never_read=True,
                   receive_buffer=4096, pause=0.0)
    return [
        ("downloads", "16 x 1,024 downloads never read",
         [(sorted(downloads), 1024, Kind(downloads, never_read=True, receive_buffer=4096, pause=0.0), 8)], 0),
        ("slowbodies", "1,020 x 16 slow bodies, 30 slow students",
         [(many(1020, 5), 16, slow_body, 8)], SLOW_STUDENTS),
        ("spread", "4,000 x 1 slow body + 16 x 774 kept-open, 30 slow students",
         [(many(4000, 5), 1, slow_body, 4), (many(16, 7), 774, pinging, 4)], SLOW_STUDENTS),
        ("pings", "1,020 x 16 kept-open pinging every 3 s",
         [(many(1020, 5), 16, pinging, 8)], 0),
        ("reconnect", "1,020 x 16 half heads reset after 0.2-1.5 s",
         [(many(1020, 5), 16, Kind(b"GET /ping HTTP/1.1\r\nHo", reset=(0.2, 1.5), pause=0.0), 8)], 0),
        ("silent", "16 x 1,024 sockets that send nothing, reopened when closed",
         [(many(16, 8), 1024, silent, 8)], 0),
        ("silentwide", "1,020 x 16 sockets that send nothing, reopened when closed",
         [(many(1020, 5), 16, silent, 8)], 0),
        ("tls", "TLS on: 510 x 16 sockets that send nothing and 510 x 16 one byte of a ClientHello, reopened",
         [(many(510, 5), 16, silent, 4), (many(510, 7), 16, Kind(b"\x16", pause=0.0), 4)], 0, True),
        ("lane", "1,020 x 17 kept-open wrong logins to unknown numbers, the next as soon as one is answered",
         [(many(1020, 5), 17, Kind(wrong_login, kept_open=True, ask_again=True, pause=0.0), 8)], 0),
        ("packages", "3 x 1,000 readers of a 50 MB package never read (4 KiB receive buffer)",
         [([f"127.4.1.{i}" for i in (1, 2, 3)], 1000, stalled, 3)], 0),
    ]


def start_floods(port, plan):
    return [Flood(port, sources, per, kind, processes) for sources, per, kind, processes in plan]


def held(floods):
    return sum(f.held() for f in floods)


def fill(floods, most):
    """Waits up to `most` seconds for the floods to hold what they planned."""
    planned = sum(f.planned for f in floods)
    started = time.monotonic()
    while held(floods) < 0.98 * planned and time.monotonic() - started < most:
        time.sleep(0.5)


def back_to_normal(server, student, baseline, since, most=60):
    """Seconds from `since` until the server holds about the descriptors it
    held idle and a student's ping, upload and download on new connections
    are each answered within 3 s; None if not within `most`."""
    phone, token = student
    while time.monotonic() - since < most:
        if descriptors(server.process.pid) <= baseline + 64:
            ping, _, ping_s = request(server.port, "GET", "/ping", source="127.0.51.1", timeout=10)
            up, body, up_s = upload(server.port, phone, token, journal(1), "127.0.51.1", 10)
            down, _, down_s = request(server.port, "GET", download_path(phone, "school"),
                                      headers={"Authorization": "Bearer " + token}, source="127.0.51.1", timeout=10)
            if (ping == 200 and up == 200 and b'"Y"' in body and down == 200
                    and max(ping_s, up_s, down_s) <= 3.0):
                return time.monotonic() - since
        time.sleep(0.5)
    return None


def share(part, whole):
    return 100.0 * part / whole if whole else 0.0


def run_shape(server, school, shape, into, hold):
    name, what, plan, slow = shape[:4]
    pid = server.process.pid
    baseline = descriptors(pid)
    log_from = server.log_size()
    watch = Watch(pid)
    if into:
        floods = start_floods(server.port, plan)
        fill(floods, 25)
        time.sleep(5.0)
        school_from = time.monotonic()
        attack_until = school_from + hold
        students = School(server.port, GATEWAY, school, attack_until, slow, together=True)
        measured_from = school_from
    else:
        school_from = time.monotonic()
        attack_until = school_from + 5.0 + hold
        students = School(server.port, GATEWAY, school, attack_until, slow)
        time.sleep(5.0)
        floods = start_floods(server.port, plan)
        measured_from = time.monotonic()
        fill(floods, min(25, hold / 2))
    most_held = held(floods)
    came = []
    arrivals = threading.Thread(target=lambda: came.extend(
        newcomers(server.port, 20, 2.0, max(2.0, attack_until - time.monotonic()), third=50, timeout=10,
                  paths=("/ping", "/" + NEWCOMER_PACKAGE), sizes={"/" + NEWCOMER_PACKAGE: NEWCOMER_PACKAGE_SIZE})),
        daemon=True)
    arrivals.start()
    while time.monotonic() < attack_until:
        time.sleep(0.5)
        most_held = max(most_held, held(floods))
    opened = sum(f.opened() for f in floods)
    ended = sum(f.ended() for f in floods)
    for f in floods:
        f.end()
    attack_to = time.monotonic()
    arrivals.join(30)
    # The slow students' last uploads run on meanwhile.
    recovered = []
    recovery = threading.Thread(target=lambda: recovered.append(
        back_to_normal(server, school[-1], baseline + 2 * SLOW_STUDENTS, attack_to)), daemon=True)
    recovery.start()
    normal, slow_out = students.collect()
    most_fds = watch.end()
    limit = descriptor_limit(pid)
    recovery.join()
    back = recovered[0]
    lines = server.log_between(log_from, server.log_size())
    if back is None:
        # What comes next needs a server that is itself again.
        server.restart()
    storage = sum(1 for line in lines if "storage:" in line)
    refused_uploads = sum(1 for line in lines if line.startswith("POST /recInput.php 503"))
    logins_refused = sum(1 for line in lines if line.startswith("POST /client/login.php 503"))
    full_table = [line for line in lines if "连接已满" in line]
    during = [(sec, bad, again) for when, sec, bad, again in normal if measured_from <= when < attack_until]
    failed = sum(1 for _, bad, _ in during if bad)
    retried = sum(1 for _, _, again in during if again)
    slowest = max((sec for sec, _, _ in during), default=0.0)
    within = sum(1 for status, took, _ in came if status == 200 and took <= 3)
    fetched = [(status, took) for status, took, path in came if path != "/ping"]
    fetched_within = sum(1 for status, took in fetched if status == 200 and took <= 3)
    statuses = {}
    for f in floods:
        for status, n in f.statuses().items():
            statuses[status] = statuses.get(status, 0) + n
    slow_begun = [(sec, done) for when, sec, done in slow_out if when < attack_until]
    slow_done = sum(1 for _, done in slow_begun if done)
    missed = []
    if share(failed, len(during)) > 1.0 or not during:
        missed.append("school")
    if slowest > 3.0:
        missed.append("slowest")
    if share(within, len(came)) < 95.0:
        missed.append("newcomers")
    if slow and (slow_done < len(slow_begun) or not slow_begun):
        missed.append("slow uploads")
    if storage or refused_uploads:
        missed.append("store")
    if most_fds >= limit:
        missed.append("descriptors")
    if back is None:
        missed.append("back to normal")
    slow_said = (f"slow uploads {slow_done} of {len(slow_begun)} completed"
                 + (f" (slowest {max(sec for sec, done in slow_begun if done):.0f} s)" if slow_done else "")
                 if slow else "slow uploads -")
    print(f"{name:10} {'into' if into else 'before':6} | school {share(failed, len(during)):5.2f}% failed "
          f"({failed} of {len(during)}; {share(retried, len(during)):.1f}% retried), slowest {slowest:5.2f} s | newcomers {share(within, len(came)):5.1f}% "
          f"within 3 s ({within} of {len(came)}; packages {fetched_within} of {len(fetched)}; statuses "
          f"{dict(sorted(collections.Counter(status for status, _, _ in came).items()))}) | {slow_said} | "
          f"descriptors at most {most_fds} of {limit} | "
          f"store failures {storage}, uploads 503 {refused_uploads} | attack: {what}, {most_held} held at most, "
          f"{opened} opened, {ended} ended by the server"
          + (f", its replies {statuses}" if statuses else "")
          + f" | log {len(lines)} lines ({logins_refused} login 503; {len(full_table)} full-table lines"
          + (f", the last: {full_table[-1].split(': ', 1)[-1]}" if full_table else "") + f") | load {os.getloadavg()[0]:.0f} | "
          + (f"back to normal {back:.0f} s after the end | " if back is not None
             else "NOT back to normal within 60 s of the end: restarted | ")
          + (("MISSED " + ", ".join(missed)) if missed else "all targets met"), flush=True)


def guessing(server, stop, tally, lock):
    """31 wrong logins a minute to numbers nobody has."""
    while not stop.is_set():
        for _ in range(31):
            number = f"148{random.randrange(10 ** 8):08d}"
            status, _, _ = request(server.port, "POST", "/client/login.php",
                                   form({"mobi": number, "password": "wrong"}),
                                   {"Content-Type": "application/x-www-form-urlencoded"}, GATEWAY, 60)
            with lock:
                tally[status] = tally.get(status, 0) + 1
            if stop.wait(0.1):
                return
        stop.wait(60.0 - 3.1)


def unchecked(server, stop, tally, lock, per_minute=2400):
    """Logins refused without a password check, `per_minute` a minute from
    16 threads: a malformed number and an empty password, in turn."""
    def one():
        due = time.monotonic() + random.random()
        turn = 0
        while not stop.is_set():
            stop.wait(max(0.0, due - time.monotonic()))
            due += 16 * 60.0 / per_minute
            turn += 1
            fields = ({"mobi": "abc" + "1" * 8, "password": "wrong"} if turn % 2 else
                      {"mobi": f"148{random.randrange(10 ** 8):08d}", "password": ""})
            status, _, _ = request(server.port, "POST", "/client/login.php", form(fields),
                                   {"Content-Type": "application/x-www-form-urlencoded"}, GATEWAY, 60)
            with lock:
                tally[status] = tally.get(status, 0) + 1

    threads = [threading.Thread(target=one, daemon=True) for _ in range(16)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def wrong_logins(server, known, hold, shape="logins"):
    """Logins from the school's address that fail (`shape` "logins": 31
    wrong ones a minute; "unchecked": 2,400 a minute refused without a
    check) beside its computers that logged in before: the slowest until
    in, and how many were not."""
    stop = threading.Event()
    tally = {}
    lock = threading.Lock()
    times = []

    def computer(phone, password, mark):
        stop.wait(5.0 + random.random() * 5)
        while not stop.is_set():
            began = time.monotonic()
            while True:
                status, reply, _ = login_reply(server.port, phone, password, GATEWAY, mark)
                if reply.get("token") or time.monotonic() - began >= 60:
                    break
                time.sleep(2.0)
            with lock:
                times.append((time.monotonic() - began, bool(reply.get("token"))))
            stop.wait(5.0)

    sender = guessing if shape == "logins" else unchecked
    threads = [threading.Thread(target=sender, args=(server, stop, tally, lock), daemon=True)]
    threads += [threading.Thread(target=computer, args=k, daemon=True) for k in known]
    began = time.monotonic()
    for t in threads:
        t.start()
    time.sleep(hold + 5.0)
    stop.set()
    for t in threads:
        t.join(90)
    seconds = time.monotonic() - began
    slowest = max((sec for sec, _ in times), default=0.0)
    out = sum(1 for _, ok in times if not ok)
    what = ("31 wrong logins a minute" if shape == "logins" else
            f"{sum(tally.values()) * 60 / seconds:.0f} logins a minute refused unchecked (a malformed number, an "
            "empty password)")
    print(f"{shape:10} {'':6} | {what} from the school's address (replies "
          f"{dict(sorted(tally.items()))}) | {len(known)} of its computers that logged in before, each every 5 s: "
          f"{len(times)} logins, the slowest in after {slowest:.2f} s, {out} not in within 60 s | "
          f"load {os.getloadavg()[0]:.0f} | "
          + ("all targets met" if times and slowest <= 6.0 and not out else "MISSED known computers"), flush=True)


def main(args):
    here = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    binary = args[0] if args and not args[0].startswith("--") else os.path.join(here, "build/server/kestrova-server")

    def option(name, default):
        return args[args.index(name) + 1] if name in args else default

    hold = int(option("--hold", "30"))
    known_names = [shape[0] for shape in attacks({})] + ["logins", "unchecked"]
    names = option("--shapes", ",".join(known_names)).split(",")
    orders = option("--orders", "into,before").split(",")
    if set(names) - set(known_names) or set(orders) - {"into", "before"}:
        raise SystemExit(f"shapes: {', '.join(known_names)}; orders: into, before")
    raise_file_limit()
    postgres = Postgres() if "--postgres" in args else None
    server = LoggedServer(binary, postgres.url if postgres else option("--database", ""),
                          hash_strength=option("--hash-strength", "interactive"))
    try:
        server.start()
        began = time.monotonic()
        school_accounts = make_accounts(server, "1362000", STUDENTS)
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            logged = list(pool.map(lambda a: log_in(server.port, a[0], a[1], GATEWAY), school_accounts))
        school = [(a[0], t) for a, (t, _) in zip(school_accounts, logged)]
        downloads, size = download_accounts(server) if "downloads" in names else ({}, 0)
        store = "PostgreSQL" if postgres or "--database" in args else "SQLite"
        print(f"tools/siege table: {binary}, {store}, pid {server.process.pid}, log {server.log}; hold {hold} s; "
              f"a school of {STUDENTS} behind {GATEWAY}; one download of 3,000 rows {size / 1000:.0f} KB; "
              f"made in {time.monotonic() - began:.0f} s; load {os.getloadavg()[0]:.1f}", flush=True)
        print(f"targets: {TARGETS}", flush=True)
        server.publish()
        for shape in attacks(downloads):
            if shape[0] not in names:
                continue
            tls = len(shape) > 4 and shape[4]
            if tls:
                server.use_tls(True)
            for order in orders:
                run_shape(server, school, shape, order == "into", hold)
            if tls:
                server.use_tls(False)
        known = [(a[0], a[1], mark) for a, (_, mark) in list(zip(school_accounts, logged))[:10]]
        for shape in ("logins", "unchecked"):
            if shape in names:
                wrong_logins(server, known, hold, shape)
        print(f"the matrix took {time.monotonic() - began:.0f} s; load {os.getloadavg()[0]:.1f}", flush=True)
    finally:
        if server.process and server.process.poll() is None:
            server.process.kill()
            server.process.wait()
        for name in os.listdir(server.data):
            if name.startswith("kestrova-server.db"):
                os.remove(os.path.join(server.data, name))
        if postgres:
            postgres.stop()
    sys.stdout.flush()
