#!/usr/bin/env python3
"""Every performance figure in one table, each with its ratio to the baseline
measured in the same invocation: the size of build/windows orvel.exe (when it
has been built), the bridge's round trip against a bare echo, and the client's
start-up and memory against a bare WebKitGTK program and Chromium --app.
Also names the machine: cores, CPU model and the load average before and
after the run (the machine may be shared). Run it through
bench/run_linux_bench.sh, which builds what it measures."""

import argparse
import json
import os
import platform
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE = os.path.join(ROOT, "build/windows/platform/windows/orvel.exe")
BRIDGE_BENCH = os.path.join(ROOT, "build/linux/bench/orvel_bridge_roundtrip_bench")
EXE_LIMIT = 1_000_000


def cpu_model():
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown"


def load_average():
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def last_json_line(output):
    return json.loads([line for line in output.splitlines() if line.startswith("{")][-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bridge-rounds", type=int, default=9)
    parser.add_argument("--runs", type=int, default=7, help="runs of each program in the whole-client bench")
    parser.add_argument("--cpus", help="CPU list: pins every program of the whole-client bench (taskset -c)")
    args = parser.parse_args()

    load_before = load_average()
    print("bridge round trip ...", file=sys.stderr, flush=True)
    bridge = last_json_line(subprocess.run(["xvfb-run", "-a", BRIDGE_BENCH, "--json", "--rounds", str(args.bridge_rounds)],
                                           capture_output=True, text=True, check=True).stdout)
    print("whole client ...", file=sys.stderr, flush=True)
    client = last_json_line(subprocess.run([sys.executable, os.path.join(ROOT, "bench/linux_client_vs_chromium.py"),
                                            "--json", "--runs", str(args.runs),
                                            *(["--cpus", args.cpus] if args.cpus else [])],
                                           stdout=subprocess.PIPE, text=True, check=True).stdout)["medians"]
    load_after = load_average()

    rows = []  # (figure, ours, baseline, ratio, target)
    if os.path.exists(EXE):
        size = os.path.getsize(EXE)
        rows.append(("orvel.exe bytes", f"{size:,}", f"{EXE_LIMIT:,} (limit)", size / EXE_LIMIT, "< 1.00x"))
    else:
        rows.append(("orvel.exe bytes", "not built", "", None, "< 1.00x"))
    for mode in ("sequential", "concurrent"):
        ours, echo = bridge["bridge"][mode], bridge["echo"][mode]
        rows.append((f"bridge calls/s, {mode}", f"{ours:,.0f}", f"{echo:,.0f} (bare echo)", ours / echo, ">= 0.95x"))
    both, bare_only = ("bare", "chromium"), ("bare",)
    names = {"bare": "bare WebKitGTK", "chromium": "Chromium --app"}
    targets = {("dcl_ms", "bare"): "<= 0.85x", ("pss_mib", "chromium"): "<= 0.60x"}
    # The start-up split and the CPU time at load say where the time goes;
    # Chromium's processes do not split the same way, so those rows have
    # the bare program alone.
    for key, label, baselines in (("mapped_ms", "exec -> window mapped ms", both),
                                  ("connect_ms", "exec -> first connection ms", bare_only),
                                  ("request_ms", "exec -> page request ms", bare_only),
                                  ("dcl_ms", "exec -> DOMContentLoaded ms", both),
                                  ("pss_mib", "PSS at load MiB", both),
                                  ("cpu_ui_ms", "CPU at load ms, own process", bare_only),
                                  ("cpu_web_ms", "CPU at load ms, web process", bare_only),
                                  ("cpu_net_ms", "CPU at load ms, network", bare_only)):
        ours = client["orvel"][key]
        for baseline in baselines:
            theirs = client[baseline][key]
            rows.append((label, f"{ours:,.1f}", f"{theirs:,.1f} ({names[baseline]})", ours / theirs,
                         targets.get((key, baseline), "")))

    pinned = f", the whole-client bench pinned to CPUs {args.cpus}" if args.cpus else ""
    print(f"machine: {os.cpu_count()} cores{pinned}, {cpu_model()}; load average (1, 5, 15 min) "
          f"{load_before} before, {load_after} after; shared with other builds: figures are medians of "
          f"interleaved rounds ({args.bridge_rounds} bridge rounds, {args.runs} runs of each program)")
    print()
    print(f"| {'figure':30s} | {'orvel':>11s} | {'baseline':>30s} | {'ratio':>6s} | {'target':8s} |")
    print(f"|{'-' * 32}|{'-' * 12}:|{'-' * 31}:|{'-' * 7}:|{'-' * 10}|")
    for figure, ours, baseline, ratio, target in rows:
        shown = "" if ratio is None else f"{ratio:.2f}x"
        print(f"| {figure:30s} | {ours:>11s} | {baseline:>30s} | {shown:>6s} | {target:8s} |")


if __name__ == "__main__":
    main()
