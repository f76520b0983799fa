#!/usr/bin/env python3
"""Start-up on the real-size chat page (tools/devserver/big_chat.py: about
4 MB of script in ES modules, 500 stored messages, 5 % with an image): the
dev client, the bare WebKitGTK program (bench/bare_webview.c) and Chromium
--app with its own profile, over interleaved rounds, on one private session bus. Each round starts every
program twice on the same browsing data: cold (fresh folders) and warm (the
cold start's cache, cookies and IndexedDB). Measured: exec to the page's
DOMContentLoaded beacon and exec to its "rendered" beacon (the stored
messages are in the list and a frame has passed), the requests the page made
(a warm start served from the cache makes only the page's own conditional
request), and the PSS of the process tree at "rendered".

--cpus LIST pins every program of the run (taskset -c LIST). Not part of the
test command; the dev server binds a fixed port, so run it in its own
network namespace:
  unshare -n sh -c 'ip link set lo up && python3 bench/real_page_startup.py --rounds 5'"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import linux_client_vs_chromium as whole  # noqa: E402
from devserver import DevServer  # noqa: E402
from x11_session import wait_until  # noqa: E402

CONTENDERS = ("bare", "orvel", "chromium")
SETTLE_S = 1.5  # after "rendered": the cache and storage writes finish before the program is stopped


def pinned(command, cpus):
    return ["taskset", "-c", cpus, *command] if cpus else command


def start_once(name, command, env, server, log):
    server.recorder.clear()
    t0 = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)

    def rendered_or_failed():
        if process.poll() is not None:
            log.seek(0)
            raise AssertionError(f"{name} ended with {process.returncode}: {log.read().decode(errors='replace')}")
        failed = server.recorder.records("render-failed")
        if failed:
            raise AssertionError(f"{name}: the page failed: {failed[0].get('error')}")
        return server.recorder.records("rendered")

    try:
        rendered = wait_until(rendered_or_failed, 120, f"{name}: the rendered beacon")[0]
        pss = whole.pss_kib(process.pid)
        dcl = wait_until(lambda: server.recorder.records("dcl"), 30, f"{name}: the DCL beacon")[0]
        requests = [r["path"] for r in server.recorder.records("request")]
        time.sleep(SETTLE_S)
        return {"dcl_ms": (dcl["at"] - t0) * 1000, "rendered_ms": (rendered["at"] - t0) * 1000,
                "pss_mib": pss / 1024, "requests": len(requests), "count": rendered.get("count"),
                "source": rendered.get("source")}
    finally:
        whole.stop_tree(process)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpus", help="CPU list for taskset: pins every program of the run")
    parser.add_argument("--client", default=os.path.join(whole.ROOT, "build/linux-dev/platform/linux/orvel"))
    parser.add_argument("--bare", default=os.path.join(whole.ROOT, "build/linux/bench/orvel_bare_webview"))
    parser.add_argument("--certs", default=os.path.join(whole.ROOT, "build/linux-dev/dev-certs"))
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--client-b", help="a second client build in the same rounds (A/B of a change)")
    parser.add_argument("--no-chromium", action="store_true")
    parser.add_argument("--json", action="store_true", help="print the medians as one JSON line at the end")
    args = parser.parse_args()

    server = DevServer(whole.PORT, args.certs, big_page=True).start()
    display = whole.bench_display()
    bus = whole.SessionBus()
    display.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
    scratch = tempfile.mkdtemp(prefix="orvel-real-page-")
    url = f"{server.origin}/chat"
    pin = whole.spki_hash(os.path.join(args.certs, "server.pem"))
    contenders = tuple(c for c in CONTENDERS if not (args.no_chromium and c == "chromium"))
    contenders += ("orvel-b",) if args.client_b else ()
    results = {(name, start): [] for name in contenders for start in ("cold", "warm")}
    out = sys.stderr if args.json else sys.stdout
    print(f"page: {server.big.script_bytes() / 1e6:.2f} MB of script, {os.cpu_count()} cores, "
          f"pinned to {args.cpus or 'none'}", file=out, flush=True)
    try:
        for round_ in range(args.rounds):
            order = contenders[round_ % len(contenders):] + contenders[:round_ % len(contenders)]
            for name in order:
                data = tempfile.mkdtemp(dir=scratch)
                env, command = whole.command_for(name, args, data, url, pin, display)
                for start in ("cold", "warm"):
                    with tempfile.TemporaryFile() as log:
                        sample = start_once(name, pinned(command, args.cpus), env, server, log)
                    results[(name, start)].append(sample)
                    print(f"round {round_ + 1} {name:8s} {start}  DCL {sample['dcl_ms']:7.1f} ms  rendered "
                          f"{sample['rendered_ms']:7.1f} ms  requests {sample['requests']:3d}  PSS "
                          f"{sample['pss_mib']:6.1f} MiB  ({sample['count']} from {sample['source']})",
                          file=out, flush=True)
                    time.sleep(0.5)
                shutil.rmtree(data, ignore_errors=True)
    finally:
        bus.stop()
        display.stop()
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)

    keys = ("dcl_ms", "rendered_ms", "pss_mib", "requests")
    medians = {f"{name}/{start}": {key: statistics.median(s[key] for s in samples) for key in keys}
               for (name, start), samples in results.items()}
    if args.json:
        print(json.dumps({"rounds": args.rounds, "cpus": args.cpus, "cores": os.cpu_count(), "medians": medians}))
        return
    print(f"\nmedians over {args.rounds} interleaved rounds ({os.cpu_count()} cores, pinned to {args.cpus or 'none'})")
    print(f"{'':22s}" + "".join(f"{name:>10s}" for name in contenders) + f"{'/bare':>8s}{'/chromium':>10s}")
    for start in ("cold", "warm"):
        for key, label in (("dcl_ms", "DCL ms"), ("rendered_ms", "rendered ms"), ("pss_mib", "PSS MiB"),
                           ("requests", "requests")):
            m = {name: medians[f"{name}/{start}"][key] for name in contenders}
            bare = whole.ratio_text(m["orvel"], m["bare"]) if "bare" in m else "-"
            chromium = whole.ratio_text(m["orvel"], m["chromium"]) if "chromium" in m else "-"
            print(f"{start + ' ' + label:22s}" + "".join(f"{m[name]:10.1f}" for name in contenders)
                  + f"{bare:>8s}{chromium:>10s}")


if __name__ == "__main__":
    main()
