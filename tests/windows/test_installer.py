#!/usr/bin/python3
"""The Windows installer under Wine: silently, as an administrator would
script it on a user's machine, and through its pages.

    /usr/bin/python3 tests/windows/test_installer.py BUILD_DIR SCREENSHOT_DIR

A silent install (/S) puts orvel.exe into %LOCALAPPDATA%\\Programs\\Orvel,
the Start-menu shortcut in place, and registers the uninstaller under the
user's Uninstall key. A silent uninstall removes all three and keeps the
browsing-data folder. (The shortcut's AppUserModelID is not checked: Wine's
shell link accepts IPropertyStore::SetValue but keeps nothing, and its
GetValue answers E_NOTIMPL.)

Run by hand through its pages, the installer's finish page links to
Microsoft's WebView2 runtime page when the runtime is missing (as in a bare
Wine prefix), and shows no link when the runtime's EdgeUpdate key says a
version is installed.
"""

import pathlib
import shutil
import subprocess
import sys
import time
import unittest

from wine_session import WineSession

BUILD = None
SHOTS = None
IDENTIFIER = "com.orvel.chat"
VERSION = "1.0.0"
RUNTIME_KEY = r"HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
NAVY = (0, 0, 128)  # the finish page's link, and much of its picture
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\" + IDENTIFIER


class SilentInstallAndUninstall(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = WineSession().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.wine.__exit__(None, None, None)

    def setUp(self):
        local = self.wine.local_app_data()
        self.install_dir = local / "Programs" / "Orvel"
        self.data_folder = local / IDENTIFIER
        self.shortcut = (local.parent / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs"
                         / "Orvel.lnk")
        self.clean_user()

    def tearDown(self):
        self.clean_user()

    def clean_user(self):
        """Nothing left from an earlier run in this prefix."""
        shutil.rmtree(self.install_dir, ignore_errors=True)
        shutil.rmtree(self.data_folder, ignore_errors=True)
        self.shortcut.unlink(missing_ok=True)
        self.wine_run(["reg", "delete", UNINSTALL_KEY, "/f"])
        self.wine_run(["reg", "delete", RUNTIME_KEY, "/f"])

    def wine_run(self, args):
        result = subprocess.run(["wine"] + [str(a) for a in args], env=self.wine.env, capture_output=True,
                                text=True, timeout=300)
        subprocess.run(["wineserver", "-w"], env=self.wine.env, check=True, timeout=300)
        return result

    def uninstall_entry(self):
        """The values under the Uninstall key, or None when there is no key."""
        result = self.wine_run(["reg", "query", UNINSTALL_KEY])
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def test_silent_install_then_silent_uninstall_keeps_the_data_folder(self):
        installer = BUILD / f"orvel-setup-{VERSION}.exe"
        result = self.wine_run([installer, "/S"])
        self.assertEqual(result.returncode, 0, result.stderr)

        exe = self.install_dir / "orvel.exe"
        self.assertEqual(exe.read_bytes(), (BUILD / "platform" / "windows" / "orvel.exe").read_bytes())
        self.assertTrue((self.install_dir / "uninstall.exe").is_file())
        self.assertTrue(self.shortcut.is_file())
        link = self.shortcut.read_bytes()
        self.assertIn("orvel.exe".encode("utf-16-le"), link)

        entry = self.uninstall_entry()
        self.assertIsNotNone(entry, "the uninstaller is registered for the user")
        self.assertEqual(entry["DisplayName"], "Orvel")
        self.assertEqual(entry["DisplayVersion"], VERSION)
        self.assertEqual(entry["Publisher"], "orvel")
        self.assertTrue(entry["DisplayIcon"].lower().endswith(r"\programs\orvel\orvel.exe,0"), entry)
        self.assertIn(r"\uninstall.exe", entry["UninstallString"])
        self.assertGreater(int(entry["EstimatedSize"], 16), 0)

        # The client's browsing data from a run, which a silent uninstall keeps.
        self.data_folder.mkdir(parents=True)
        (self.data_folder / "kept").write_text("cookies")

        # The uninstaller copies itself away and runs from there; wine_run
        # waits for that copy too.
        result = self.wine_run([self.install_dir / "uninstall.exe", "/S"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertFalse(self.install_dir.exists())
        self.assertFalse(self.shortcut.exists())
        self.assertIsNone(self.uninstall_entry())
        self.assertEqual((self.data_folder / "kept").read_text(), "cookies")

    def install_through_the_pages(self, shot_name):
        """Runs the installer by hand: Install on the folder page, then Finish.
        Returns how many pixels of the finish page have the link's colour."""
        process = subprocess.Popen(["wine", str(BUILD / f"orvel-setup-{VERSION}.exe")], env=self.wine.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # The pages add a blank sub-caption: the title is "Orvel Setup ".
            window = wait_for(lambda: self.wine.xdotool("search", "--name", "^Orvel Setup ?$").split(),
                              "the installer's window")[0]
            self.wine.xdotool("key", "--window", window, "Return")  # Install
            # The section writes the Uninstall key last; the finish page follows.
            wait_for(lambda: (self.install_dir / "uninstall.exe").is_file(), "the install to finish")
            x, y, width, height = self.wine.geometry(window)
            shot = SHOTS / shot_name
            previous = None
            # The page is drawn once the install ends; the same picture twice means it is done.
            while True:
                self.wine.screenshot(shot, crop=(x, y, width, height))
                picture = shot.read_bytes()
                if picture == previous:
                    break
                previous = picture
                time.sleep(0.5)
            # The finish page's picture fills its left third; the link is in the text beside it.
            self.assertGreater(count_colour(shot, NAVY, (0, width // 3)), 1000, "the finish page is shown")
            link_pixels = count_colour(shot, NAVY, (width // 3, width))
            self.wine.xdotool("key", "--window", window, "Return")  # Finish
            self.assertEqual(process.wait(timeout=120), 0)
            return link_pixels
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

    def test_finish_page_links_to_the_runtime_only_when_it_is_missing(self):
        self.assertGreater(self.install_through_the_pages("installer-finish-without-runtime.png"), 50)
        self.clean_user()
        self.wine_run(["reg", "add", RUNTIME_KEY, "/v", "pv", "/t", "REG_SZ", "/d", "131.0.2903.146", "/f"])
        self.assertEqual(self.install_through_the_pages("installer-finish-with-runtime.png"), 0)


def wait_for(predicate, what, timeout=120):
    deadline = time.monotonic() + timeout
    while not (value := predicate()):
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.2)
    return value


def count_colour(png, colour, columns):
    """Pixels of this colour between two columns of the picture."""
    width = int(subprocess.run(["identify", "-format", "%w", str(png)], capture_output=True, text=True,
                               check=True).stdout)
    rgb = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    wanted = bytes(colour)
    first, last = columns
    return sum(1 for i in range(0, len(rgb), 3) if first <= (i // 3) % width < last and rgb[i:i + 3] == wanted)


if __name__ == "__main__":
    BUILD, SHOTS = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
