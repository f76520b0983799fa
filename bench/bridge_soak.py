#!/usr/bin/env python3
"""The bridge soak at bench size: the dev/test client under Xvfb, a local page
making 100,000 bridge calls (blocks awaited one by one and blocks sent all at
once, granted and refused, every answer checked), and what it cost: calls per
second as the page measured them, and the resident memory of the client
process and of its web content process (all of it, and its anonymous part:
the rest is pages of mapped files) before the run, right after it, and
once the page has dropped every reference to the run and forced a full
JavaScriptCore collection, and once more after the same run again in the same
page (what a leak would add twice) (the dev/test build loads a web process extension,
tests/e2e/web_extension, that gives pages orvelTestCollectGarbage()). Without
the extension it waits IDLE_S seconds for the collector's own timers instead.

Run in a private network namespace, as the e2e tier (the dev server binds a
fixed port):
    unshare -n sh -c 'ip link set lo up && python3 bench/bridge_soak.py [calls]'"""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import bridge_soak  # noqa: E402
from e2e_session import CLIENT, Session  # noqa: E402
from x11_session import Client, wait_until  # noqa: E402

BURST = 250
ROUNDS = 2
IDLE_S = 20
SETTLE_S = 20  # after a forced collection: time for the allocator to hand freed pages back


def rss_kib(pid):
    """Resident KiB and its anonymous part (the rest is mapped files' pages)."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            parts = line.split()
            if len(parts) == 3:
                fields[parts[0]] = int(parts[1])
    return fields.get("Rss:", 0), fields.get("Anonymous:", 0)


def web_process(client):
    # Sandboxed, the web process is bubblewrap's child, not the client's.
    pids = [pid for pid, name in client.descendants() if name.startswith("WebKitWebProces")]
    return pids[0] if pids else None


def sample(client):
    web = web_process(client)
    return rss_kib(client.process.pid), rss_kib(web) if web else (0, 0)


def mib(kib):
    return kib / 1024


def main():
    calls = int(sys.argv[1]) if len(sys.argv) > 1 else 100_000
    session = Session()
    session.start()
    data_root = None
    client = None
    try:
        import tempfile
        data_root = tempfile.mkdtemp(prefix="orvel-soak-bench-")
        client = Client(CLIENT, session.display, data_root)
        server = session.server
        wait_until(lambda: server.recorder.records("load"), 60, "the chat page")
        time.sleep(2)  # let the first page settle before the baseline
        before = sample(client)
        started = time.monotonic()
        bridge_soak.start(server, calls, BURST, ROUNDS)
        done = bridge_soak.wait_done(server, 3600)
        wall = time.monotonic() - started
        after = sample(client)
        wait_until(lambda: server.recorder.records("soak-released"), 120, "the page to drop the run")
        forced = bool(server.recorder.records("soak-released")[-1].get("collected"))
        time.sleep(SETTLE_S if forced else IDLE_S)
        collected = sample(client)
        # The same run again in the same page: a leak grows again by as much;
        # memory the first run left to its allocators for reuse does not.
        bridge_soak.next_round(server, 1)
        wait_until(lambda: len(server.recorder.records("soak-released")) == 2, 3600, "the second run")
        time.sleep(SETTLE_S if forced else IDLE_S)
        again = sample(client)
        found = bridge_soak.answers(server, calls)
        wrong = bridge_soak.wrong_answers(found)
        session.display.close(client.window)
        status = client.wait_exit(60)
    finally:
        if client:
            client.stop()
        session.stop()
        if data_root:
            import shutil
            shutil.rmtree(data_root, ignore_errors=True)

    print(f"bridge soak: {calls} calls ({done['sequential']} awaited one by one, {done['concurrent']} "
          f"in blocks of {BURST} at once)")
    print(f"  answers: {calls - len(wrong)} exact, {len(wrong)} wrong or missing; client exit status {status}")
    print(f"  calls/s (page clock): {calls / (done['elapsedMs'] / 1000):.0f}; wall time incl. reporting {wall:.1f} s")
    last = "forced GC" if forced else f"idle {IDLE_S} s"
    print(f"  RSS MiB                      before    after  {last:>9}  growth   after a 2nd run, {last}")
    for name, index in (("client process", 0), ("web process", 1)):
        for part, label in ((0, ""), (1, "  anonymous")):
            b, a, c, d = before[index][part], after[index][part], collected[index][part], again[index][part]
            print(f"  {name + label:<27} {mib(b):7.1f}  {mib(a):7.1f}  {mib(c):8.1f}  {mib(c - b):+7.1f}   "
                  f"{mib(d):7.1f} ({mib(d - c):+.1f})")
    return 0 if not wrong and status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
