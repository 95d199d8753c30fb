"""A flood of connections from many loopback addresses, driven by a few
processes of their own: one process holds at most its open-file limit, and
an interpreter of its own keeps the school beside it from being slowed."""
import errno
import heapq
import multiprocessing
import random
import re
import resource
import select
import socket
import struct
import time


class Kind:
    """What each connection of a flood does.

    `opening`: bytes sent once connected (a dict gives each source its own);
    `drip`, `every`: sent again every `every` seconds; `kept_open`: the
    server's 200s are answers, and the connection goes on; `never_read`:
    nothing is read (a receive buffer of `receive_buffer` bytes), and the
    connection is opened again as soon as the server ends it; `reset`:
    (least, most) seconds after which the connection is reset and opened
    again; `pause`: seconds before a connection the server answered with a
    refusal is opened again (one it just closed is opened again at once);
    `ask_again`: each whole reply on a connection that stays open, whatever
    its status, is followed at once by the opening again (a callable
    `opening` makes each request anew)."""

    def __init__(self, opening, drip=b"", every=0.0, kept_open=False, never_read=False, receive_buffer=0,
                 reset=None, pause=1.0, ask_again=False):
        self.opening = opening
        self.drip = drip
        self.every = every
        self.kept_open = kept_open
        self.never_read = never_read
        self.receive_buffer = receive_buffer
        self.reset = reset
        self.pause = pause
        self.ask_again = ask_again

    def opening_for(self, source):
        if callable(self.opening):
            return self.opening()
        return self.opening[source] if isinstance(self.opening, dict) else self.opening


STATUSES = (200, 429, 503)


def whole_replies(buffer, statuses):
    """(what is left of `buffer` after its whole replies, how many there
    were, whether one closes the connection); `statuses` counts them by
    status (200, 429, 503, others)."""
    count = 0
    while True:
        end = buffer.find(b"\r\n\r\n")
        if end < 0:
            return buffer, count, False
        head = buffer[:end]
        m = re.search(rb"(?i)\r\ncontent-length:\s*(\d+)", head)
        length = int(m.group(1)) if m else 0
        if len(buffer) < end + 4 + length:
            return buffer, count, False
        status = head[9:12]
        slot = STATUSES.index(int(status)) if status.isdigit() and int(status) in STATUSES else len(STATUSES)
        statuses[slot] += 1
        count += 1
        if re.search(rb"(?i)\r\nconnection:\s*close", head):
            return b"", count, True
        buffer = buffer[end + 4 + length:]


def replies_fine(buffer):
    """(what is left of `buffer` after its whole replies, whether each was a
    200 that keeps the connection)."""
    while True:
        end = buffer.find(b"\r\n\r\n")
        if end < 0:
            return buffer, True
        head = buffer[:end]
        m = re.search(rb"(?i)\r\ncontent-length:\s*(\d+)", head)
        length = int(m.group(1)) if m else 0
        if len(buffer) < end + 4 + length:
            return buffer, True
        if not head.startswith(b"HTTP/1.1 200") or re.search(rb"(?i)\r\nconnection:\s*close", head):
            return b"", False
        buffer = buffer[end + 4 + length:]


