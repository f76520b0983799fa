"""The real Linux client under Xvfb + openbox against the dev chat server.

Needs the dev/test build (preset linux-dev): ORVEL_CLIENT names the binary,
ORVEL_DEV_CERTS the folder of the server's CA (the one that build trusts)."""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest
import urllib.request

from e2e_session import CLIENT, ClientTest as SessionTest, Session
from x11_session import Client, drag_file_onto, wait_until

SESSION = Session()
setUpModule, tearDownModule = SESSION.start, SESSION.stop


class ClientTest(SessionTest):
    session = SESSION
    data_prefix = "orvel-e2e-"

    def requests_for(self, path):
        return [r for r in self.server.recorder.records("request") if r["path"] == path]

    def close_through_window_manager(self, client):
        self.display.close(client.window)
        self.assertEqual(client.wait_exit(), 0, client.output())


class WindowTest(ClientTest):
    def test_title_icons_size_minimum_and_centring(self):
        client = self.start_client()
        self.wait_report("load")
        self.assertEqual(self.display.title(client.window), "Orvel")
        # Sharp at every size a task switcher or a 2x screen asks for.
        self.assertEqual(self.display.icon_sizes(client.window),
                         [(size, size) for size in (16, 24, 32, 48, 64, 128, 256)])
        self.assertEqual(self.display.min_size(client.window), (900, 600))

        # The frame arrives with the window manager; centring accounts for it.
        geometry = wait_until(lambda: (lambda g: g if g["frame"] else None)(self.display.geometry(client.window)),
                              30, "frame extents")
        self.assertEqual((geometry["width"], geometry["height"]), (1200, 800))
        left, right, top, bottom = geometry["frame"]
        area_x, area_y, area_width, area_height = self.display.work_area()
        self.assertEqual(geometry["x"] - left, area_x + (area_width - (1200 + left + right)) // 2)
        self.assertEqual(geometry["y"] - top, area_y + (area_height - (800 + top + bottom)) // 2)

        # Dragging the edges cannot make the content smaller than the minimum.
        self.display.request_size(client.window, 500, 300)
        shrunk = wait_until(lambda: (lambda g: g if g["width"] != 1200 else None)(self.display.geometry(client.window)),
                            30, "the window manager to apply the resize")
        self.assertEqual((shrunk["width"], shrunk["height"]), (900, 600))

    def test_termination_signal_closes_the_window_and_exits_zero(self):
        for signal_number in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=signal_number.name):
                client = self.start_client()
                client.process.send_signal(signal_number)
                self.assertEqual(client.wait_exit(), 0, client.output())


class SingleInstanceTest(ClientTest):
    """One client per browsing-data folder."""

    def launch(self, data_root=None):
        """A start from the launcher that may open no window at all."""
        process = subprocess.Popen([CLIENT], env=Client.environment(self.display, data_root or self.data_root),
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        def stop():
            if process.poll() is None:
                process.kill()
            process.communicate()
        self.addCleanup(stop)
        return process

    def holders_of(self, folder):
        """Pids with a file under `folder` open."""
        pids = set()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                links = [os.readlink(f"/proc/{pid}/fd/{fd}") for fd in os.listdir(f"/proc/{pid}/fd")]
            except OSError:
                continue
            if any(link.startswith(folder + "/") for link in links):
                pids.add(int(pid))
        return pids

    def test_a_second_start_brings_the_first_window_forward_and_exits_zero(self):
        first = self.start_client(wait_for_load=True)
        self.display.minimize(first.window)
        wait_until(lambda: self.display.is_hidden(first.window), 30, "the window to be minimised")
        second = self.launch()
        out, _ = second.communicate(timeout=30)
        self.assertEqual(second.returncode, 0, out)
        wait_until(lambda: not self.display.is_hidden(first.window), 30, "the first window to be restored")
        wait_until(lambda: self.display.active_window() == first.window, 30, "the first window to be focused")
        self.assertEqual(len(self.server.recorder.records("load")), 1)  # the second start loaded nothing
        # Only the first client's processes hold the browsing data.
        data = os.path.join(self.data_root, "data")
        own = {first.process.pid} | {pid for pid, _ in first.descendants()}
        self.assertTrue(self.holders_of(data))
        self.assertLessEqual(self.holders_of(data), own)

    def test_two_starts_at_once_give_one_window_and_other_folders_their_own(self):
        starts = [self.launch(), self.launch()]
        running = wait_until(lambda: (lambda alive: alive if len(alive) == 1 else None)(
            [p for p in starts if p.poll() is None]), 30, "one of two starts to end")
        ended = [p for p in starts if p is not running[0]][0]
        self.assertEqual(ended.wait(), 0)
        wait_until(lambda: self.display.visible_windows(running[0].pid), 60, "the one window")

        other_root = tempfile.mkdtemp(prefix=self.data_prefix)
        self.addCleanup(shutil.rmtree, other_root, True)
        other = Client(CLIENT, self.display, other_root)
        self.addCleanup(other.stop)
        self.assertIsNone(running[0].poll())
        self.assertIsNone(other.process.poll())


class PageTest(ClientTest):
    def test_page_loads_and_the_login_cookie_survives_a_restart(self):
        first = self.start_client()
        loaded = self.wait_report("dcl")
        self.assertEqual(loaded["href"], f"{self.server.origin}/chat")
        self.assertEqual(self.requests_for("/chat")[0]["cookie"], "")
        login = loaded["cookie"]
        self.assertRegex(login, r"^orvel_login=guest-[0-9a-f]{8}$")
        self.close_through_window_manager(first)

        second = self.start_client()
        self.wait_report("dcl", 2)
        self.assertEqual(self.requests_for("/chat")[1]["cookie"], login)
        self.close_through_window_manager(second)

    def test_page_sees_the_users_languages_as_language_tags(self):
        cases = [
            # LANGUAGE lists them in order; GLib adds the locale's own.
            ({"LANG": "de_AT.UTF-8", "LANGUAGE": "de_AT:de:en"}, ["de-AT", "de", "en"],
             "de-AT,de;q=0.90,en;q=0.80"),
            # The C locale is American English, not a "C" that Intl refuses.
            ({"LANG": "C.UTF-8"}, ["en-US"], "en-US"),
        ]
        for count, (env, languages, accept) in enumerate(cases, start=1):
            with self.subTest(env=env):
                client = self.start_client(locale=env["LANG"], extra_env=env)
                seen = self.wait_report("dcl", count)
                self.assertEqual((seen["language"], seen["languages"]), (languages[0], languages))
                self.assertEqual(seen["dateFormat"], languages[0])  # no RangeError
                self.assertEqual(self.requests_for("/chat")[count - 1]["accept_language"], accept)
                self.close_through_window_manager(client)

    def test_new_window_requests_open_nothing(self):
        client = self.start_client()
        self.wait_report("load")
        centre = (600, 400)

        self.act("window-open", "armed")
        self.display.click(client.window, *centre)
        opened = self.wait_report("window-open")
        self.assertTrue(opened["gesture"], "the click must count as a user gesture, or the popup blocker decides")
        self.assertEqual(opened["returned"], "null")

        self.act("blank-link", "armed")
        self.display.click(client.window, *centre)
        self.wait_report("blank-link")
        # A round trip through the page after the click: a new window or a
        # navigation it caused would have asked for /popup by now.
        self.act("ping", "pong")

        self.assertEqual(self.requests_for("/popup"), [])
        self.assertEqual(self.display.visible_windows(client.process.pid), [client.window])
        self.assertEqual(len(self.server.recorder.records("dcl")), 1, "the page must not have navigated")
        self.close_through_window_manager(client)

    def test_page_title_changes_never_reach_the_caption(self):
        client = self.start_client()
        self.wait_report("load")
        changed = self.act("set-title", "title-set")
        self.assertEqual(changed["title"], "(3) New messages")
        self.act("ping", "pong")
        self.assertEqual(self.display.title(client.window), "Orvel")
        self.close_through_window_manager(client)

    def test_zoom_keys_and_ctrl_wheel_do_not_zoom(self):
        client = self.start_client()
        self.wait_report("load")
        self.assertEqual(self.act("ping", "pong")["width"], 1200)
        self.display.click(client.window, 600, 400)  # focus the page
        self.display.run("xdotool", "key", "ctrl+plus", "ctrl+equal", "ctrl+KP_Add", "ctrl+minus")
        self.display.run("xdotool", "keydown", "ctrl", "click", "4", "click", "4", "keyup", "ctrl")
        # A zoomed page would report a different CSS width.
        self.assertEqual(self.act("ping", "pong")["width"], 1200)
        self.close_through_window_manager(client)

    def test_page_close_leaves_the_native_window_open(self):
        client = self.start_client()
        self.wait_report("load")
        self.assertIn("WebKitWebProces", client.child_commands())  # comm is cut at 15
        self.act("close", "closing")
        # The page's web process ends once its web view has been destroyed.
        wait_until(lambda: "WebKitWebProces" not in client.child_commands(), 60, "the web view to be destroyed")
        self.assertIsNone(client.process.poll())
        self.assertEqual(self.display.visible_windows(client.process.pid), [client.window])
        self.assertEqual(self.display.title(client.window), "Orvel")
        self.close_through_window_manager(client)


class FileDropTest(ClientTest):
    def test_files_dropped_on_the_window_reach_the_shell_not_the_page(self):
        client = self.start_client()
        self.wait_report("load")
        dropped = os.path.join(self.data_root, "notes.txt")
        with open(dropped, "w") as note:
            note.write("dropped\n")

        said = drag_file_onto(self.display, client.window, dropped)
        # The shell's drop target took the file: it asked for the data and accepted the drop.
        self.assertIn("data-requested", said)
        self.assertIn("drag-end ok", said)
        self.act("ping", "pong")
        for kind in ("html-dragenter", "html-dragover", "html-drop"):
            self.assertEqual(self.server.recorder.records(kind), [], kind)
        self.close_through_window_manager(client)


class LocalOriginTest(ClientTest):
    FALLBACK_PAGE = ('<!DOCTYPE html><html><head><meta charset="utf-8" /><title>Orvel</title>'
                     '</head><body></body></html>')

    def test_chat_page_reads_an_svg_from_the_local_origin(self):
        client = self.start_client()
        self.wait_report("load")
        # A cross-origin fetch: its success is the browser's own check that
        # Access-Control-Allow-Origin carries the chat origin.
        answer = self.act("fetch-local", "local-fetch")
        self.assertNotIn("error", answer)
        self.assertEqual(answer["status"], 200)
        self.assertEqual(answer["type"], "image/svg+xml")
        self.assertEqual(answer["body"], self.FALLBACK_PAGE)
        self.close_through_window_manager(client)


if __name__ == "__main__":
    unittest.main()
