#!/usr/bin/env python3
"""A working day in less than an hour: the dev client and Chromium --app side
by side on the real-size chat page (tools/devserver/big_chat.py), both with
notifications granted (the client's policy; a Chromium profile that allows it) and a desktop notification service (dunst on a private
session bus). The server pushes MESSAGES new messages over each page's
websocket, in blocks of 200: the first tenth with both windows shown, the
rest with both minimised (the page notifies while hidden). Every 2,000
messages, once both pages answered the last one, it samples the PSS of each
process tree, split by role; at the end it asks both pages for a full
garbage collection (the dev build's web process extension; Chromium's
--js-flags=--expose-gc) and samples again after SETTLE_S.

It prints the growth after the first 2,000 messages against Chromium's in
the same run. Not part of the test command; the dev server binds a fixed
port, so run it in its own network namespace:
  unshare -n sh -c 'ip link set lo up && python3 bench/day_in_an_hour.py'"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import linux_client_vs_chromium as whole  # noqa: E402
import big_chat  # noqa: E402
from devserver import DevServer  # noqa: E402
from notification_service import NotificationService  # noqa: E402
from x11_session import wait_until  # noqa: E402

BLOCK = 200
SAMPLE_EVERY = 2000
SETTLE_S = 20


def role(pid, root):
    if pid == root:
        return "main"
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as text:
            command = text.read().decode(errors="replace")
        with open(f"/proc/{pid}/comm") as text:
            comm = text.read().strip()
    except OSError:
        return None
    if comm.startswith("WebKitWebProc"):
        return "web"
    if comm.startswith("WebKitNetwork"):
        return "network"
    # Chromium's helpers rewrite their command line into one string.
    kind = re.search(r"--type=([a-z-]+)", command)
    if kind:
        return {"renderer": "web", "gpu-process": "gpu"}.get(kind.group(1), kind.group(1))
    return "other"


def pss_by_role(root):
    """PSS in MiB per role, and the anonymous part of the tree's PSS: what
    the processes made themselves, apart from the files they map (whose pages
    come and go with the machine's page cache)."""
    roles, anon = {}, 0
    for pid in whole.process_tree(root):
        name = role(pid, root)
        fields = {}
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    parts = line.split()
                    if len(parts) == 3:
                        fields[parts[0]] = int(parts[1])
        except OSError:
            continue
        if name:
            roles[name] = roles.get(name, 0) + fields.get("Pss:", 0) / 1024
            anon += (fields.get("Pss_Anon:", 0) + fields.get("Pss_Shmem:", 0)) / 1024
    return roles, anon


class NotifyCounter:
    """Notify calls on the bus by the application name they give."""

    def __init__(self, address):
        self._monitor = subprocess.Popen(
            ["dbus-monitor", "--address", address,
             "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.by_app = {}
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        expecting = False
        for line in self._monitor.stdout:
            if "member=Notify" in line:
                expecting = True
            elif expecting and line.strip().startswith("string "):
                app = line.strip()[len("string "):].strip('"')
                self.by_app[app] = self.by_app.get(app, 0) + 1
                expecting = False

    def stop(self):
        self._monitor.terminate()
        self._monitor.wait()


def chromium_profile(data):
    """A fresh profile that lets pages notify, as the client's policy does for the chat page."""
    os.makedirs(f"{data}/profile/Default")
    with open(f"{data}/profile/Default/Preferences", "w") as prefs:
        json.dump({"profile": {"default_content_setting_values": {"notifications": 1}}}, prefs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--messages", type=int, default=20_000)
    parser.add_argument("--rate", type=float, default=100, help="messages per second pushed to each page")
    parser.add_argument("--client", default=os.path.join(whole.ROOT, "build/linux-dev/platform/linux/orvel"))
    parser.add_argument("--certs", default=os.path.join(whole.ROOT, "build/linux-dev/dev-certs"))
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--cpus", help="CPU list for taskset: pins both programs")
    args = parser.parse_args()
    args.bare, args.client_b = None, None
    if args.messages % SAMPLE_EVERY:
        parser.error(f"--messages must be a multiple of {SAMPLE_EVERY}")

    server = DevServer(whole.PORT, args.certs, big_page=True).start()
    big = server.big
    display = whole.bench_display()
    notifications = NotificationService(display)
    counter = NotifyCounter(notifications.env["DBUS_SESSION_BUS_ADDRESS"])
    scratch = tempfile.mkdtemp(prefix="orvel-day-")
    url = f"{server.origin}/chat"
    pin = whole.spki_hash(os.path.join(args.certs, "server.pem"))
    processes, samples = {}, []
    logs = {name: tempfile.TemporaryFile() for name in ("orvel", "chromium")}
    try:
        for name in ("orvel", "chromium"):
            data = tempfile.mkdtemp(dir=scratch)
            env, command = whole.command_for(name, args, data, url, pin, display)
            env["DBUS_SESSION_BUS_ADDRESS"] = notifications.env["DBUS_SESSION_BUS_ADDRESS"]
            if name == "chromium":
                chromium_profile(data)
                command.insert(-1, "--js-flags=--expose-gc")
            if args.cpus:
                command = ["taskset", "-c", args.cpus, *command]
            processes[name] = subprocess.Popen(command, env=env, stdout=logs[name], stderr=subprocess.STDOUT,
                                               start_new_session=True)
        wait_until(lambda: len(server.recorder.records("rendered")) == 2, 120, "both pages rendered")
        wait_until(lambda: len(big.sockets()) == 2, 60, "both pages' websockets")
        socket_of = {name: next(s for s in big.sockets() if ("Chrome/" in s.user_agent) == (name == "chromium"))
                     for name in processes}
        windows = {name: wait_until(lambda: display.visible_windows(p.pid), 60, f"{name}'s window")[0]
                   for name, p in processes.items()}
        allowed = [r.get("notification") for r in server.recorder.records("rendered")]
        if allowed != ["granted", "granted"]:
            raise AssertionError(f"both pages should be allowed to notify: {allowed}")

        def show(shown):
            for window in windows.values():
                display.run("xdotool", "windowactivate" if shown else "windowminimize", str(window))
            wait_until(lambda: all(s.visible == shown for s in socket_of.values()), 30,
                       f"both pages to see themselves {'shown' if shown else 'hidden'}")

        def push(count):
            # Paced, and each block waits for both pages' answers, so neither falls behind.
            last = None
            for _ in range(0, count, 10):
                last = big.push(10)
                time.sleep(10 / args.rate)
            if not big_chat.wait_acked(big, 2, last, 120):
                raise AssertionError(f"a page stopped answering before message {last}: " + ", ".join(
                    f"{name} answered {socket.acked}" for name, socket in socket_of.items()))

        def sample(at):
            row = {"messages": at, "on the bus": dict(counter.by_app),
                   "hidden": {name: socket_of[name].hidden for name in processes},
                   "notified": {name: socket_of[name].notified for name in processes}}
            time.sleep(1)  # the last answers' work settles
            for name, process in processes.items():
                row[name], row[name + " anon"] = pss_by_role(process.pid)
            samples.append(row)
            print(f"{at:6d} messages  " + "  ".join(
                f"{name} {sum(row[name].values()):6.1f} MiB, anon {row[name + ' anon']:6.1f} ("
                + ", ".join(f"{r} {v:.1f}" for r, v in sorted(row[name].items())) + ")"
                for name in processes) + "  arrived hidden / notifications: " + ", ".join(
                f"{name} {row['hidden'][name]} / {row['notified'][name]}" for name in processes)
                + f"; Notify calls on the bus {row['on the bus']}", flush=True)
            for name, process in processes.items():
                if process.poll() is not None:
                    raise AssertionError(f"{name} ended with {process.returncode}")

        started = time.monotonic()
        sample(0)
        for done in range(BLOCK, args.messages + 1, BLOCK):
            show(True)
            push(BLOCK // 10)
            show(False)
            push(BLOCK - BLOCK // 10)
            if done % SAMPLE_EVERY == 0:
                sample(done)
        wall = time.monotonic() - started
        before = {s.user_agent: s.collections for s in big.sockets()}
        big.ask_collection()
        wait_until(lambda: all(s.collections > before[s.user_agent] for s in big.sockets()), 60, "the collections")
        time.sleep(SETTLE_S)
        sample(-1)
    finally:
        for process in processes.values():
            whole.stop_tree(process)
        # What the client said of the notification service (WebKit's warnings).
        logs["orvel"].seek(0)
        for line in logs["orvel"].read().decode(errors="replace").splitlines():
            if "otification" in line:
                print("client:", line.strip())
        counter.stop()
        notifications.stop()
        display.stop()
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)

    first = next(s for s in samples if s["messages"] == SAMPLE_EVERY)
    last = next(s for s in samples if s["messages"] == args.messages)
    collected = samples[-1]
    print(f"\n{args.messages} messages in {wall:.0f} s ({os.cpu_count()} cores); PSS of each process tree, MiB")
    print(f"{'':34s}{'orvel':>9s}{'chromium':>10s}{'ratio':>8s}{'orvel anon':>12s}{'chromium anon':>15s}")
    for label, row in ((f"at {SAMPLE_EVERY} messages", first), (f"at {args.messages} messages", last),
                       (f"after a full GC + {SETTLE_S} s", collected)):
        o, c = sum(row["orvel"].values()), sum(row["chromium"].values())
        print(f"{label:34s}{o:9.1f}{c:10.1f}{o / c:7.2f}x{row['orvel anon']:12.1f}{row['chromium anon']:15.1f}")
    for name in processes:
        grown = sum(last[name].values()) / sum(first[name].values()) - 1
        anon = last[name + " anon"] / first[name + " anon"] - 1
        roles = ", ".join(f"{r} {last[name].get(r, 0) - first[name].get(r, 0):+.1f}" for r in sorted(last[name]))
        print(f"growth after {SAMPLE_EVERY}, {name}: PSS {grown * 100:+.1f} %, anonymous {anon * 100:+.1f} % "
              f"({roles} MiB)")


if __name__ == "__main__":
    main()
