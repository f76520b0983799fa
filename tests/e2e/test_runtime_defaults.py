"""What the Windows runtime gives the chat page and the Linux client now
gives it too: a sandboxed renderer, the runtime's keys with a find bar, and
spelling suggestions. One client serves every test of the module; no test
counts on what the others did to the page.

Needs the dev/test build (preset linux-dev), whose web process extension
hands WebKit's context menus to the page."""

import os
import re
import shutil
import tempfile
import unittest

from e2e_session import CLIENT, ClientTest, Session
from x11_session import Client, wait_until

SESSION = Session()
setUpModule, tearDownModule = SESSION.start, SESSION.stop
WEB_PROCESS = "WebKitWebProces"  # comm is cut at 15


class RuntimeDefaultsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display, cls.server = SESSION.display, SESSION.server
        cls.home = tempfile.mkdtemp(prefix="orvel-runtime-e2e-")
        # A file of the user's that no web page has any business reading.
        cls.secret = os.path.join(cls.home, "private-notes.txt")
        with open(cls.secret, "w") as notes:
            notes.write("private\n")
        cls.server.recorder.clear()
        cls.client = Client(CLIENT, cls.display, cls.home, locale="en_US.UTF-8")
        wait_until(lambda: cls.server.recorder.records("load"), 60, "the chat page")

    @classmethod
    def tearDownClass(cls):
        cls.client.stop()
        shutil.rmtree(cls.home, True)

    def records(self, kind):
        return self.server.recorder.records(kind)

    def wait_report(self, kind, count):
        return wait_until(lambda: (lambda found: found[-1] if len(found) >= count else None)(self.records(kind)),
                          60, f"the page's '{kind}' report")

    def act(self, action, answer):
        before = len(self.records(answer))
        self.server.recorder.queue_action(action)
        return self.wait_report(answer, before + 1)

    def keys(self, *keys):
        """Real key presses (XTEST) to the focused window: GTK ignores sent key events."""
        self.display.run("xdotool", "key", "--delay", "50", *keys)

    def focus_page(self):
        self.display.run("xdotool", "windowactivate", "--sync", str(self.client.window))
        self.display.click(self.client.window, 700, 25)  # the page's header

    def test_the_web_process_cannot_see_the_users_files(self):
        webs = wait_until(lambda: [pid for pid, name in self.client.descendants() if name == WEB_PROCESS],
                          30, "the web process")
        namespace = lambda pid: os.readlink(f"/proc/{pid}/ns/mnt")
        self.assertTrue(os.path.exists(f"/proc/{self.client.process.pid}/root{self.secret}"))
        for web in webs:
            self.assertNotEqual(namespace(web), namespace(self.client.process.pid))
            self.assertFalse(os.path.exists(f"/proc/{web}/root{self.secret}"))
        self.assertNotIn("without its sandbox", self.client.output())

    def test_f5_and_ctrl_r_reload_unless_the_page_keeps_the_key(self):
        for key in ("F5", "ctrl+r"):
            with self.subTest(key=key):
                loads = len(self.records("dcl"))
                self.focus_page()
                self.keys(key)
                self.wait_report("dcl", loads + 1)
                self.wait_report("load", loads + 1)

        self.act("keep-f5", "kept-f5")
        loads = len(self.records("dcl"))
        kept = len([r for r in self.records("key") if r["kept"]])
        self.focus_page()
        self.keys("F5")
        self.assertEqual(self.wait_report("key", kept + 1)["chord"], "F5")
        self.act("ping", "pong")  # a reload would have come before this answer
        self.assertEqual(len(self.records("dcl")), loads)

    def test_alt_left_and_alt_right_go_back_and_forward(self):
        def step():
            self.act("arm-history-step", "history-armed")
            pushed = len(self.records("pushed"))
            self.display.click(self.client.window, 700, 400)
            return self.wait_report("pushed", pushed + 1)["search"]

        first, second = step(), step()
        pops = len(self.records("popstate"))
        self.focus_page()
        self.keys("alt+Left")
        self.assertEqual(self.wait_report("popstate", pops + 1)["search"], first)
        self.keys("alt+Right")
        self.assertEqual(self.wait_report("popstate", pops + 2)["search"], second)

    def test_ctrl_p_opens_the_print_dialog(self):
        self.focus_page()
        self.keys("ctrl+p")
        dialog = wait_until(lambda: (lambda new: new[0] if new else None)(
            [w for w in self.display.visible_windows(self.client.process.pid) if w != self.client.window]),
            60, "the print dialog")
        self.assertEqual(self.display.title(dialog), "Print")
        self.display.run("xdotool", "windowactivate", "--sync", str(dialog))
        self.keys("Escape")
        wait_until(lambda: dialog not in self.display.visible_windows(self.client.process.pid), 30,
                   "the print dialog to close")
        self.act("ping", "pong")

    def test_ctrl_f_finds_in_the_page_and_escape_gives_the_keys_back(self):
        self.act("show-find-text", "find-text-shown")
        self.act("watch-keys", "watching-keys")
        keys_before = len(self.records("key"))
        seen = len(self.records("found"))

        def selected(index):
            """Waits for the find to select match `index` (0 to 2) anew."""
            nonlocal seen
            wait_until(lambda: any(r["index"] == index and r["text"].lower() == "quokka"
                                   for r in self.records("found")[seen:]), 30, f"match {index} to be selected")
            seen = len(self.records("found"))

        self.focus_page()
        self.keys("ctrl+f")
        self.display.run("xdotool", "type", "--delay", "50", "quokka")
        selected(0)
        for key, index in [("Return", 1), ("Return", 2), ("Return", 0), ("shift+Return", 2), ("shift+Return", 1)]:
            with self.subTest(key=key, index=index):
                self.keys(key)
                selected(index)
        if os.environ.get("ORVEL_FIND_BAR_SCREENSHOT"):  # the picture in docs/linux.md
            self.display.screenshot(self.client.window, os.environ["ORVEL_FIND_BAR_SCREENSHOT"])
        # What was typed went into the bar, not to the page.
        typed = [r["chord"] for r in self.records("key")[keys_before:]]
        self.assertFalse(set(typed) & set("quokka"), typed)

        self.keys("Escape", "x")
        wait_until(lambda: "x" in [r["chord"] for r in self.records("key")[keys_before:]], 30,
                   "the page to get the keys back")

    def test_a_misspelled_word_gets_spelling_suggestions(self):
        self.focus_page()
        self.act("focus-composer", "composer-focused")
        self.display.run("xdotool", "type", "--delay", "30", "recieve ")
        wait_until(lambda: self.act("read-composer", "composer")["value"] == "recieve ", 30, "the word to be typed")
        menus = len(self.records("context-menu"))
        self.display.run("xdotool", "mousemove", "--window", str(self.client.window), "295", "764", "click", "3")
        actions = self.wait_report("context-menu", menus + 1)["actions"]
        self.keys("Escape")
        self.assertIn("spelling-guess", actions)
        self.assertNotIn("no-guesses-found", actions)


