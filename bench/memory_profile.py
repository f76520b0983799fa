#!/usr/bin/env python3
"""Where the memory goes at load: the dev client and the bare WebKitGTK
program (bench/bare_webview.c) on the same dev chat page, one after the
other with fresh browsing data. When the page's load beacon arrives it prints,
for every process of each tree, its PSS split into anonymous, file-backed
and shared memory, and the mappings that hold most of it.

Needs the builds of bench/run_linux_bench.sh. The dev server binds a fixed
port: on a shared machine run it in its own network namespace
  unshare -n sh -c 'ip link set lo up && python3 bench/memory_profile.py'"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import linux_client_vs_chromium as whole  # noqa: E402
from devserver import DevServer  # noqa: E402
from x11_session import wait_until  # noqa: E402

MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def rollup(pid):
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as lines:
        for line in lines:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                fields[parts[0].rstrip(":")] = int(parts[1])
    return fields


def pss_by_mapping(pid):
    """PSS in KiB per mapped file name, or per kind of anonymous memory."""
    totals, name = defaultdict(int), None
    with open(f"/proc/{pid}/smaps") as lines:
        for line in lines:
            found = MAPPING.match(line)
            if found:
                name = os.path.basename(found.group(1)) if found.group(1).startswith("/") else (found.group(1) or "[anon]")
            elif line.startswith("Pss:"):
                totals[name] += int(line.split()[1])
    return totals


def comm(pid):
    with open(f"/proc/{pid}/comm") as text:
        return text.read().strip()


def profile(name, command, env, server, top):
    server.recorder.clear()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        wait_until(lambda: server.recorder.records("load"), 120, f"{name}: the load beacon")
        time.sleep(0.5)  # the page's idle work after load, the same for both
        rows = []
        for pid in whole.process_tree(process.pid):
            try:
                rows.append((comm(pid), rollup(pid), pss_by_mapping(pid)))
            except OSError:
                pass  # ended meanwhile
    finally:
        process.terminate()
        process.wait()
    print(f"\n{name}: PSS at load, MiB")
    print(f"  {'process':18s}{'PSS':>8s}{'anon':>8s}{'file':>8s}{'shmem':>8s}")
    total = defaultdict(int)
    for process_name, fields, _ in rows:
        for key in ("Pss", "Pss_Anon", "Pss_File", "Pss_Shmem"):
            total[key] += fields.get(key, 0)
        print(f"  {process_name:18s}" + "".join(f"{fields.get(k, 0) / 1024:8.1f}"
                                                for k in ("Pss", "Pss_Anon", "Pss_File", "Pss_Shmem")))
    print(f"  {'all':18s}" + "".join(f"{total[k] / 1024:8.1f}" for k in ("Pss", "Pss_Anon", "Pss_File", "Pss_Shmem")))
    for process_name, _, mappings in rows:
        biggest = sorted(mappings.items(), key=lambda item: -item[1])[:top]
        print(f"  {process_name}: " + ", ".join(f"{mapping} {kib / 1024:.1f}" for mapping, kib in biggest))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--client", default=os.path.join(whole.ROOT, "build/linux-dev/platform/linux/orvel"))
    parser.add_argument("--bare", default=os.path.join(whole.ROOT, "build/linux/bench/orvel_bare_webview"))
    parser.add_argument("--certs", default=os.path.join(whole.ROOT, "build/linux-dev/dev-certs"))
    parser.add_argument("--top", type=int, default=8, help="mappings shown per process")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for both programs, to try a setting before building it in")
    args = parser.parse_args()
    args.chromium, args.client_b = "chromium", None

    server = DevServer(whole.PORT, args.certs).start()
    display = whole.bench_display()
    scratch = tempfile.mkdtemp(prefix="orvel-memory-")
    url = f"{server.origin}/chat"
    try:
        for name in ("bare", "orvel"):
            env, command = whole.command_for(name, args, tempfile.mkdtemp(dir=scratch), url, None, display)
            env.update(setting.split("=", 1) for setting in args.env)
            profile(name, command, env, server, args.top)
    finally:
        display.stop()
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
