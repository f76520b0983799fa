"""A desktop notification service of the test's own: a private session bus
with dunst on it, and a monitor that records every Notify call on the bus
(its summary and body). Clicks go through dunst itself (dunstctl)."""

import os
import re
import subprocess
import tempfile
import threading

from x11_session import stop_process, wait_until


class NotificationService:
    def __init__(self, display):
        self._processes = []
        self._home = tempfile.TemporaryDirectory(prefix="orvel-dunst-")
        self.notified = []  # (summary, body) of each Notify call, in order
        try:
            read_end, write_end = os.pipe()
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                                   pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._processes.append(bus)
            os.close(write_end)
            with os.fdopen(read_end) as pipe:
                address = pipe.readline().strip()
            if not address:
                raise RuntimeError("the session bus did not start")
            self.env = dict(display.env, DBUS_SESSION_BUS_ADDRESS=address, HOME=self._home.name,
                            XDG_CONFIG_HOME=os.path.join(self._home.name, "config"))
            self._monitor = subprocess.Popen(
                ["dbus-monitor", "--address", address,
                 "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"],
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            self._processes.append(self._monitor)
            self._reader = threading.Thread(target=self._read_monitor, daemon=True)
            self._reader.start()
            self._processes.append(subprocess.Popen(["dunst"], env=self.env, stdout=subprocess.DEVNULL,
                                                    stderr=subprocess.DEVNULL))
            wait_until(self._serving, 30, "dunst to own org.freedesktop.Notifications")
        except BaseException:
            self.stop()
            raise

    def _serving(self):
        return subprocess.run(["dunstctl", "is-paused"], env=self.env, capture_output=True, timeout=30).returncode == 0

    def _read_monitor(self):
        # Notify's arguments: app name, replaces id, icon, summary, body, ...
        strings = None
        for line in self._monitor.stdout:
            if "member=Notify" in line:
                strings = []
            elif strings is not None:
                match = re.match(r'\s+string "(.*)"$', line)
                if match:
                    strings.append(match.group(1))
                if len(strings) == 4:
                    self.notified.append((strings[2], strings[3]))
                    strings = None

    def click_newest(self):
        """What a click on the notification on screen does: its default action."""
        subprocess.run(["dunstctl", "action", "0"], env=self.env, check=True, timeout=30)

    def stop(self):
        for process in reversed(self._processes):
            stop_process(process)
        self._processes = []
        if getattr(self, "_monitor", None):
            self._monitor.stdout.close()
        self._home.cleanup()
