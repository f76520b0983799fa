"""A virtual X display with a window manager, and what the tests ask of it:
window lookup, geometry, properties and close requests, through the
standard X tools (xdotool, xwininfo, xprop, wmctrl)."""

import os
import re
import subprocess
import threading
import tempfile
import time


def wait_until(predicate, timeout, what):
    """Polls predicate until it returns a true value; fails after timeout seconds.
    The timeout only guards against hangs: nothing is asserted about speed."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


def stop_process(process):
    """Asks a helper process to end, and kills it after 10 s."""
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class VirtualDisplay:
    """Xvfb on a free display number (or the one given, ":N"), with openbox
    managing its windows."""

    def __init__(self, width=1920, height=1080, display=None):
        read_end, write_end = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", *([display] if display else []), "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self._wm = None
        try:
            with os.fdopen(read_end) as pipe:
                number = pipe.readline().strip()
            if not number:
                raise RuntimeError("Xvfb did not start")
            self.name = f":{number}"
            self.env = dict(os.environ, DISPLAY=self.name)
            self._wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
            wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                       30, "openbox to manage the display")
        except BaseException:
            self.stop()  # a failed set-up leaves neither the display nor the window manager behind
            raise

    def stop(self):
        for process in (self._wm, self._xvfb):
            if process is not None:
                stop_process(process)

    def run(self, *args):
        # An X tool that hangs on a display gone bad fails the test, not the tier.
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=60).stdout

    def xprop_root(self, name):
        return self.run("xprop", "-root", name)

    def work_area(self):
        values = [int(v) for v in re.findall(r"\d+", self.xprop_root("_NET_WORKAREA").split("=", 1)[1])]
        return tuple(values[:4])  # x, y, width, height of the first desktop

    def visible_windows(self, pid):
        """Mapped top-level windows of a process (X window ids)."""
        return [int(w) for w in self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()]

    def override_windows(self):
        """Mapped override-redirect windows on the display: GTK's menus."""
        tree = self.run("xwininfo", "-root", "-children")
        found = []
        for window in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.M):
            attributes = self.run("xwininfo", "-id", window)
            if "Map State: IsViewable" in attributes and "Override Redirect State: yes" in attributes:
                found.append(window)
        return found

    def property(self, window, name):
        return self.run("xprop", "-id", str(window), name)

    def title(self, window):
        match = re.search(r'= "(.*)"', self.property(window, "_NET_WM_NAME"))
        return match.group(1) if match else None

    def geometry(self, window):
        """Client area position and size, and the frame extents (left, right, top, bottom)."""
        info = self.run("xwininfo", "-id", str(window))
        field = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        extents = [int(v) for v in re.findall(r"\d+", self.property(window, "_NET_FRAME_EXTENTS").split("=")[-1])]
        return {"x": field("Absolute upper-left X"), "y": field("Absolute upper-left Y"),
                "width": field("Width"), "height": field("Height"),
                "frame": tuple(extents) if len(extents) == 4 else None}

    def icon_sizes(self, window):
        """The (width, height) of every picture in _NET_WM_ICON, in order."""
        # xprop reads at most about 500 kB of a property unless told more.
        listing = self.run("xprop", "-len", "4000000", "-id", str(window), "_NET_WM_ICON")
        found = re.findall(r"Icon \((\d+) x (\d+)\)", listing)
        return [(int(w), int(h)) for w, h in found]

    def min_size(self, window):
        match = re.search(r"program specified minimum size: (\d+) by (\d+)", self.property(window, "WM_NORMAL_HINTS"))
        return (int(match.group(1)), int(match.group(2))) if match else None

    def request_size(self, window, width, height):
        self.run("xdotool", "windowsize", str(window), str(width), str(height))

    def click(self, window, x, y):
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def screenshot(self, window, path):
        """The window with its frame, as a PNG at `path`."""
        self.run("import", "-frame", "-window", str(window), path)

    def copied_text(self, window):
        """What the user gets by selecting all of the window's page and copying it."""
        self.run("xdotool", "windowactivate", "--sync", str(window))
        self.run("xdotool", "key", "--clearmodifiers", "ctrl+a", "ctrl+c")
        read = ("import gi; gi.require_version('Gtk', '3.0'); from gi.repository import Gtk, Gdk; "
                "print(Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text() or '')")
        return self.run("/usr/bin/python3", "-c", read)

    def close(self, window):
        """Asks the window manager to close the window, as its close button does."""
        self.run("wmctrl", "-i", "-c", hex(window))

    def minimize(self, window):
        self.run("xdotool", "windowminimize", "--sync", str(window))

    def active_window(self):
        found = self.run("xdotool", "getactivewindow").split()
        return int(found[0]) if found else None

    def is_hidden(self, window):
        return "_NET_WM_STATE_HIDDEN" in self.property(window, "_NET_WM_STATE")


