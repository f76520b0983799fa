#!/usr/bin/python3
"""The installed Debian package, as a user meets it: `orvel` started from
PATH under Xvfb + openbox opens its window, whose X class is the desktop
entry's StartupWMClass (so the dock groups the window with its launcher),
with its renderer sandboxed, the icon theme holds the logo at every size
the entry may ask for, and the package recommends the spelling dictionaries.

    python3 tests/packaging/test_installed_package.py [SCREENSHOT.png]

Run after `apt-get install ./orvel_<version>_amd64.deb`.
"""

import configparser
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from x11_session import Client, VirtualDisplay  # noqa: E402

IDENTIFIER = "com.orvel.chat"
SHARE = "/usr/share"
SCREENSHOT = None


class InstalledPackage(unittest.TestCase):
    def setUp(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(SHARE, "applications", IDENTIFIER + ".desktop"))
        self.entry = entry["Desktop Entry"]

    def test_icons_at_every_theme_size(self):
        self.assertEqual(self.entry["Icon"], IDENTIFIER)
        for size in (16, 24, 32, 48, 64, 128, 256, 512):
            icon = os.path.join(SHARE, "icons", "hicolor", f"{size}x{size}", "apps", IDENTIFIER + ".png")
            found = subprocess.run(["identify", "-format", "%wx%h", icon], capture_output=True, text=True)
            self.assertEqual(found.stdout, f"{size}x{size}", icon)

    def test_spelling_dictionaries_are_recommended_and_suggested(self):
        fields = subprocess.run(["dpkg-query", "-W", "-f=${Recommends}|${Suggests}", "orvel"],
                                capture_output=True, text=True, check=True).stdout
        self.assertEqual(fields, "hunspell-en-us|hunspell-vi")

    def test_started_from_path_opens_its_window_with_the_entrys_class(self):
        binary = shutil.which(self.entry["Exec"])
        self.assertEqual(binary, "/usr/bin/orvel")
        display = VirtualDisplay()
        data_root = tempfile.mkdtemp(prefix="orvel-package-")
        client = None
        try:
            client = Client(binary, display, data_root)
            self.assertEqual(display.title(client.window), "Orvel")
            wm_class = re.findall(r'"([^"]*)"', display.property(client.window, "WM_CLASS"))
            self.assertIn(self.entry["StartupWMClass"], wm_class)
            if SCREENSHOT:
                self.screenshot_once_painted(display, client.window)
            client.process.send_signal(signal.SIGTERM)
            self.assertEqual(client.wait_exit(), 0, client.output())
            self.assertNotIn("without its sandbox", client.output())
        finally:
            if client:
                client.stop()
            display.stop()
            shutil.rmtree(data_root, ignore_errors=True)

    def screenshot_once_painted(self, display, window):
        """The picture in docs/packaging.md, taken once the web view has drawn something
        (whatever the chat service's address gives on this machine)."""
        os.makedirs(os.path.dirname(os.path.abspath(SCREENSHOT)), exist_ok=True)
        deadline = time.monotonic() + 30
        while True:
            subprocess.run(["import", "-window", "root", SCREENSHOT], env=display.env, check=True)
            box = display.geometry(window)
            crop = f"{box['width']}x{box['height']}+{box['x']}+{box['y']}"
            spread = subprocess.run(["convert", SCREENSHOT, "-crop", crop, "-format", "%[fx:standard_deviation]",
                                     "info:"], capture_output=True, text=True, check=True).stdout
            if float(spread) > 0.02 or time.monotonic() > deadline:
                return
            time.sleep(0.5)


if __name__ == "__main__":
    SCREENSHOT = sys.argv[1] if len(sys.argv) > 1 else None
    unittest.main(argv=sys.argv[:1], verbosity=2)
