"""Menus and images in the real Linux client, from a local test page: a menu
bar on the window (shown above the web view, opened with a real click, an
item chosen with the keyboard), a context menu, an image round trip, and the
bar going when the next document commits.

Needs the dev/test build (preset linux-dev), which embeds tests/e2e/pages."""

import unittest

from e2e_session import ClientTest, Session
from x11_session import wait_until

SESSION = Session()
setUpModule, tearDownModule = SESSION.start, SESSION.stop


class MenuTest(ClientTest):
    session = SESSION
    data_prefix = "orvel-menu-e2e-"

    def setUp(self):
        super().setUp()
        self.client = self.start_client()

    def events(self):
        return [r["id"] for r in self.server.recorder.records("menu-event")]

    def test_menu_bar_context_menu_and_image_round_trip(self):
        self.wait_report("load")
        self.server.recorder.queue_action("open-menu-page")
        ready = self.wait_report("menu-ready")

        self.assertEqual(ready["image"]["rgba"], {"ok": True, "value": [255, 0, 0, 255, 0, 0, 255, 128]})
        self.assertEqual(ready["image"]["size"], {"ok": True, "value": {"width": 2, "height": 1}})
        self.assertEqual(ready["image"]["refused"],
                         {"ok": False, "value": "the image format is not supported: only PNG and ICO are"})
        self.assertEqual(ready["set"], {"ok": True, "value": None})
        self.assertEqual([(i["id"], i["kind"], i.get("checked")) for i in ready["items"]["value"]],
                         [("open", "item", None), ("wrap", "check", True)])
        # The bar sits above the web view, which moved down by its height.
        self.assertEqual(ready["position"]["value"]["x"], 0)
        self.assertGreater(ready["position"]["value"]["y"], 10)

        # A real click on the bar's first entry opens "File" as a menu window;
        # the keyboard then chooses its first item.
        before = set(self.display.override_windows())
        opened = lambda: set(self.display.override_windows()) - before
        self.display.click(self.client.window, 15, ready["position"]["value"]["y"] // 2)
        wait_until(opened, 30, "the File menu to open")
        self.display.run("xdotool", "key", "Down", "Return")
        wait_until(lambda: self.events() == ["open"], 30, "the menu event of Open")

        # The event opened a context menu: choose its only item.
        shown = self.wait_report("popup-shown")
        self.assertEqual((shown["ok"], shown["value"]), (True, None))
        wait_until(opened, 30, "the context menu to open")
        self.display.run("xdotool", "key", "Down", "Return")
        wait_until(lambda: self.events() == ["open", "from-popup"], 30, "the menu event of the popup's item")
        wait_until(lambda: not opened(), 30, "the context menu to close")

        # The next document commits: the bar the menu page made goes with it.
        self.wait_report("load", 2)
        self.server.recorder.queue_action("ping")
        self.assertEqual(self.wait_report("pong")["height"], 800)


if __name__ == "__main__":
    unittest.main()
