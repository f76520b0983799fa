#!/usr/bin/env python3
"""How soon the chat page returns once the chat service answers again: this
client (cheap connection checks every 3 s that reload once one passes)
against a build of today's schedule (reloads 2, 4, 8, 16, 32, 60 s apart),
in the same run.

Each run starts a client with no server listening, waits for its first
failed load, keeps the service down for one of a fixed set of outage
lengths, starts the dev chat server, and times the server's start to the
chat page's DOMContentLoaded beacon. Clients alternate run by run; the
figure is each client's median and the ratio of the medians.

    unshare -n sh -c 'ip link set lo up && python3 bench/offline_return.py \\
        --baseline /path/to/baseline/build/linux-dev/platform/linux/orvel'

The baseline is a linux-dev build of the commit before the offline page
(e.g. from `git archive <commit> | tar -x -C DIR`); --client defaults to
this tree's linux-dev build."""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "devserver"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import dev_certs  # noqa: E402
from devserver import DevServer  # noqa: E402
from x11_session import Client, VirtualDisplay, wait_until  # noqa: E402

PORT = 47443
# Seconds the service stays down after the first failed load: spread over
# today's back-off so that no one phase of either schedule decides.
OUTAGES = (3, 5, 7, 10, 13, 17, 21, 26)


def zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def one_run(binary, display, certs, outage):
    data_root = tempfile.mkdtemp(prefix="orvel-offline-bench-")
    client, server = Client(binary, display, data_root), None
    try:
        wait_until(lambda: "could not be reached" in client.output(), 60, "the first failed load")
        time.sleep(outage)
        server = DevServer(PORT, certs).start()
        up = time.monotonic()
        while not server.recorder.records("dcl"):
            if time.monotonic() - up > 40:
                raise AssertionError("the chat page did not return within 40 s:\n" + client.output()[-3000:])
            time.sleep(0.02)
        return time.monotonic() - up
    finally:
        # The client first: a server stopped while a client holds a
        # connection keeps its port, and the next client's load would hang.
        helpers = [pid for pid, _ in client.descendants()]
        client.process.terminate()  # SIGTERM: the client ends its WebKit processes itself
        try:
            client.process.wait(15)
        except Exception:
            pass
        client.stop()
        # The next client starts only once this one's sandboxed helpers are
        # gone: on a busy machine a new sandbox beside dying ones may fail.
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline and any(os.path.exists(f"/proc/{pid}") and not zombie(pid) for pid in helpers):
            time.sleep(0.1)
        if server:
            server.stop()
        shutil.rmtree(data_root, True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--client", default=os.path.join(ROOT, "build/linux-dev/platform/linux/orvel"))
    parser.add_argument("--baseline", required=True, help="a linux-dev client with today's retry schedule")
    parser.add_argument("--certs", default=os.path.join(ROOT, "build/linux-dev/dev-certs"))
    parser.add_argument("--outages", type=lambda text: [int(v) for v in text.split(",")], default=list(OUTAGES),
                        help="comma-separated outage lengths in seconds")
    args = parser.parse_args()
    dev_certs.ensure_certs(args.certs)
    display = VirtualDisplay()
    times = {"offline checks": [], "today's schedule": []}
    try:
        for outage in args.outages:
            for name, binary in (("offline checks", args.client), ("today's schedule", args.baseline)):
                for attempt in range(5):
                    try:
                        seconds = one_run(binary, display, args.certs, outage)
                        break
                    except AssertionError as failure:
                        # A loaded machine sometimes fails WebKit's start of a
                        # sandboxed web process, which ends the client: run again.
                        print(f"  {name}: run failed, again ({str(failure).splitlines()[-1]})", file=sys.stderr)
                else:
                    raise AssertionError(f"{name}: five runs failed at outage {outage} s")
                times[name].append(seconds)
                print(f"  {name:17} outage {outage:2} s: back {seconds:5.2f} s after the service", file=sys.stderr)
    finally:
        display.stop()
    new, old = (statistics.median(times[k]) for k in ("offline checks", "today's schedule"))
    print(f"| chat page back after the service answers (median of {len(args.outages)}) | {new:.2f} s | {old:.2f} s | "
          f"{new / old:.2f} |")


if __name__ == "__main__":
    main()
