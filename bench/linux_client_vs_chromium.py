#!/usr/bin/env python3
"""Whole-client benchmark on Linux: the Orvel client (dev/test build) against
a bare GTK + WebKitGTK program (bench/bare_webview.c) and Chromium --app on
the same dev chat page, in the same run, all on one private session bus as
a desktop session would give them; --cpus LIST pins every program of
the run to those CPUs (taskset -c).

For each, over interleaved runs with fresh browsing data, it measures:
  - exec to window mapped (MapNotify of the first top-level window, seen by xev);
  - exec to DOMContentLoaded (the page's beacon arriving at the dev server);
  - PSS of the whole process tree when the page's load beacon arrives.
It prints the medians and the client's ratios to both, and where the time to
DOMContentLoaded goes: exec to the server's first accepted connection (process
start-up), to the page's request (TLS handshake and the request), and the rest
(the page's parse and scripts). Not part of the test
command: run it by hand (bench/run_linux_bench.sh)."""

import argparse
import base64
import hashlib
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "devserver"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from devserver import DevServer  # noqa: E402
from x11_session import VirtualDisplay, wait_until  # noqa: E402

PORT = 47443


class MapWatcher:
    """Timestamps (time.monotonic) of MapNotify events of the root's children."""

    def __init__(self, display):
        self._xev = subprocess.Popen(["xev", "-root", "-event", "substructure"], env=display.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.maps = []
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()
        time.sleep(0.5)  # xev selects its events before the first run starts

    def _read(self):
        for line in self._xev.stdout:
            if line.startswith("MapNotify"):
                self.maps.append(time.monotonic())

    def first_after(self, t0):
        later = [t for t in self.maps if t >= t0]
        return later[0] if later else None

    def stop(self):
        self._xev.terminate()
        self._xev.wait()


class SessionBus:
    """A private session bus, as a desktop session gives its programs. Without
    one GLib tries to autolaunch a bus (dbus-launch) in each WebKit process,
    a cost no user's session has."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self._daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                                        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            self.address = pipe.readline().strip()
        if not self.address:
            self.stop()
            raise RuntimeError("the session bus did not start")

    def stop(self):
        self._daemon.terminate()
        self._daemon.wait()


def bench_display():
    """A virtual display numbered away from the low numbers that parallel
    test sessions take: on a shared machine one session's display ending can
    remove the socket file of another's display of the same number, and a
    sandboxed web process (no abstract sockets in its network namespace)
    then cannot reach its own."""
    number = next(n for n in range(400 + os.getpid() % 400, 1000) if not os.path.exists(f"/tmp/.X{n}-lock"))
    return VirtualDisplay(display=f":{number}")


def process_tree(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                ppid = int(stat.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
        children.setdefault(ppid, []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def pss_kib(pid):
    total = 0
    for member in process_tree(pid):
        try:
            with open(f"/proc/{member}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass  # ended meanwhile
    return total


def cpu_ms_by_role(pid):
    """CPU time (user + system) so far of the root process, the WebKit web and
    network processes, and everything else in the tree."""
    ticks = os.sysconf("SC_CLK_TCK")
    roles = {"cpu_ui_ms": 0.0, "cpu_web_ms": 0.0, "cpu_net_ms": 0.0, "cpu_other_ms": 0.0}
    for member in process_tree(pid):
        try:
            with open(f"/proc/{member}/stat") as stat:
                head, tail = stat.read().rsplit(")", 1)
        except OSError:
            continue  # ended meanwhile
        comm, fields = head.split("(", 1)[1], tail.split()
        used = (int(fields[11]) + int(fields[12])) * 1000 / ticks
        role = ("cpu_ui_ms" if member == pid else "cpu_web_ms" if comm.startswith("WebKitWebProc")
                else "cpu_net_ms" if comm.startswith("WebKitNetwork") else "cpu_other_ms")
        roles[role] += used
    return roles


def spki_hash(cert_file):
    der = subprocess.run(["openssl", "x509", "-in", cert_file, "-pubkey", "-noout"], capture_output=True, check=True).stdout
    der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=der, capture_output=True,
                         check=True).stdout
    return base64.b64encode(hashlib.sha256(der).digest()).decode()


def measure(name, command, env, server, watcher):
    server.recorder.clear()
    t0 = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        loaded = wait_until(lambda: server.recorder.records("load"), 120, f"{name}: the load beacon")
        pss = pss_kib(process.pid)
        cpu = cpu_ms_by_role(process.pid)
        dcl = server.recorder.records("dcl")[0]["at"]
        connected = server.recorder.records("connection")[0]["at"]
        requested = next(r["at"] for r in server.recorder.records("request") if r["path"] == "/chat")
        mapped = wait_until(lambda: watcher.first_after(t0), 30, f"{name}: a mapped window")
        del loaded
        return {"mapped_ms": (mapped - t0) * 1000, "connect_ms": (connected - t0) * 1000,
                "request_ms": (requested - t0) * 1000, "dcl_ms": (dcl - t0) * 1000, "pss_mib": pss / 1024, **cpu}
    finally:
        stop_tree(process)


def stop_tree(process):
    """SIGTERM (each program ends cleanly on it), then whatever is left of its session."""
    process.terminate()
    try:
        process.wait(15)
    except subprocess.TimeoutExpired:
        pass
    # Helpers that outlive their parent (Chromium's zygotes) share its session.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def ratio_text(value, baseline):
    return f"{value / baseline:.2f}x" if baseline else "-"


CONTENDERS = ("bare", "orvel", "chromium")


def command_for(name, args, data, url, pin, display):
    if name == "chromium":
        env = dict(display.env, HOME=data)
        return env, [args.chromium, "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     f"--user-data-dir={data}/profile", f"--ignore-certificate-errors-spki-list={pin}",
                     f"--app={url}"]
    # Both WebKitGTK programs run with the same environment, and with WebKit's
    # own renderer choice, as a user's session would start them.
    env = dict(display.env, XDG_DATA_HOME=f"{data}/data", XDG_CACHE_HOME=f"{data}/cache")
    if name == "orvel":
        return env, [args.client]
    if name == "orvel-b":
        return env, [args.client_b]
    return env, [args.bare, url, os.path.join(args.certs, "ca.pem"), os.path.join(args.certs, "server.pem")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--client", default=os.path.join(ROOT, "build/linux-dev/platform/linux/orvel"))
    parser.add_argument("--bare", default=os.path.join(ROOT, "build/linux/bench/orvel_bare_webview"))
    parser.add_argument("--certs", default=os.path.join(ROOT, "build/linux-dev/dev-certs"))
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--client-b", help="a second client build to compare in the same runs (A/B of a change)")
    parser.add_argument("--json", action="store_true", help="print the medians as one JSON line at the end")
    parser.add_argument("--no-chromium", action="store_true", help="leave Chromium out (an A/B of two client builds)")
    parser.add_argument("--cpus", help="CPU list for taskset: pins every program of the run to it")
    parser.add_argument("--no-session-bus", action="store_true",
                        help="start the programs without a session bus (the bench's set-up before it had one)")
    args = parser.parse_args()
    if args.runs < 5:
        parser.error("at least 5 runs")

    server = DevServer(PORT, args.certs).start()
    display = bench_display()
    bus = None if args.no_session_bus else SessionBus()
    if bus:
        display.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
    watcher = MapWatcher(display)
    scratch = tempfile.mkdtemp(prefix="orvel-bench-")
    url = f"{server.origin}/chat"
    pin = spki_hash(os.path.join(args.certs, "server.pem"))
    contenders = tuple(c for c in CONTENDERS if not (args.no_chromium and c == "chromium"))
    contenders += ("orvel-b",) if args.client_b else ()
    results = {name: [] for name in contenders}
    out = sys.stderr if args.json else sys.stdout
    try:
        for run in range(args.runs):
            # Rotate who goes first so nobody always meets a warmer cache.
            order = contenders[run % len(contenders):] + contenders[:run % len(contenders)]
            for name in order:
                data = tempfile.mkdtemp(dir=scratch)
                env, command = command_for(name, args, data, url, pin, display)
                if args.cpus:
                    command = ["taskset", "-c", args.cpus, *command]
                sample = measure(name, command, env, server, watcher)
                results[name].append(sample)
                print(f"run {run + 1} {name:8s} mapped {sample['mapped_ms']:7.1f} ms  "
                      f"connection {sample['connect_ms']:7.1f} ms  request {sample['request_ms']:7.1f} ms  "
                      f"DCL {sample['dcl_ms']:7.1f} ms  PSS {sample['pss_mib']:7.1f} MiB", file=out, flush=True)
                time.sleep(1)
    finally:
        watcher.stop()
        if bus:
            bus.stop()
        display.stop()
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)

    medians = {name: {key: statistics.median(s[key] for s in results[name]) for key in results[name][0]}
               for name in contenders}
    if args.json:
        print(json.dumps({"runs": args.runs, "cpus": args.cpus, "cores": os.cpu_count(), "medians": medians}))
        return
    print(f"\nmedians over {args.runs} interleaved runs ({os.cpu_count()} cores, pinned to {args.cpus or 'none'})")
    print(f"{'':24s}{'bare':>9s}{'orvel':>9s}{'chromium':>9s}{'/bare':>8s}{'/chromium':>10s}  target")
    for key, label, target in (("mapped_ms", "exec -> window mapped ms", None),
                               ("connect_ms", "exec -> connection ms", None),
                               ("request_ms", "exec -> page request ms", None),
                               ("dcl_ms", "exec -> DCL ms", ("bare", 0.85)),
                               ("pss_mib", "PSS at load MiB", ("chromium", 0.60)),
                               ("cpu_ui_ms", "CPU ms at load: own", None),
                               ("cpu_web_ms", "  web process", None),
                               ("cpu_net_ms", "  network process", None),
                               ("cpu_other_ms", "  other processes", None)):
        m = {name: medians[name][key] if name in medians else 0.0 for name in CONTENDERS}
        verdict = ""
        if target and m[target[0]]:
            ratio = m["orvel"] / m[target[0]]
            verdict = f"<= {target[1]:.2f}x {target[0]} {'met' if ratio <= target[1] else 'MISSED'}"
        print(f"{label:24s}{m['bare']:9.1f}{m['orvel']:9.1f}{m['chromium']:9.1f}"
              f"{ratio_text(m['orvel'], m['bare']):>8s}{ratio_text(m['orvel'], m['chromium']):>10s}  {verdict}")
        if args.client_b:
            b = medians["orvel-b"][key]
            print(f"{'  client B':24s}{'':9s}{b:9.1f}{'':9s}"
                  f"{ratio_text(b, m['bare']):>8s}{ratio_text(b, m['chromium']):>10s}")


if __name__ == "__main__":
    main()
