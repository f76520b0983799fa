"""A private X display and a Wine prefix for running the Windows builds.

The prefix lives under ~/.cache/orvel-wine (creating one takes about 15 s)
and is shared by every run on the machine; the display is started and
stopped by each session.
"""

import os
import pathlib
import shutil
import subprocess
import time

CACHE = pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache")) / "orvel-wine"


class WineSession:
    def __init__(self):
        self.prefix = CACHE / "prefix"
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": str(self.prefix),
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No Mono or Gecko install prompts.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
        })
        self.xvfb = None

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        try:
            with os.fdopen(read_fd) as display:
                number = display.readline().strip()
            if not number:
                raise RuntimeError("Xvfb did not start")
            self.env["DISPLAY"] = ":" + number
            self._prepare_prefix()
        except BaseException:
            self.__exit__()  # a failed set-up leaves no display or Wine server behind
            raise
        return self

    def __exit__(self, *exc):
        for args in (["wineserver", "-k"], ["wineserver", "-w"]):
            try:
                subprocess.run(args, env=self.env, check=False, timeout=60)
            except (OSError, subprocess.TimeoutExpired):
                pass  # no Wine to stop; the display still goes
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
            self.xvfb = None

    def _prepare_prefix(self):
        ready = self.prefix / ".orvel-ready"
        if not ready.exists():
            shutil.rmtree(self.prefix, ignore_errors=True)
            self.prefix.parent.mkdir(parents=True, exist_ok=True)
            self.run_wine(["wineboot", "-i"])
            # Without a window manager, managed windows make every window
            # destruction wait about 2 s for a reply that never comes.
            self.run_wine(["reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/t", "REG_SZ",
                           "/d", "N", "/f"])
            subprocess.run(["wineserver", "-w"], env=self.env, check=True)
            ready.touch()

    def run_wine(self, args, **kwargs):
        return subprocess.run(["wine"] + [str(a) for a in args], env=self.env, check=True,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)

    def local_app_data(self):
        users = self.prefix / "drive_c" / "users"
        return users / os.environ.get("USER", "root") / "AppData" / "Local"

    def xdotool(self, *args):
        # Now and then an xdotool call never gets the X server's answer while
        # Wine makes or ends a window (seen with the installer's pages and
        # the save dialog); such a call is made again.
        for _ in range(3):
            try:
                result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True,
                                        text=True, timeout=20)
                return result.stdout
            except subprocess.TimeoutExpired:
                continue
        raise AssertionError(f"xdotool {' '.join(map(str, args))} got no answer")

    def find_window(self, title, timeout=60):
        """The X window id of the first window with exactly this title."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ids = self.xdotool("search", "--name", f"^{title}$").split()
            if ids:
                return ids[0]
            time.sleep(0.2)
        raise AssertionError(f"no window titled {title!r} appeared")

    def geometry(self, window):
        """(x, y, width, height) of an X window."""
        values = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def screenshot(self, path, crop=None):
        args = ["import", "-window", "root"]
        if crop:
            x, y, w, h = crop
            args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        subprocess.run(args + [str(path)], env=self.env, check=True)