def flood_part(port, sources, per_source, kind, stop, counts):
    """One process: `per_source` connections from each of `sources`, kept
    at it until `stop`. `counts` (shared): connections held now, opened in
    all, ended by the server, reset by this side, then the replies of
    `ask_again` by status (200, 429, 503, others)."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    poller = select.epoll()
    conns = {}  # fd -> [socket, source, serial, connected, unread replies]
    due = []  # (when, serial, source): to open
    timers = []  # (when, fd, serial): drip or reset
    serial = [0]
    now = time.monotonic()
    for i in range(per_source):
        for source in sources:
            serial[0] += 1
            heapq.heappush(due, (now + i * 0.002, serial[0], source))
    connecting = 0
    held = opened = ended = resets = 0
    target = ("127.0.0.1", port)
    watched = select.EPOLLRDHUP if kind.never_read else select.EPOLLIN | select.EPOLLRDHUP

    def again(source, when):
        serial[0] += 1
        heapq.heappush(due, (when, serial[0], source))

    def drop(fd, linger=False):
        nonlocal held
        c = conns.pop(fd)
        if c[3]:
            held -= 1
        try:
            poller.unregister(fd)
        except OSError:
            pass
        if linger:
            c[0].setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        c[0].close()
        return c

    while not stop.is_set():
        now = time.monotonic()
        # Few connects in flight at once: a burst past the listener's
        # backlog would only wait for the SYN's retransmission.
        while due and due[0][0] <= now and connecting < 256:
            _, _, source = heapq.heappop(due)
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            try:
                s.setblocking(False)
                if kind.receive_buffer:
                    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, kind.receive_buffer)
                s.bind((source, 0))
                code = s.connect_ex(target)
            except OSError:
                code = -1
            if code not in (0, errno.EINPROGRESS):
                s.close()
                again(source, now + 1.0)
                continue
            serial[0] += 1
            conns[s.fileno()] = [s, source, serial[0], False, b""]
            poller.register(s.fileno(), select.EPOLLOUT)
            connecting += 1
        wait = 0.1
        if due and connecting < 256:
            wait = min(wait, max(0.0, due[0][0] - now))
        if timers:
            wait = min(wait, max(0.0, timers[0][0] - now))
        for fd, events in poller.poll(wait, 2048):
            c = conns.get(fd)
            if c is None:
                continue
            s, source = c[0], c[1]
            now = time.monotonic()
            if not c[3]:
                connecting -= 1
                if events & (select.EPOLLERR | select.EPOLLHUP) or s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR):
                    drop(fd)
                    again(source, now + 1.0)
                    continue
                try:
                    s.send(kind.opening_for(source))
                except OSError:
                    drop(fd)
                    again(source, now + 1.0)
                    continue
                c[3] = True
                held += 1
                opened += 1
                poller.modify(fd, watched)
                if kind.reset:
                    heapq.heappush(timers, (now + random.uniform(*kind.reset), fd, c[2]))
                elif kind.drip:
                    heapq.heappush(timers, (now + kind.every * (0.5 + random.random()), fd, c[2]))
                continue
            if kind.never_read:
                # Only the end is watched: the server let it go.
                drop(fd)
                ended += 1
                again(source, now)
                continue
            try:
                data = s.recv(65536)
            except BlockingIOError:
                continue
            except OSError:
                data = b""
            if data and kind.ask_again:
                statuses = [0] * (len(STATUSES) + 1)
                c[4], answered, closing = whole_replies(c[4] + data, statuses)
                for slot, n in enumerate(statuses):
                    counts[4 + slot] += n
                if not closing:
                    if answered:
                        try:
                            s.send(kind.opening_for(source))
                        except OSError:
                            pass
                    continue
            elif data and kind.kept_open:
                c[4], fine = replies_fine(c[4] + data)
                if fine:
                    continue
            # A refusal (503, 408, 413) or the end: the server let it go.
            drop(fd)
            ended += 1
            again(source, now + (kind.pause if data else 0.0))
        now = time.monotonic()
        while timers and timers[0][0] <= now:
            when, fd, mine = heapq.heappop(timers)
            c = conns.get(fd)
            if c is None or c[2] != mine:
                continue
            if kind.reset:
                drop(fd, linger=True)
                resets += 1
                again(c[1], now)
                continue
            try:
                c[0].send(kind.drip)
            except OSError:
                pass
            heapq.heappush(timers, (when + kind.every, fd, mine))
        counts[0] = held
        counts[1] = opened
        counts[2] = ended
        counts[3] = resets
    for c in list(conns.values()):
        c[0].close()


class Flood:
    """`per_source` connections of `kind` from each of `sources`, over
    `processes` processes, until end()."""

    def __init__(self, port, sources, per_source, kind, processes=8):
        context = multiprocessing.get_context("fork")
        self.stop = context.Event()
        self.planned = len(sources) * per_source
        self.parts = []
        for n in range(processes):
            mine = sources[n::processes]
            if not mine:
                continue
            counts = context.Array("q", 4 + len(STATUSES) + 1, lock=False)
            process = context.Process(target=flood_part, args=(port, mine, per_source, kind, self.stop, counts),
                                      daemon=True)
            process.start()
            self.parts.append((process, counts))

    def figure(self, i):
        return sum(counts[i] for _, counts in self.parts)

    def held(self):
        return self.figure(0)

    def opened(self):
        return self.figure(1)

    def ended(self):
        return self.figure(2)

    def resets(self):
        return self.figure(3)

    def statuses(self):
        """The replies of `ask_again` so far: {status: count}, "other" for the rest."""
        names = list(STATUSES) + ["other"]
        return {names[i]: self.figure(4 + i) for i in range(len(names)) if self.figure(4 + i)}

    def end(self):
        self.stop.set()
        for process, _ in self.parts:
            process.join(30)
            if process.is_alive():
                process.kill()
                process.join()
