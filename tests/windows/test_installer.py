#!/usr/bin/python3
"""The Windows installer under Wine, silently, as an administrator would
script it on a user's machine.

    /usr/bin/python3 tests/windows/test_installer.py BUILD_DIR

A silent install (/S) puts orvel.exe into %LOCALAPPDATA%\\Programs\\Orvel,
the Start-menu shortcut (carrying the identifier as its AppUserModelID) in
place, and registers the uninstaller under the user's Uninstall key. A
silent uninstall removes all three and keeps the browsing-data folder.
"""

import pathlib
import shutil
import subprocess
import sys
import unittest

from wine_session import WineSession

BUILD = None
IDENTIFIER = "com.orvel.chat"
VERSION = "1.0.0"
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
        # A clean user: nothing left from an earlier run in this prefix.
        shutil.rmtree(self.install_dir, ignore_errors=True)
        shutil.rmtree(self.data_folder, ignore_errors=True)
        self.shortcut.unlink(missing_ok=True)
        self.wine_run(["reg", "delete", UNINSTALL_KEY, "/f"])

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
        self.assertIn(IDENTIFIER.encode("utf-16-le"), link, "the shortcut carries the AppUserModelID")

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


if __name__ == "__main__":
    BUILD = pathlib.Path(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
