#!/usr/bin/env python3
"""Runs `scenario_tool serve` against hostile and crowded clients on
127.0.0.1 and prints each attack's figure beside its target.

    bench/serve_attacks.py [SCENARIO_TOOL] [--quick] [--only NAME ...]

Each attack starts a fresh server in a new folder with the embedded
scenario (written by `scenario_tool sources`) and stops it after. The
figures take seconds and depend on the machine, so this is not a test; the
test suite runs the same attacks at smaller sizes (tests/serve). Exit status
1 when a figure misses its target.
"""

import argparse
import os
import re
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

LINE = "Alvera_Monteluce_linea.txt"
TRAIN = "Alvera_Monteluce_2734-2-.txt"
MEMORY_TARGET_MB = 64.0


def raise_file_limit():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


class Server:
    def __init__(self, tool):
        self.folder = tempfile.mkdtemp(prefix="serve-attacks-")
        subprocess.run([tool, "sources", self.folder], check=True, stdout=subprocess.DEVNULL)
        self.process = subprocess.Popen([tool, "serve", LINE, TRAIN], cwd=self.folder,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        first = self.process.stdout.readline()
        match = re.match(r"serving http://127\.0\.0\.1:(\d+)/", first)
        if not match:
            raise RuntimeError("serve did not start: " + first + self.process.stderr.read())
        self.port = int(match.group(1))
        self.host = "127.0.0.1:%d" % self.port

    def memory_mb(self, field):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) / 1024.0
        return 0.0

    def threads(self):
        return len(os.listdir("/proc/%d/task" % self.process.pid))

    def stop(self, sig=signal.SIGTERM):
        """Sends sig; returns the seconds until the process ended (None: killed after 40 s)."""
        start = time.monotonic()
        self.process.send_signal(sig)
        try:
            self.process.wait(40)
            took = time.monotonic() - start
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            took = None
        shutil.rmtree(self.folder, ignore_errors=True)
        return took

    def save_train(self):
        path = os.path.join(self.folder, TRAIN)
        with open(path, "rb") as f:
            text = f.read()
        with open(path, "wb") as f:
            f.write(text + b"\r\n")


def connect(port, timeout=5.0):
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    return s


def timed_get(port, host, path="/api/scenario", timeout=60.0):
    """Seconds until a whole answer came (None: none)."""
    start = time.monotonic()
    try:
        s = connect(port, timeout)
        s.settimeout(timeout)
        s.sendall(("GET %s HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n" % (path, host)).encode())
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
        s.close()
        if not data.startswith(b"HTTP/1.1 200"):
            return None
        return time.monotonic() - start
    except OSError:
        return None


def open_stream(port, host):
    s = connect(port)
    s.sendall(("GET /api/events HTTP/1.1\r\nHost: %s\r\n\r\n" % host).encode())
    return s


def start_slow(port, count):
    """Connections that send a request line and then one header byte every second."""
    conns = []
    for _ in range(count):
        try:
            s = connect(port)
            s.sendall(b"GET /api/scenario HTTP/1.1\r\nX-Slow: ")
            conns.append(s)
        except OSError:
            pass
    stop = threading.Event()

    def trickle():
        while not stop.wait(1.0):
            for s in conns:
                try:
                    s.send(b"a")
                except OSError:
                    pass

    thread = threading.Thread(target=trickle, daemon=True)
    thread.start()
    return conns, stop


def close_all(conns):
    for s in conns:
        try:
            s.close()
        except OSError:
            pass


def report(name, figure, target, ok):
    print("%-28s %-44s target %-22s %s" % (name, figure, target, "ok" if ok else "MISSED"))
    sys.stdout.flush()
    return ok


def attack_ranges(tool, size):
    """Clients ask for 2,700 ranges of the scenario and never read."""
    server = Server(tool)
    ranges = "bytes=" + ",".join(["0-"] * 2700)
    conns = []
    for _ in range(size["range_clients"]):
        s = connect(server.port)
        s.sendall(("GET /api/scenario HTTP/1.1\r\nHost: %s\r\nRange: %s\r\n\r\n" % (server.host, ranges)).encode())
        conns.append(s)
    time.sleep(1.0)
    peak = server.memory_mb("VmHWM")
    close_all(conns)
    server.stop()
    return report("many ranges", "%d clients: peak %.1f MB" % (size["range_clients"], peak),
                  "<= %.0f MB" % MEMORY_TARGET_MB, peak <= MEMORY_TARGET_MB)


