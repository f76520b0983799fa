#!/usr/bin/python3
"""The Windows builds under Wine, in a private X display.

    /usr/bin/python3 tests/windows/test_under_wine.py BUILD_DIR SCREENSHOT_DIR

First the Windows unit tests (a GoogleTest executable). Then the real
orvel.exe, where no WebView2 runtime is installed: the main window opens
titled "Orvel", centred, with the logo as its caption icon, and the
missing-runtime dialog stands over it. Dismissing the dialog ends the
process with 101 and the report on stderr (naming the source file from the
source root), and no browsing-data folder is
left behind.
"""

import pathlib
import shutil
import subprocess
import sys
import unittest

from wine_session import WineSession

BUILD = None
SHOTS = None
IDENTIFIER = "com.orvel.chat"
REPORT = "Failed to setup app: runtime error: Could not find the webview runtime, make sure it is installed"
SCREEN = (1920, 1080)


def rgb_pixels(png):
    """(width, bytes): the picture as rows of 8-bit red, green, blue."""
    width = int(subprocess.run(["identify", "-format", "%w", str(png)], capture_output=True, text=True,
                               check=True).stdout)
    rgb = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return width, rgb


WINE = None


def setUpModule():
    global WINE
    WINE = WineSession().__enter__()


def tearDownModule():
    WINE.__exit__(None, None, None)


class WindowsUnitTests(unittest.TestCase):
    def test_all_pass(self):
        exe = BUILD / "tests" / "windows" / "bin" / "orvel_windows_tests.exe"
        result = subprocess.run(["wine", exe], env=WINE.env, capture_output=True, text=True, timeout=600)
        sys.stdout.write(result.stdout)
        sys.stdout.write(result.stderr)
        self.assertEqual(result.returncode, 0, "the Windows unit tests failed; their output is above")
        self.assertIn("[  PASSED  ]", result.stdout)


class MissingRuntime(unittest.TestCase):
    def setUp(self):
        self.wine = WINE

    def run_until_dialog(self):
        data_folder = self.wine.local_app_data() / IDENTIFIER
        shutil.rmtree(data_folder, ignore_errors=True)
        exe = BUILD / "platform" / "windows" / "orvel.exe"
        process = subprocess.Popen(["wine", exe], env=self.wine.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        main = self.wine.find_window("Orvel")
        dialog = self.wine.find_window("Error")
        return process, main, dialog, data_folder

    def finish(self, process, data_folder):
        stdout, stderr = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 101, stderr)
        self.assertIn(REPORT + "\n", stderr)
        # The report names the source file from the source root, never the
        # build machine's folders.
        self.assertRegex(stderr, r"thread 'main' failed at src/shell/window_host\.cpp:\d+:\d+:\n")
        self.assertFalse(data_folder.exists())

    def test_window_and_dialog_then_return_ends_with_101(self):
        process, main, dialog, data_folder = self.run_until_dialog()
        try:
            x, y, width, height = self.wine.geometry(main)
            # 1200 x 800 client pixels at 96 DPI plus the captioned frame,
            # centred on a display with no taskbar.
            self.assertGreater(width, 1200)
            self.assertGreater(height, 800)
            self.assertEqual((x, y), ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2))

            shot = SHOTS / "missing-runtime-dialog.png"
            self.wine.screenshot(shot, crop=(x, y, width, height))
            self.assert_caption_shows_logo(shot)

            dx, dy, dwidth, dheight = self.wine.geometry(dialog)
            self.assertTrue(x < dx and dx + dwidth < x + width and y < dy and dy + dheight < y + height,
                            "the dialog stands over the main window")
        finally:
            self.wine.xdotool("key", "--window", dialog, "Return")
        self.finish(process, data_folder)

    def test_alt_f4_dismisses_the_dialog(self):
        # Esc does nothing in Wine 8's task dialog when it has no Cancel
        # button (Windows honours it); Alt+F4 is the close button's key.
        process, main, dialog, data_folder = self.run_until_dialog()
        self.wine.xdotool("key", "--window", dialog, "alt+F4")
        self.finish(process, data_folder)

    def assert_caption_shows_logo(self, shot):
        width, rgb = rgb_pixels(shot)

        def bluish(box):
            left, top, right, bottom = box
            count = 0
            for py in range(top, bottom):
                for px in range(left, right):
                    r, g, b = rgb[(py * width + px) * 3:(py * width + px) * 3 + 3]
                    count += b > 180 and b - r > 60
            return count

        # Wine paints the small icon at the left end of the caption; the rest
        # of an inactive caption is grey.
        self.assertGreater(bluish((0, 0, 24, 24)), 40)
        self.assertEqual(bluish((200, 0, 224, 24)), 0)


if __name__ == "__main__":
    BUILD, SHOTS = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