class UnsandboxedTest(ClientTest):
    """Where the sandbox cannot work, the chat page still opens, and one line says why."""

    session = SESSION

    def test_the_page_opens_unsandboxed_and_one_line_says_why(self):
        blocker = os.path.join(self.data_root, "a-file")
        with open(blocker, "w"):
            pass
        cases = [
            # Root without capabilities, as in a container that grants none:
            # bubblewrap can make no namespace then.
            ("no capabilities", {"wrapper": ["setpriv", "--bounding-set=-all", "--inh-caps=-all"]},
             r"Operation not permitted"),
            # bubblewrap would fail on a folder WebKit binds below it, and WebKit end the client.
            ("a cache folder under a file", {"extra_env": {"XDG_CACHE_HOME": os.path.join(blocker, "cache")}},
             "lies under " + re.escape(blocker) + ", which is not a folder"),
        ]
        for name, options, reason in cases:
            with self.subTest(name):
                self.server.recorder.clear()
                client = Client(CLIENT, self.display, self.data_root, **options)
                try:
                    self.wait_report("load")
                    said = [line for line in client.output().splitlines() if "sandbox" in line]
                    self.assertEqual(len(said), 1, client.output())
                    self.assertRegex(said[0], r"^orvel: the renderer runs without its sandbox: .*" + reason)
                finally:
                    client.stop()