def attack_tabs(tool, size):
    """Open pages all hear of a save."""
    server = Server(tool)
    tabs = []
    for _ in range(size["tabs"]):
        try:
            tabs.append(open_stream(server.port, server.host))
        except OSError:
            pass
    time.sleep(0.5)
    server.save_train()
    heard = 0
    deadline = time.monotonic() + 5.0
    for s in tabs:
        data = b""
        try:
            while b"event: revision\ndata: {\"revision\": 2}" not in data:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                s.settimeout(left)
                chunk = s.recv(4096)
                if not chunk:
                    break
                data += chunk
        except OSError:
            pass
        if b"\"revision\": 2}" in data:
            heard += 1
    peak = server.memory_mb("VmHWM")
    close_all(tabs)
    server.stop()
    ok = report("tabs", "%d of %d heard the save" % (heard, size["tabs"]), "all", heard == size["tabs"])
    return report("tabs: memory", "peak %.1f MB" % peak, "<= %.0f MB" % MEMORY_TARGET_MB,
                  peak <= MEMORY_TARGET_MB) and ok


def attack_slow(tool, size):
    """A normal request while slow clients and idle streams hold connections;
    then SIGTERM."""
    server = Server(tool)
    streams = []
    for _ in range(size["idle_streams"]):
        try:
            streams.append(open_stream(server.port, server.host))
        except OSError:
            pass
    slow, stop_slow = start_slow(server.port, size["slow"])
    time.sleep(2.0)
    waits = [timed_get(server.port, server.host, timeout=60.0) for _ in range(10)]
    answered = [w for w in waits if w is not None]
    worst = max(answered) if answered else None
    peak = server.memory_mb("VmHWM")
    took = server.stop()
    stop_slow.set()
    close_all(slow)
    close_all(streams)
    figure = "%d slow, %d streams: " % (size["slow"], size["idle_streams"])
    figure += ("worst of 10 %.3f s" % worst) if worst is not None else "no answer"
    ok = report("slow clients", figure + " (%d answered)" % len(answered), "<= 1 s (aim 0.1 s)",
                worst is not None and len(answered) == 10 and worst <= 1.0)
    ok = report("slow clients: memory", "peak %.1f MB" % peak, "<= %.0f MB" % MEMORY_TARGET_MB,
                peak <= MEMORY_TARGET_MB) and ok
    return report("SIGTERM amid them", ("%.3f s" % took) if took is not None else "not within 40 s",
                  "<= 1 s", took is not None and took <= 1.0) and ok


def attack_half_close(tool, size):
    """A client that ends its side after the request (nc -N)."""
    server = Server(tool)
    s = connect(server.port)
    s.sendall(("GET /api/scenario HTTP/1.1\r\nHost: %s\r\n\r\n" % server.host).encode())
    s.shutdown(socket.SHUT_WR)
    start = time.monotonic()
    s.settimeout(5.0)
    data = b""
    ended = None
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                ended = time.monotonic() - start
                break
            data += chunk
    except OSError:
        pass
    s.close()
    server.stop()
    figure = data[:15].decode(errors="replace") or "no answer"
    figure += (", closed after %.3f s" % ended) if ended is not None else ", still open after 5 s"
    return report("half-closed client", figure, "200, closed within 1 s",
                  data.startswith(b"HTTP/1.1 200") and ended is not None and ended <= 1.0)


def attack_no_readers(tool, size):
    """Clients that ask for the scenario again and again on one connection and never read."""
    server = Server(tool)
    conns = []
    request = ("GET /api/scenario HTTP/1.1\r\nHost: %s\r\n\r\n" % server.host).encode()
    for _ in range(size["no_readers"]):
        s = connect(server.port)
        s.setblocking(False)
        try:
            for _ in range(1000):
                s.send(request)
        except OSError:
            pass
        conns.append(s)
    time.sleep(1.0)
    worst = timed_get(server.port, server.host, timeout=60.0)
    peak = server.memory_mb("VmHWM")
    close_all(conns)
    took = server.stop()
    ok = report("clients that never read", "%d clients: peak %.1f MB" % (size["no_readers"], peak),
                "<= %.0f MB" % MEMORY_TARGET_MB, peak <= MEMORY_TARGET_MB)
    ok = report("  a request meanwhile", ("%.3f s" % worst) if worst is not None else "no answer", "<= 1 s",
                worst is not None and worst <= 1.0) and ok
    return report("  SIGTERM after", ("%.3f s" % took) if took is not None else "not within 40 s", "<= 1 s",
                  took is not None and took <= 1.0) and ok


ATTACKS = {
    "ranges": attack_ranges,
    "tabs": attack_tabs,
    "slow": attack_slow,
    "half-close": attack_half_close,
    "no-readers": attack_no_readers,
}

FULL = {"range_clients": 8, "tabs": 200, "idle_streams": 100, "slow": 500, "no_readers": 10}
QUICK = {"range_clients": 2, "tabs": 60, "idle_streams": 20, "slow": 50, "no_readers": 3}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tool", nargs="?", default="build/tools/scenario_tool")
    parser.add_argument("--quick", action="store_true", help="smaller numbers of clients")
    parser.add_argument("--only", nargs="+", choices=sorted(ATTACKS), help="run only these attacks")
    args = parser.parse_args()
    args.tool = os.path.abspath(args.tool)
    raise_file_limit()
    size = QUICK if args.quick else FULL
    ok = True
    for name in args.only or list(ATTACKS):
        ok = ATTACKS[name](args.tool, size) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
