"""What a hostile chat page must not get in the real Linux client: the local
origin by navigation or by another spelling of its host, the event listeners
of a local document that was there before it, a file written by a download
nobody asked for, and a debugger that the environment opens into the chat.

Needs the dev/test build (preset linux-dev), which embeds tests/e2e/pages,
and the production build (preset linux; ORVEL_PRODUCTION_CLIENT names it)."""

import os
import unittest

from e2e_session import CHAT, ROOT, ClientTest, Session
from x11_session import Client, drag_file_onto, wait_until

SESSION = Session()
setUpModule, tearDownModule = SESSION.start, SESSION.stop
CANCELLED = "navigation cancelled"
PRODUCTION_CLIENT = os.environ.get("ORVEL_PRODUCTION_CLIENT", os.path.join(ROOT, "build/linux/platform/linux/orvel"))
INSPECTOR_PORT = 9223
DEBUGGERS = {"WEBKIT_INSPECTOR_HTTP_SERVER": f"127.0.0.1:{INSPECTOR_PORT}",
             "WEBKIT_INSPECTOR_SERVER": f"127.0.0.1:{INSPECTOR_PORT + 1}", "GTK_DEBUG": "interactive"}


def listening_ports():
    """The TCP ports something listens on in this network namespace."""
    ports = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as sockets:
            for line in sockets.read().splitlines()[1:]:
                fields = line.split()
                if fields[3] == "0A":  # LISTEN
                    ports.add(int(fields[1].rsplit(":", 1)[1], 16))
    return ports


class DebuggerTest(ClientTest):
    session = SESSION
    data_prefix = "orvel-debugger-e2e-"

    def test_the_environment_opens_a_debugger_in_the_dev_build_only(self):
        before = listening_ports()
        # The dev build keeps the variables: what the check below would see.
        dev = self.start_client(extra_env=DEBUGGERS)
        wait_until(lambda: INSPECTOR_PORT in listening_ports(), 60, "the dev build's remote inspector")
        wait_until(lambda: len(self.display.visible_windows(dev.process.pid)) > 1, 60, "the GTK inspector")
        dev.stop()

        production = Client(PRODUCTION_CLIENT, self.display, self.data_root, extra_env=DEBUGGERS)
        self.addCleanup(production.stop)
        # Its chat service is out of reach here: by the time it says so, WebKit
        # and a web process have started.
        wait_until(lambda: "could not be reached" in production.output(), 60, "the production build's first load")
        self.assertEqual(listening_ports() - before, set())
        self.assertEqual(self.display.visible_windows(production.process.pid), [production.window])
        for name in DEBUGGERS:
            self.assertIn(f"orvel: {name} is ignored: this build opens no debugger", production.output())


