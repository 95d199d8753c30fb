"""A school behind one address: students on kept-open connections, some of
them on slow lines, in processes of their own."""
import multiprocessing
import random
import re
import threading
import time

from siege_lib.common import connect, download_path, form, journal, kept_open_ask, read_whole


def student_asks(phone, token):
    """A student's round: a ping, a 50-row upload and a download of its
    records, each (method, path, body, headers, what a good reply says)."""
    auth = {"Authorization": "Bearer " + token}
    fields = {"type": "client", "macId": "school", "keMu": "301", "data": journal(50), "mobi": phone, "IDCard": ""}
    return [("GET", "/ping", b"", {}, b"ok"),
            ("POST", "/recInput.php", form(fields),
             dict(auth, **{"Content-Type": "application/x-www-form-urlencoded"}), b'"Y"'),
            ("GET", download_path(phone, "school"), b"", auth, b"")]


def normal_student(port, source, phone, token, until, together, out):
    """A round about once a second until `until`; a request that fails is
    tried once more on a new connection. `out` gets (started, seconds,
    failed after the retry, retried)."""
    asks = student_asks(phone, token)
    s = None
    due = time.monotonic() + (0.0 if together else random.random())
    while time.monotonic() < until:
        time.sleep(max(0.0, due - time.monotonic()))
        due = max(due + 1.0, time.monotonic())
        for method, path, body, headers, says in asks:
            started = time.monotonic()
            s, status, reply = kept_open_ask(s, port, source, method, path, body, headers)
            retried = status != 200 or says not in reply
            if retried:
                if s is not None:
                    s.close()
                s, status, reply = kept_open_ask(None, port, source, method, path, body, headers)
            out.append((started, time.monotonic() - started, status != 200 or says not in reply, retried))
    if s is not None:
        s.close()


def paced_upload(s, port, source, request, pace):
    """`request` sent on `s` (a new connection when None) at `pace` bytes a
    second, then its reply: (socket to go on with or None, status, body)."""
    try:
        if s is None:
            s = connect(port, source, 30)
        started = time.monotonic()
        sent = 0
        while sent < len(request):
            due = int(pace * (time.monotonic() - started)) + 1 - sent
            if due <= 0:
                time.sleep(0.05)
                continue
            s.sendall(request[sent:sent + due])
            sent += due
        top, reply = read_whole(s)
        if re.search(rb"(?i)\r\nconnection:\s*close", top):
            s.close()
            s = None
        return s, int(top.split(b" ", 2)[1]), reply
    except (OSError, ValueError, IndexError):
        if s is not None:
            s.close()
        return None, 0, b""


def slow_student(port, source, phone, token, pace, until, out):
    """A student on a slow line: 50-row uploads at `pace` bytes a second,
    one after another, begun until `until`, each run to its end. `out`
    gets (started, seconds, completed)."""
    _, path, body, headers, says = student_asks(phone, token)[1]
    head = f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: {len(body)}\r\n"
    request = (head + "".join(f"{k}: {v}\r\n" for k, v in headers.items()) + "\r\n").encode() + body
    s = None
    time.sleep(random.random() * 2)
    while time.monotonic() < until:
        started = time.monotonic()
        s, status, reply = paced_upload(s, port, source, request, pace)
        done = status == 200 and says in reply
        out.append((started, time.monotonic() - started, done))
        if not done:
            if s is not None:
                s.close()
                s = None
            time.sleep(1.0)
    if s is not None:
        s.close()


def school_part(port, source, students, slow, until, together, results):
    """One process's share: `students` [(phone, token)] on normal lines and
    `slow` [(phone, token, pace)]; `results` gets (normal, slow) figures."""
    normal_out, slow_out = [], []
    threads = [threading.Thread(target=normal_student, args=(port, source, p, t, until, together, normal_out),
                                daemon=True) for p, t in students]
    threads += [threading.Thread(target=slow_student, args=(port, source, p, t, pace, until, slow_out),
                                 daemon=True) for p, t, pace in slow]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    results.put((normal_out, slow_out))


class School:
    """`students` [(phone, token)] behind `source` until `until`; the first
    `slow` of them on lines of 300-800 B/s (uploads only), in a process of
    their own; the rest in `processes` processes."""

    def __init__(self, port, source, students, until, slow=0, together=False, processes=4):
        context = multiprocessing.get_context("fork")
        self.results = context.Queue()
        rng = random.Random(7)
        lines = [(p, t, rng.randint(300, 800)) for p, t in students[:slow]]
        normal = students[slow:]
        self.parts = []
        shares = [(normal[n::processes], []) for n in range(processes)] + ([([], lines)] if lines else [])
        for mine, slow_mine in shares:
            process = context.Process(target=school_part, args=(port, source, mine, slow_mine, until, together,
                                                                self.results), daemon=True)
            process.start()
            self.parts.append(process)

    def collect(self, timeout=180):
        """Waits for every part: (normal, slow) figures."""
        normal, slow = [], []
        deadline = time.monotonic() + timeout
        for _ in self.parts:
            try:
                n, s = self.results.get(timeout=max(1.0, deadline - time.monotonic()))
            except Exception:
                break
            normal.extend(n)
            slow.extend(s)
        for process in self.parts:
            process.join(5)
            if process.is_alive():
                process.kill()
        return normal, slow