def drag_file_onto(display, window, path):
    """Drags `path` from another X client (drag_source.py, with the system
    Python's PyGObject) onto the middle of `window`; returns what the source
    said ("data-requested", "drag-end ok" or "drag-end failed")."""
    here = os.path.dirname(os.path.abspath(__file__))
    source = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "drag_source.py"), path],
                              env=display.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    said = []
    reader = threading.Thread(target=lambda: said.extend(line.strip() for line in source.stdout), daemon=True)
    reader.start()
    try:
        wait_until(lambda: "ready" in said, 30, "the drag source window")
        source_window = wait_until(lambda: display.visible_windows(source.pid), 30, "the drag source window")[0]
        target = display.geometry(window)
        display.run("xdotool", "mousemove", "--window", str(source_window), "100", "60", "mousedown", "1")
        start_x, start_y = 100, 60
        end_x, end_y = target["x"] + 600, target["y"] + 400
        for step in range(1, 21):
            display.run("xdotool", "mousemove", str(start_x + (end_x - start_x) * step // 20),
                        str(start_y + (end_y - start_y) * step // 20))
        display.run("xdotool", "mouseup", "1")
        wait_until(lambda: any(line.startswith("drag-end") for line in said), 30, "the end of the drag")
    finally:
        source.terminate()
        source.wait()
        reader.join()
        source.stdout.close()
    return said


class Client:
    """The real client on the display, with its own browsing-data folders."""

    @staticmethod
    def environment(display, data_root, locale=None, extra_env=None):
        """What a client started from the desktop with `data_root` as home gets."""
        env = dict(display.env,
                   XDG_DATA_HOME=os.path.join(data_root, "data"),
                   XDG_CACHE_HOME=os.path.join(data_root, "cache"),
                   XDG_CONFIG_HOME=os.path.join(data_root, "config"),
                   HOME=data_root)
        if locale:  # the user's language, as the desktop session would set it
            for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
                env.pop(name, None)
            env["LANG"] = locale
        env.update(extra_env or {})
        return env

    def __init__(self, binary, display, data_root, locale=None, extra_env=None, wrapper=()):
        """`wrapper` is a command that execs the client in the end (the pid stays its)."""
        env = self.environment(display, data_root, locale, extra_env)
        self.display = display
        self._log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([*wrapper, binary], env=env, stdout=self._log, stderr=subprocess.STDOUT)
        try:
            self.window = wait_until(lambda: self._main_window(), 60, "the client's window to be mapped")
        except BaseException:
            self.stop()  # a client that never showed its window is not left running
            raise

    def _main_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"client exited early with {self.process.returncode}: {self.output()}")
        windows = self.display.visible_windows(self.process.pid)
        return windows[0] if windows else None

    def descendants(self):
        """(pid, command name) of every process below the client: WebKit's
        helpers, and the bubblewrap processes that start them in the sandbox.
        Command names are cut at 15 characters ("WebKitWebProces")."""
        table = subprocess.run(["ps", "-e", "-o", "pid=,ppid=,comm="], capture_output=True, text=True).stdout
        children = {}
        for line in table.splitlines():
            pid, parent, name = line.split(None, 2)
            children.setdefault(int(parent), []).append((int(pid), name.strip()))
        found, queue = [], [self.process.pid]
        while queue:
            for child in children.get(queue.pop(), []):
                found.append(child)
                queue.append(child[0])
        return found

    def child_commands(self):
        """The command names of the client's descendants."""
        return [name for _, name in self.descendants()]

    def output(self):
        if self._log.closed:
            return self._final_output
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("client did not exit")

    def stop(self):
        """Kills the client if it still runs; harmless when called again."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if not self._log.closed:
            self._final_output = self.output()
            self._log.close()
