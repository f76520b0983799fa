"""The web view host's creation sequence and its handlers, driven through the
runtime double under Wine with the probe program's fixed values.

Usage: webview_host_test.py <windows build dir>"""

import sys
import unittest
from pathlib import Path

from wine_runtime_double import run_with_double

BUILD = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("build/windows")
PROBE = BUILD / "tests" / "windows" / "webview_host_probe.exe"


class CreationSequence(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.run_ = run_with_double(BUILD, PROBE, steps=[("user-close",)])

    def test_steps_run_in_order_and_wait_for_each_other(self):
        keys = [k for k in self.run_.keys() if not k.startswith(("options.", "setting."))]
        self.assertEqual(keys, [
            "create-environment", "user-data-folder", "apartment", "controller.parent", "controller.Bounds",
            "init-script", "init-script", "init-script",
            "handler", "handler", "handler", "handler", "resource-filter", "controller.AllowExternalDrop",
            "navigate", "controller.IsVisible", "controller.MoveFocus", "step", "steps", "controller.Close"])
        self.assertEqual(self.run_.exit_code, 0, self.run_.stderr)

    def test_options_reach_the_runtime_through_query_interface(self):
        self.assertEqual(self.run_.value("options.AdditionalBrowserArguments"), "--probe-argument")
        self.assertEqual(self.run_.value("options.Language"), "xx-PROBE")
        self.assertEqual(self.run_.value("options.TargetCompatibleBrowserVersion"), "145.0.3800.47")
        self.assertEqual(self.run_.value("options.AllowSingleSignOnUsingOSPrimaryAccount"), "0")
        self.assertEqual(self.run_.value("options.Options2"), "refused")

    def test_runtime_is_created_from_the_fixed_folder_on_a_single_threaded_apartment(self):
        self.assertEqual(self.run_.value("create-environment"), "check-running-instance=1 runtime-type=1")
        self.assertEqual(self.run_.value("apartment"), "STA")
        self.assertEqual(self.run_.value("user-data-folder"), "C:\\probe-data")

    def test_child_window_covers_the_client_area(self):
        self.assertEqual(self.run_.value("controller.parent"),
                         "class=OrvelWebViewHost child=1 visible=1 clips-children=1 covers-client-area=1")

    def test_scripts_are_registered_in_order(self):
        self.assertEqual(self.run_.values("init-script"), ["first();", "second();", "third();"])

    def test_no_unimplemented_slot_is_called(self):
        self.assertNotIn("unexpected-call", self.run_.keys())


class Handlers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.run_ = run_with_double(BUILD, PROBE, steps=[
            ("message", "https://remote.example/chat", "hello"),
            ("request", "http://probe.localhost/x.svg"),
            ("new-window", "https://elsewhere.example/"),
            ("page-close",),
            ("user-close",),
        ])

    def test_web_message_reaches_the_page_hook_with_its_source(self):
        self.assertEqual(self.run_.value("execute-script"), "echo(https://remote.example/chat|hello)")

    def test_local_request_is_answered_from_memory(self):
        self.assertEqual(self.run_.value("response"), "http://probe.localhost/x.svg status=404 reason=Not Found")
        self.assertEqual(self.run_.value("response.headers"), "Content-Type: text/plain\r\nX-Probe: 1\r\n")
        self.assertEqual(self.run_.value("response.body"), "not here: http://probe.localhost/x.svg")

    def test_new_window_is_handled_without_opening_anything(self):
        self.assertEqual(self.run_.value("new-window"), "handled=1")

    def test_page_close_destroys_only_the_web_view_window(self):
        self.assertEqual(self.run_.value("page-close"), "web-view-window-exists=0 top-level-window-exists=1")
        self.assertEqual(self.run_.exit_code, 0, self.run_.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