class SecurityTest(ClientTest):
    session = SESSION
    data_prefix = "orvel-security-e2e-"

    def setUp(self):
        super().setUp()
        self.downloads = self.make_downloads_folder()
        self.client = self.start_client(wait_for_load=True)

    def test_the_chat_page_cannot_open_the_local_origin_in_its_top_frame_or_a_frame(self):
        for count, action in enumerate(["enter-local-page", "enter-local-page-other-form", "frame-local-page-plain"],
                                       start=1):
            self.server.recorder.queue_action(action)
            wait_until(lambda: self.client.output().count(CANCELLED) >= count, 30, f"the shell to cancel {action}")
            # The chat page is still the document shown, and still answers.
            self.assertTrue(self.act("ping", "pong")["href"].startswith(CHAT + "/chat"))
        self.assertEqual(self.server.recorder.records("local-bridge-results"), [])
        self.assertEqual(len(self.server.recorder.records("load")), 1)

        # The test build's own way in still opens the page.
        self.server.recorder.bridge_calls = [{"cmd": "plugin:app|name", "args": None}]
        self.server.recorder.queue_action("open-local-page")
        report = self.wait_report("local-bridge-results")
        self.assertEqual(report["results"], [{"cmd": "plugin:app|name", "ok": True, "value": "Orvel"}])

    def test_only_the_exact_spelling_of_the_local_host_is_served(self):
        # WebKit sees orvel: as the URL standard's non-special scheme: the
        # scheme in any case, the host exactly as written, escapes and all.
        # (fetch itself refuses addresses with user info)
        spellings = [
            ("orvel://localhost/x.svg", 200),
            ("ORVEL://localhost/x.svg", 200),
            ("orvel://LOCALHOST/x.svg", 500),
            ("orvel://LocalHost/x.svg", 500),
            ("orvel://local%68ost/x.svg", 500),
            ("orvel://localhost./x.svg", 500),
            ("orvel://localhost:8080/x.svg", 500),
            ("orvel://other/x.svg", 500),
        ]
        self.server.recorder.fetch_urls = [url for url, _ in spellings]
        answers = self.act("fetch-local-other-forms", "local-fetch-other-forms")["answers"]
        self.assertEqual([(a["url"], a.get("status")) for a in answers], spellings)
        for answer in answers:
            refused = answer["body"].startswith("not the local origin: orvel://")
            self.assertEqual(refused, answer["status"] == 500, answer)

    def test_listeners_of_a_local_page_do_not_follow_it_to_the_chat_page(self):
        self.server.recorder.queue_action("open-local-drop-listener")
        listening = self.wait_report("listening")
        self.wait_report("load", 2)  # the chat page again, after the local page left
        armed = self.act("arm-callbacks", "callbacks-armed")
        # The chat page holds a callback under the id the local page listened with.
        self.assertLessEqual(armed["first"], listening["handler"])
        self.assertGreaterEqual(armed["last"], listening["handler"])

        dropped = os.path.join(self.data_root, "secret-notes.txt")
        with open(dropped, "w") as note:
            note.write("private\n")
        said = drag_file_onto(self.display, self.client.window, dropped)
        self.assertIn("drag-end ok", said)  # the shell took the drop
        self.act("ping", "pong")
        self.assertEqual(self.server.recorder.records("callback-fired"), [])
        self.assertEqual(self.server.recorder.records("local-drop"), [])

    def test_a_download_asks_where_to_save_and_escape_writes_nothing(self):
        before = set(self.display.visible_windows(self.client.process.pid))
        self.server.recorder.queue_action("download")
        dialog = wait_until(lambda: (lambda new: new[0] if new else None)(
            [w for w in self.display.visible_windows(self.client.process.pid) if w not in before]), 60, "the save dialog")
        self.assertEqual(self.display.title(dialog), "Save File")
        self.display.run("xdotool", "windowactivate", "--sync", str(dialog))
        self.display.run("xdotool", "key", "Escape")  # to the focused window: GTK ignores sent key events
        wait_until(lambda: dialog not in self.display.visible_windows(self.client.process.pid), 30, "the dialog to close")
        self.act("ping", "pong")

        self.assertEqual(os.listdir(self.downloads), [])
        written = [os.path.join(folder, name) for folder, _, names in os.walk(self.data_root)
                   for name in names if "orvel-report" in name]
        self.assertEqual(written, [])
        self.assertEqual(len([r for r in self.server.recorder.records("request") if r["path"] == "/download"]), 1)

    def test_a_burst_of_downloads_shows_one_dialog_and_closing_the_window_exits_cleanly(self):
        dialogs = set()

        def all_downloads_seen():
            dialogs.update(w for w in self.display.visible_windows(self.client.process.pid) if w != self.client.window)
            # One open, three waiting: the fifth is turned away.
            return len(dialogs) > 1 or (dialogs and "download cancelled" in self.client.output())

        self.server.recorder.queue_action("download-burst")
        wait_until(all_downloads_seen, 60, "the client to take all five downloads")
        self.assertEqual(len(dialogs), 1, "save dialogs mapped at once")
        self.assertEqual(self.display.title(dialogs.pop()), "Save File")

        self.display.close(self.client.window)
        self.assertEqual(self.client.wait_exit(10), 0, self.client.output())
        self.assertEqual(os.listdir(self.downloads), [])
        written = [name for _, _, names in os.walk(self.data_root) for name in names if "orvel-report" in name]
        self.assertEqual(written, [])


if __name__ == "__main__":
    unittest.main()
