"""The client's own executable creating its web view on the runtime double
under Wine: what it hands the runtime, in which order, and how it answers
the page.

    /usr/bin/python3 tests/windows/orvel_webview_test.py BUILD_DIR"""

import json
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

from wine_runtime_double import read_log, run_with_double, start_with_double, windows_path
from wine_session import WineSession

BUILD = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("build/windows")
ORVEL = BUILD / "platform" / "windows" / "orvel.exe"
WINE = None


def setUpModule():
    global WINE
    WINE = WineSession().__enter__()


def tearDownModule():
    WINE.__exit__(None, None, None)


def run(**kwargs):
    return run_with_double(WINE, BUILD, ORVEL, **kwargs)

SOURCE = Path(__file__).resolve().parents[2]
BROWSER_ARGUMENTS = ("--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
                     " --autoplay-policy=no-user-gesture-required")


class WebViewCreation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A German user: Wine takes the user's UI language from the locale.
        cls.run_ = run(extra_env={"LC_ALL": "de_DE.UTF-8", "WINEDEBUG": "warn+seh"}, steps=[
            ("new-window", "https://elsewhere.example/"),
            ("user-close",),
        ])

    def test_environment_options(self):
        self.assertEqual(self.run_.value("options.AdditionalBrowserArguments"), BROWSER_ARGUMENTS)
        self.assertEqual(len(BROWSER_ARGUMENTS), 105)
        self.assertEqual(self.run_.value("options.Language"), "de-DE")
        self.assertEqual(self.run_.value("options.TargetCompatibleBrowserVersion"), "145.0.3800.47")

    def test_the_process_is_named_as_the_installers_shortcut(self):
        # Set before main, so the loader's policy lookup and the taskbar see it.
        self.assertIn("SetCurrentProcessExplicitAppUserModelID com.orvel.chat: 0x00000000",
                      "\n".join(debug_lines(self.run_)))

    def test_browsing_data_lives_in_local_app_data_under_the_identifier(self):
        self.assertRegex(self.run_.value("user-data-folder"), r"^C:\\users\\[^\\]+\\AppData\\Local\\com\.orvel\.chat$")

    def test_every_setting(self):
        settings = {k[len("setting."):]: v for k, v in self.run_.events if k.startswith("setting.")}
        self.assertEqual(settings, {
            "IsScriptEnabled": "1",
            "IsStatusBarEnabled": "0",
            "AreDevToolsEnabled": "0",
            "AreDefaultContextMenusEnabled": "1",
            "IsZoomControlEnabled": "0",
            "AreBrowserAcceleratorKeysEnabled": "1",
            "IsGeneralAutofillEnabled": "1",
            "IsPinchZoomEnabled": "0",
            "IsSwipeNavigationEnabled": "0",
            "IsNonClientRegionSupportEnabled": "1",
        })

    def test_every_spelling_of_the_local_host_is_intercepted_from_every_source(self):
        # The newest web view's filter, for all request source kinds.
        self.assertEqual(self.run_.values("resource-filter-with-source-kinds"), [
            "http://orvel.localhost* context=0 kinds=FFFFFFFF",
            "http://*@orvel.localhost* context=0 kinds=FFFFFFFF",
            "https://orvel.localhost* context=0 kinds=FFFFFFFF",
            "https://*@orvel.localhost* context=0 kinds=FFFFFFFF",
        ])
        self.assertEqual(self.run_.values("resource-filter"), [])

    def test_external_drops_go_to_the_shell(self):
        self.assertEqual(self.run_.value("controller.AllowExternalDrop"), "0")

    def test_navigates_to_the_chat_page_then_shows_and_focuses(self):
        keys = self.run_.keys()
        self.assertEqual(self.run_.value("navigate"), "https://chat.orvel.com/chat")
        self.assertLess(keys.index("navigate"), keys.index("controller.IsVisible"))
        self.assertEqual(self.run_.value("controller.IsVisible"), "1")
        self.assertEqual(self.run_.value("controller.MoveFocus"), "0")

    def test_bridge_scripts_are_registered_in_order(self):
        scripts = self.run_.values("init-script")
        self.assertEqual(len(scripts), 2)
        self.assertIn("window.chrome.webview", scripts[0])  # the bridge, with the WebView2 transport
        self.assertIn("__ORVEL_BRIDGE__", scripts[0])
        self.assertEqual(scripts[1], (SOURCE / "src/bridge/js/drag_region.js").read_text(encoding="utf-8"))

    def test_the_bridge_script_names_the_operating_system(self):
        self.assertIn('"os":"windows"', self.run_.values("init-script")[0])

    def test_no_document_title_handler(self):
        self.assertEqual(sorted(self.run_.values("handler")),
                         ["close-requested", "content-loading", "download-starting", "frame-navigation-starting",
                          "navigation-completed", "navigation-starting", "new-window", "notification-received",
                          "permission-requested", "process-failed", "resource-requested", "web-message"])

    def test_the_shells_own_navigation_goes_ahead(self):
        self.assertEqual(self.run_.values("navigation-committed"), ["https://chat.orvel.com/chat"])

    def test_new_window_requests_open_nothing(self):
        self.assertEqual(self.run_.value("new-window"), "handled=1")

    def test_user_close_ends_with_zero(self):
        self.assertEqual(self.run_.exit_code, 0, self.run_.stderr)
        self.assertNotIn("unexpected-call", self.run_.keys())


def call(call_id, command):
    return json.dumps({"id": call_id, "cmd": command, "args": {}, "key": "{key}"})


class PageDriven(unittest.TestCase):
    """The page side played by the double: bridge calls, a local request and
    the page's own close request."""

    @classmethod
    def setUpClass(cls):
        cls.run_ = run(steps=[
            ("message", "https://chat.orvel.com/chat", call(1, "plugin:app|version")),
            ("message", "http://orvel.localhost/", call(2, "plugin:app|version")),
            ("message", "http://orvel.localhost/", call(3, "plugin:app|version").replace('"key": "{key}"', '"key": "wrong"')),
            ("request", "http://orvel.localhost/x.svg"),
            ("page-close",),
            ("user-close",),
        ])

    def answers(self):
        # Each answer is one text message, serialised once: a single parse
        # gives the answer object with its final value.
        return [json.loads(text) for text in self.run_.values("post-web-message-as-string")]

    def test_remote_page_is_refused_with_the_acl_text(self):
        self.assertIn({"id": 1, "ok": False, "value": "Command plugin:app|version not allowed by ACL"}, self.answers())

    def test_local_page_is_admitted(self):
        self.assertIn({"id": 2, "ok": True, "value": "1.0.0"}, self.answers())

    def test_each_call_is_answered_once_and_a_wrong_key_not_at_all(self):
        self.assertEqual([a["id"] for a in self.answers()], [1, 2])
        self.assertEqual(self.run_.values("execute-script"), [])

    def test_local_request_gets_the_fallback_page_as_svg(self):
        self.assertEqual(self.run_.value("response"), "http://orvel.localhost/x.svg status=200 reason=OK")
        self.assertIn("Content-Type: image/svg+xml\r\n", self.run_.value("response.headers"))
        fallback = (SOURCE / "assets/dist/index.html").read_text(encoding="utf-8")
        self.assertEqual(self.run_.value("response.body"), fallback)

    def test_page_close_destroys_only_the_web_view_then_closing_exits_zero(self):
        self.assertEqual(self.run_.value("page-close"), "web-view-window-exists=0 top-level-window-exists=1")
        self.assertEqual(self.run_.exit_code, 0, self.run_.stderr)

    def test_page_close_removes_every_handler_with_its_own_token_before_closing(self):
        keys = self.run_.keys()
        self.assertEqual(sorted(self.run_.values("handler-removed")), sorted(self.run_.values("handler")))
        self.assertNotIn("handler-remove-unknown-token", keys)
        removed_last = len(keys) - 1 - keys[::-1].index("handler-removed")
        self.assertLess(removed_last, keys.index("controller.Close"))


class LocalHostRequests(unittest.TestCase):
    """Every request naming the local host is answered by the shell, on a
    runtime with the source-kinds filter and on one without it; the rest go
    to the network untouched. The older filter reaches only the top frame
    and frames of its origin (the double plays its documented reach), so on
    such a runtime a frame of another origin may not load at all."""

    CASES = [
        ("http://orvel.localhost/x.svg", "http://orvel.localhost/x.svg status=200 reason=OK"),
        ("http://orvel.localhost:8080/", "http://orvel.localhost:8080/ status=500 reason=Internal Server Error"),
        ("https://orvel.localhost:8443/x", "https://orvel.localhost:8443/x status=500 reason=Internal Server Error"),
        ("http://x@orvel.localhost/", "http://x@orvel.localhost/ status=500 reason=Internal Server Error"),
        ("http://orvel.localhost./x", "http://orvel.localhost./x status=500 reason=Internal Server Error"),
        ("http://orvel.localhost.example.com/", None),
        ("https://chat.orvel.com/x", None),
    ]

    # Frames of the chat page and workers, and where each request ends on
    # the newest runtime and on one without ICoreWebView2_22: answered by the
    # "shell", gone to the "network", or never made ("none": its frame was
    # not let load).
    SOURCES = [
        (("frame", "https://chat.orvel.com/embed"), "network", "network"),
        (("frame", "https://elsewhere.example/"), "network", "none"),
        (("request", "http://orvel.localhost:8080/a", "https://chat.orvel.com/embed"), "shell", "shell"),
        (("request", "http://orvel.localhost:8080/b", "https://elsewhere.example/"), "shell", "none"),
        # What workers request no interface of the older runtime sees or
        # stops (docs/windows.md).
        (("request", "http://orvel.localhost:8080/c", "service-worker"), "shell", "network"),
        (("request", "http://orvel.localhost:8080/d", "shared-worker"), "shell", "network"),
    ]

    def test_local_host_in_any_form_never_reaches_the_network_from_the_page_or_its_frames(self):
        for column, (runtime, env) in enumerate((("newest", {}),
                                                 ("without ICoreWebView2_22", {"ORVEL_RUNTIME_DOUBLE_WEBVIEW_1": "1"}))):
            with self.subTest(runtime=runtime):
                steps = [("request", address) for address, _ in self.CASES]
                steps += [step for step, *_ in self.SOURCES] + [("user-close",)]
                done = run(extra_env=env, steps=steps)
                self.assertEqual(done.exit_code, 0, done.stderr)
                ends = [(step[1], outcomes[column]) for step, *outcomes in self.SOURCES]
                self.assertEqual(done.values("network"),
                                 [address for address, answer in self.CASES if answer is None] +
                                 [address for address, end in ends if end == "network"])
                self.assertEqual(done.values("response"),
                                 [answer for _, answer in self.CASES if answer] +
                                 [address + " status=500 reason=Internal Server Error"
                                  for address, end in ends if end == "shell"])
                self.assertEqual(done.values("frame-navigation-cancelled"),
                                 [step[1] for step, *outcomes in self.SOURCES
                                  if step[0] == "frame" and outcomes[column] == "none"])
                self.assertNotIn("unexpected-call", done.keys())
                # The same answer as on Linux, which a page may read.
                bodies = done.values("response.body")
                self.assertEqual(bodies[1], "not the local origin: http://orvel.localhost:8080/")
                self.assertIn("Access-Control-Allow-Origin: ", done.values("response.headers")[1])


def emit(call_id, event):
    return json.dumps({"id": call_id, "cmd": "plugin:event|emit", "args": {"event": event, "payload": 1},
                       "key": "{key}"})


class Navigation(unittest.TestCase):
    """The page navigating the top frame: never into the local origin from
    a document that is not local; each new document starts with no listeners."""

    def test_a_remote_document_cannot_navigate_into_the_local_origin(self):
        done = run(steps=[
            ("navigate", "http://orvel.localhost/"),
            ("navigate", "http://orvel.localhost:8080/"),
            ("navigate", "https://elsewhere.example/"),
            ("navigate", "http://x@orvel.localhost/index.html"),
            ("user-close",),
        ])
        self.assertEqual(done.values("navigation-cancelled"), [
            "http://orvel.localhost/", "http://orvel.localhost:8080/", "http://x@orvel.localhost/index.html"])
        self.assertEqual(done.values("navigation-committed"), ["https://chat.orvel.com/chat",
                                                               "https://elsewhere.example/"])
        self.assertEqual(done.exit_code, 0, done.stderr)

    def test_listeners_end_with_their_document(self):
        listen = json.dumps({"id": 1, "cmd": "plugin:event|listen", "args": {"event": "ping", "handler": 9},
                             "key": "{key}"})
        done = run(steps=[
            ("message", "http://orvel.localhost/", listen),
            ("message", "http://orvel.localhost/", emit(2, "ping")),
            ("navigate", "https://chat.orvel.com/other"),
            ("message", "http://orvel.localhost/", emit(3, "ping")),
            ("user-close",),
        ])
        delivered = [s for s in done.values("execute-script") if "runCallback(9," in s]
        self.assertEqual(len(delivered), 1, delivered)  # the emit before the new document only
        self.assertEqual(done.exit_code, 0, done.stderr)


class FrameNavigation(unittest.TestCase):
    """A page framing the local host: cancelled unless the top document is
    of the local origin itself. A frame that goes ahead requests its document.
    Only the shell's own navigation may open the local origin from nothing,
    and a server's redirect of it is not the shell's."""

    def test_a_remote_page_cannot_frame_the_local_host(self):
        done = run(steps=[
            ("frame", "http://orvel.localhost/index.html"),
            ("frame", "https://x@orvel.localhost:8443/"),
            ("frame", "https://elsewhere.example/"),
            ("user-close",),
        ])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("frame-navigation-cancelled"),
                         ["http://orvel.localhost/index.html", "https://x@orvel.localhost:8443/"])
        self.assertEqual(done.values("frame-navigation-started"), ["https://elsewhere.example/"])
        self.assertEqual(done.values("network"), ["https://elsewhere.example/"])
        self.assertEqual(done.values("response"), [])
        self.assertEqual(done.values("navigation-committed"), [CHAT])  # the top frame stays

    def test_a_server_redirect_of_the_shells_first_load_opens_no_local_page(self):
        # The chat service answers the shell's own first navigation with a
        # redirect into the local origin: the server's doing, not the shell's.
        # (A local page framing a local page is in the session's unit table.)
        done = run(extra_env={"ORVEL_RUNTIME_DOUBLE_REDIRECT": LOCAL + "index.html"},
                   steps=[("frame", LOCAL + "x.svg"), ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("navigation-cancelled"), [LOCAL + "index.html"])
        self.assertEqual(done.values("navigation-committed"), [])
        self.assertEqual(done.values("frame-navigation-cancelled"), [LOCAL + "x.svg"])
        self.assertEqual(done.values("response"), [])


def invoke(call_id, command, args):
    return json.dumps({"id": call_id, "cmd": command, "args": args, "key": "{key}"})


# A 2x1 PNG: opaque red, then blue at half alpha.
PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
       0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e,
       0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77,
       0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82]


class Menus(unittest.TestCase):
    """A local page builds a menu bar and a context menu; the double reads the
    bar back with GetMenu/GetMenuItemInfo and chooses items as a user would
    (WM_COMMAND, the popup's keyboard). Rids are handed out in call order."""

    @classmethod
    def setUpClass(cls):
        local = "http://orvel.localhost/"
        calls = [
            ("plugin:event|listen", {"event": "menu", "handler": 9}),
            ("plugin:menu|new", {"kind": "item", "id": "open", "text": "Open & Save", "accelerator": "CmdOrCtrl+O"}),
            ("plugin:menu|new", {"kind": "check", "id": "wrap", "text": "Wrap"}),
            ("plugin:menu|new", {"kind": "predefined", "item": "separator"}),
            ("plugin:menu|new", {"kind": "submenu", "text": "File", "items": [1, 2, 3]}),
            ("plugin:menu|new", {"kind": "menu", "items": [4]}),
            ("plugin:menu|set_as_window_menu", {"rid": 5}),
            ("plugin:image|from_bytes", {"bytes": PNG}),
            ("plugin:image|rgba", {"rid": 6}),
        ]
        steps = [("message", local, invoke(i + 1, cmd, args)) for i, (cmd, args) in enumerate(calls)]
        steps += [
            ("read-window-menu",),
            ("window-menu-command", "File/Open && Save"),
            ("window-menu-command", "File/Wrap"),
            ("read-window-menu",),
            ("message", local, invoke(20, "plugin:menu|new", {"kind": "item", "id": "from-popup", "text": "Popup choice"})),
            ("message", local, invoke(21, "plugin:menu|new", {"kind": "menu", "items": [7]})),
            ("message", local, invoke(22, "plugin:menu|popup", {"rid": 8, "at": {"x": 20, "y": 20}})),
            ("popup-choose", "Popup choice"),
            ("user-close",),
        ]
        cls.run_ = run(steps=steps)

    def answers(self):
        return {a["id"]: a for a in (json.loads(t) for t in self.run_.values("post-web-message-as-string"))}

    def events(self):
        prefix = "window.__ORVEL_BRIDGE__.runCallback(9, "
        return [json.loads(v[len(prefix):-len(");")])["payload"]
                for v in self.run_.values("execute-script") if v.startswith(prefix)]

    def test_every_call_is_answered(self):
        answers = self.answers()
        for call_id in list(range(1, 10)) + [20, 21, 22]:
            self.assertTrue(answers[call_id]["ok"], answers[call_id])
        self.assertEqual(answers[2]["value"], {"rid": 1, "id": "open"})
        self.assertEqual(answers[9]["value"], [255, 0, 0, 255, 0, 0, 255, 128])

    def test_the_window_menu_reads_back_and_follows_the_check(self):
        items = self.run_.values("window-menu-item")
        self.assertEqual(items[:4], [
            "File|checked=0|grayed=0|submenu=1",
            "File/Open && Save\tCtrl+O|checked=0|grayed=0|submenu=0",
            "File/Wrap|checked=0|grayed=0|submenu=0",
            "File/-|checked=0|grayed=1|submenu=0",  # Windows reports separators as grayed
        ])
        self.assertIn("File/Wrap|checked=1|grayed=0|submenu=0", items[4:])

    def test_choices_reach_the_page_as_menu_events(self):
        self.assertEqual(self.run_.values("window-menu-command"),
                         ["File/Open && Save id-found=1", "File/Wrap id-found=1"])
        self.assertEqual(self.run_.value("popup-choose"), "Popup choice found=1")
        self.assertEqual(self.events(), ["open", "wrap", "from-popup"])
        self.assertEqual(self.run_.exit_code, 0, self.run_.stderr)


class FileDrop(unittest.TestCase):
    """A file dragged from another X client onto the window: it lands on the
    runtime's innermost window, whose drop target the shell replaced (also
    after a renderer restart made the windows anew and the page was
    reloaded, subscribing again), and a local page listening to the drop
    event gets it through the bridge."""

    def test_dropped_file_reaches_the_listening_page_as_a_window_event(self):
        listen = json.dumps({"id": 1, "cmd": "plugin:event|listen",
                             "args": {"event": "orvel://drag-drop", "handler": 9}, "key": "{key}"})
        with tempfile.TemporaryDirectory(prefix="orvel-drop-") as scratch:
            scratch = Path(scratch)
            dropped = scratch / "dropped.txt"
            dropped.write_text("dropped", encoding="utf-8")
            process, log = start_with_double(WINE, BUILD, ORVEL, scratch,
                                             steps=[("message", "http://orvel.localhost/", listen),
                                                    ("process-failed",), ("await-navigation",),
                                                    ("message", "http://orvel.localhost/", listen)])
            try:
                wait_until(lambda: ("steps", "done") in read_log(log), "the page's subscription")
                window = WINE.find_window("Orvel")
                drag_file_onto(dropped, WINE.geometry(window))
                wait_until(lambda: any("orvel://drag-drop" in v for v in values(read_log(log), "execute-script")),
                           "the drop event")
                WINE.xdotool("key", "--window", window, "alt+F4")
                process.communicate(timeout=60)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.communicate()
            self.assertEqual(process.returncode, 0)
            events = read_log(log)
            self.assertEqual(values(events, "runtime-windows"), ["created drop-target=1"] * 2)
            self.assertEqual(values(events, "runtime-drop-target"), [])  # the runtime's own target is never asked
            delivered = [v for v in values(events, "execute-script") if "orvel://drag-drop" in v]
            self.assertEqual(len(delivered), 1)
            self.assertTrue(delivered[0].startswith("window.__ORVEL_BRIDGE__.runCallback(9, "), delivered[0])
            payload = json.loads(delivered[0][len("window.__ORVEL_BRIDGE__.runCallback(9, "):-len(");")])["payload"]
            self.assertEqual(payload["paths"], ["Z:" + str(dropped).replace("/", "\\")])
            self.assertEqual(set(payload["position"]), {"x", "y"})


def values(events, key):
    return [v for k, v in events if k == key]


def wait_until(condition, what, timeout=60):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.2)


def drag_file_onto(path, target):
    """Drags `path` from a GTK drag source (the end-to-end tier's) to the
    middle of the target window, with xdotool."""
    source = subprocess.Popen(["/usr/bin/python3", str(SOURCE / "tests/e2e/drag_source.py"), str(path)],
                              env=WINE.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    said = []
    reader = threading.Thread(target=lambda: said.extend(line.strip() for line in source.stdout), daemon=True)
    reader.start()
    try:
        wait_until(lambda: "ready" in said, "the drag source window")
        source_window = WINE.xdotool("search", "--name", "^drag source$").split()[0]
        x, y, width, height = target
        WINE.xdotool("mousemove", "--window", source_window, 100, 60, "mousedown", 1)
        end_x, end_y = x + width // 2, y + height // 2
        for step in range(1, 21):
            WINE.xdotool("mousemove", 100 + (end_x - 100) * step // 20, 60 + (end_y - 60) * step // 20)
        WINE.xdotool("mouseup", 1)
        wait_until(lambda: any(line.startswith("drag-end") for line in said), "the end of the drag")
    finally:
        source.terminate()
        source.wait()
        reader.join()
        source.stdout.close()


CHAT = "https://chat.orvel.com/chat"
LOCAL = "http://orvel.localhost/"


def debug_lines(done):
    # Wine reports each debug string as a warning of its exception channel.
    return [line for line in done.stderr.splitlines() if ":OutputDebugStringA " in line]


class SingleInstance(unittest.TestCase):
    """A second orvel.exe with the same browsing-data folder opens nothing:
    it asks the first to come forward and ends with 0."""

    def test_a_second_start_brings_the_first_window_forward_and_exits_zero(self):
        with tempfile.TemporaryDirectory(prefix="orvel-double-") as scratch:
            first_dir, second_dir = Path(scratch) / "first", Path(scratch) / "second"
            first_dir.mkdir()
            second_dir.mkdir()
            first, first_log = start_with_double(WINE, BUILD, ORVEL, first_dir, extra_env={"WINEDEBUG": "warn+seh"})
            try:
                window = WINE.find_window("Orvel")
                wait_until(lambda: ("navigate", CHAT) in read_log(first_log), "the first client's load")
                WINE.xdotool("windowminimize", window)
                second, second_log = start_with_double(WINE, BUILD, ORVEL, second_dir)
                _, second_err = second.communicate(timeout=60)
                self.assertEqual(second.returncode, 0, second_err)
                self.assertNotIn("create-environment", [key for key, _ in read_log(second_log)])
                WINE.xdotool("key", "--window", window, "alt+F4")
                _, first_err = first.communicate(timeout=60)
            finally:
                for process in (first,):
                    if process.poll() is None:
                        process.kill()
                        process.communicate()
            self.assertEqual(first.returncode, 0, first_err)
            forward = [line for line in first_err.splitlines()
                       if ":OutputDebugStringA " in line and "asked this client to come forward" in line]
            self.assertEqual(len(forward), 1, first_err[-2000:])


class ProcessRecovery(unittest.TestCase):
    """A dead render process is reloaded; a dead browser process is replaced
    by a new environment, controller and web view in the same window, which
    keeps the bridge key and the admission rules; the fourth failure in a
    minute is left alone with one trace line."""

    def test_a_render_process_exit_reloads_the_page(self):
        done = run(steps=[("process-failed", "render"), ("await-navigation",), ("user-close",)])
        self.assertEqual(done.values("reload"), [CHAT])
        self.assertEqual(done.values("navigation-committed"), [CHAT, CHAT])
        self.assertEqual(len(done.values("create-environment")), 1)
        self.assertEqual(done.exit_code, 0, done.stderr)

    def test_a_browser_process_exit_makes_the_web_view_anew_with_the_same_bridge(self):
        done = run(steps=[
            ("message", LOCAL, call(1, "plugin:app|version")),
            ("process-failed", "browser"),
            ("await-navigation",),
            ("message", LOCAL, call(2, "plugin:app|version")),
            ("message", CHAT, call(3, "plugin:app|version")),
            ("user-close",),
        ])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(len(done.values("create-environment")), 2)
        self.assertEqual(done.values("webview-made"), ["1", "2"])
        self.assertEqual(done.values("navigate"), [CHAT, CHAT])
        self.assertEqual(done.values("navigation-committed"), [CHAT, CHAT])
        scripts = done.values("init-script")
        self.assertEqual(len(scripts), 4)
        self.assertEqual(scripts[2:], scripts[:2])  # the same bridge key
        settings = [(k, v) for k, v in done.events if k.startswith("setting.")]
        self.assertEqual(settings[len(settings) // 2:], settings[:len(settings) // 2])
        self.assertEqual(len(done.values("resource-filter-with-source-kinds")), 8)
        handlers = done.values("handler")
        self.assertEqual(sorted(handlers[len(handlers) // 2:]), sorted(handlers[:len(handlers) // 2]))
        self.assertEqual(done.values("controller.AllowExternalDrop"), ["0", "0"])
        self.assertEqual(done.values("controller.IsVisible"), ["1", "1"])
        answers = [json.loads(text) for text in done.values("post-web-message-as-string")]
        self.assertEqual(answers, [
            {"id": 1, "ok": True, "value": "1.0.0"},
            {"id": 2, "ok": True, "value": "1.0.0"},
            {"id": 3, "ok": False, "value": "Command plugin:app|version not allowed by ACL"},
        ])
        # The dead web view is asked to remove its handlers, which it refuses
        # as a closed one does, and the dead controller is closed; nothing
        # else is asked of them. The new web view's handlers go with it.
        self.assertEqual(done.values("closed-call"), ["a method of a closed object"] * (len(handlers) // 2 + 1))
        self.assertEqual(sorted(done.values("handler-removed")), sorted(handlers[len(handlers) // 2:]))
        self.assertNotIn("handler-remove-unknown-token", done.keys())
        self.assertNotIn("unexpected-call", done.keys())

    def test_a_renderer_reported_unresponsive_twice_in_a_row_is_reloaded(self):
        # The runtime repeats the report while the renderer stays hung: the
        # first may pass, the second is 30 s of it.
        done = run(steps=[("process-failed", "unresponsive"), ("wait", "500"), ("process-failed", "unresponsive"),
                          ("await-navigation",), ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("reload"), [CHAT])
        order = [(k, v) for k, v in done.events if k == "reload" or (k == "step" and "unresponsive" in v)]
        self.assertEqual(order, [("step", "process-failed unresponsive")] * 2 + [("reload", CHAT)])

    def test_a_hang_is_reported_only_while_input_waits_and_a_reload_it_never_commits_makes_the_web_view_anew(self):
        quick = {"ORVEL_RUNTIME_DOUBLE_HANG_REPORT_MS": "200"}
        idle = run(extra_env=quick, steps=[("hang",), ("wait", "800"), ("user-close",)])
        self.assertEqual(idle.values("unresponsive-report"), [])
        self.assertEqual(idle.values("reload"), [])

        done = run(extra_env=quick, steps=[("hang",), ("input",), ("await-navigation",), ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        order = [k for k, _ in done.events if k in ("unresponsive-report", "reload-not-committed", "webview-made")]
        self.assertEqual(order, ["webview-made", "unresponsive-report", "unresponsive-report", "reload-not-committed",
                                 "unresponsive-report", "webview-made"])
        self.assertEqual(len(done.values("create-environment")), 2)
        self.assertEqual(done.values("navigation-committed"), [CHAT, CHAT])
        self.assertNotIn("unexpected-call", done.keys())

    def test_a_frames_process_exit_reloads_the_page(self):
        done = run(steps=[("frame", CHAT + "/embed"), ("process-failed", "frame"), ("await-navigation",),
                          ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("frame-error-page"), [CHAT + "/embed"])
        self.assertEqual(done.values("reload"), [CHAT])
        self.assertEqual(done.values("navigation-committed"), [CHAT, CHAT])

    def test_the_fourth_failure_in_a_minute_is_left_alone_with_one_trace_line(self):
        done = run(extra_env={"WINEDEBUG": "warn+seh"}, steps=[
            ("process-failed", "render"), ("await-navigation",),
            ("process-failed", "browser"), ("await-navigation",),
            ("process-failed", "render"), ("await-navigation",),
            ("process-failed", "render"),
            ("message", LOCAL, call(1, "plugin:app|version")),
            ("user-close",),
        ])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("reload"), [CHAT, CHAT])
        self.assertEqual(len(done.values("create-environment")), 2)
        self.assertEqual(len(done.values("navigation-committed")), 4)
        left = [line for line in debug_lines(done) if "so the window is left as it is" in line]
        self.assertEqual(len(left), 1, debug_lines(done))
        # The window and its bridge stay as they are.
        self.assertEqual([json.loads(t)["id"] for t in done.values("post-web-message-as-string")], [1])


class Minimise(unittest.TestCase):
    """A child window of a minimised window gets no messages; the controller
    reference asks the host to hide the web view then. It also aims for low
    memory while minimised."""

    def test_the_web_view_is_hidden_while_the_window_is_minimised(self):
        done = run(steps=[("minimise",), ("restore",), ("minimise",), ("restore",), ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("controller.IsVisible"), ["1", "0", "1", "0", "1"])
        self.assertEqual(done.values("webview.MemoryUsageTargetLevel"), ["1", "0", "1", "0"])


class Notifications(unittest.TestCase):
    """Where the runtime has ICoreWebView2_24 the shell handles
    NotificationReceived: it shows the notification in its tray balloon,
    reports shown, clicked and closed (a new one replaces the one shown), the
    page's own close() takes the balloon down, and a click on the balloon
    restores and raises the window. An older runtime shows its own."""

    def test_a_click_on_the_shells_notification_raises_the_window_and_reaches_the_page(self):
        # Ben replaces Anna; the page closes Ben itself, so a click finds no
        # balloon; Cara's click raises the window.
        done = run(steps=[("notification", "Anna", "Hello"), ("minimise",),
                          ("notification", "Ben", "Are you there?"), ("notification-close",),
                          ("notification-click",), ("window-state",),
                          ("notification", "Cara", ""), ("notification-click",), ("window-state",),
                          ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("notification"), ["Anna handled=1", "Ben handled=1", "Cara handled=1"])
        self.assertEqual(done.values("notification.ReportShown"), ["Anna", "Ben", "Cara"])
        self.assertEqual(done.values("notification.ReportClicked"), ["Cara"])
        self.assertEqual(done.values("notification.ReportClosed"), ["Anna", "Cara"])
        self.assertEqual(done.values("notification-report-invalid-state"), [])
        [still_minimised, raised] = done.values("window-state")
        self.assertTrue(still_minimised.startswith("iconic=1"), still_minimised)
        self.assertTrue(raised.startswith("iconic=0"), raised)

    def test_an_older_runtime_shows_its_own(self):
        done = run(extra_env={"ORVEL_RUNTIME_DOUBLE_WEBVIEW_1": "1"},
                   steps=[("notification", "Anna", "Hello"), ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("notification-default-ui"), ["Anna"])
        self.assertEqual(done.values("notification.ReportShown"), [])


class UnreachableChatService(unittest.TestCase):
    """A chat-service load that failed on the network shows the shell's
    offline page (a string document) and is loaded again only once a
    connection check to the chat host passes, which none can here (no
    network); certificate errors, HTTP error statuses, cancelled loads and
    other sites show no offline page."""

    def test_a_failed_load_shows_the_offline_page_and_waits_for_a_passing_check(self):
        # CANNOT_CONNECT; longer than the first check's wait.
        done = run(extra_env={"ORVEL_RUNTIME_DOUBLE_FAILED_NAVIGATIONS": "12", "WINEDEBUG": "warn+seh"},
                   steps=[("wait", "4000"), ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("navigate"), [CHAT])
        self.assertEqual(done.values("navigation-failed"), [CHAT + " status=12"])
        [page] = done.values("navigate-to-string")
        for words in ("Orvel cannot reach the chat service", "<strong>chat.orvel.com</strong>",
                      "Orvel checks again in 3 s", ">Try again</button>", f'data-address="{CHAT}"'):
            self.assertIn(words, page)
        self.assertEqual(done.values("navigation-committed"), ["about:blank"])
        self.assertTrue(any("checking again in 3 s" in line for line in debug_lines(done)), debug_lines(done))

    def test_the_offline_pages_own_document_keeps_the_checks_going(self):
        # The offline page commits a document while the first check waits;
        # the commit stops any hung-renderer wait and must leave the check's
        # timer alone, so the check runs 3 s later.
        done = run(extra_env={"ORVEL_RUNTIME_DOUBLE_FAILED_NAVIGATIONS": "12", "WINEDEBUG": "warn+seh"},
                   steps=[("wait", "4500"), ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("navigation-committed"), ["about:blank"])
        checks = [line for line in debug_lines(done) if "connection check" in line]
        self.assertEqual(len(checks), 1, debug_lines(done))

    def test_only_network_failures_of_the_chat_service_show_the_offline_page(self):
        never = [
            (CHAT + "?certificate", "5"),              # CERTIFICATE_IS_INVALID
            (CHAT + "?expired", "2"),                  # CERTIFICATE_EXPIRED
            (CHAT + "?http", "12", "503"),             # a response arrived
            (CHAT + "?invalid-response", "8", "502"),  # ERROR_HTTP_INVALID_SERVER_RESPONSE
            (CHAT + "?cancelled", "14"),               # OPERATION_CANCELED
            (CHAT + "?stopped", "9", "200"),           # window.stop() after the response
            ("https://elsewhere.example/", "12"),      # not the chat service
        ]
        steps = [("navigate-fails",) + case for case in never]
        steps += [("navigate-fails", CHAT + "?network", "13"), ("wait", "500"), ("user-close",)]
        done = run(steps=steps)
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("navigate"), [CHAT])
        [page] = done.values("navigate-to-string")
        self.assertIn(f'data-address="{CHAT}?network"', page)


# COREWEBVIEW2_PERMISSION_KIND values, from the runtime's reference.
MICROPHONE, CAMERA, GEOLOCATION, NOTIFICATIONS, AUTOPLAY, PERSISTENT_STORAGE = "1", "2", "3", "4", "9", "13"
# 14 and 15: the local and loopback networks; 99: a kind newer runtimes may add.
ALWAYS_REFUSED = ["0", GEOLOCATION, "5", "6", "7", "8", "10", "11", "12", "14", "15", "99"]
ELSEWHERE = "https://elsewhere.example/"


def permission(kind, origin, state, deferred):
    # The runtime keeps no decision of its own: SavesInProfile is always off.
    return f"kind={kind} uri={origin} state={state} saves-in-profile=0 deferred={deferred}"


class PermissionsWithoutPrompt(unittest.TestCase):
    """Every row of the permission policy that needs no user: the chat page
    may notify, autoplay is everyone's, and the rest is refused at once,
    with no prompt (answered inside the handler, no deferral)."""

    @classmethod
    def setUpClass(cls):
        chat_frame, other_frame = CHAT + "/embed", ELSEWHERE + "widget"
        steps = [("permission", kind) for kind in [NOTIFICATIONS, AUTOPLAY, PERSISTENT_STORAGE] + ALWAYS_REFUSED]
        steps += [("frame", chat_frame), ("permission", NOTIFICATIONS, chat_frame),
                  ("frame", other_frame), ("permission", NOTIFICATIONS, other_frame),
                  ("permission", PERSISTENT_STORAGE, other_frame),
                  ("permission", MICROPHONE, other_frame), ("permission", AUTOPLAY, other_frame),
                  # A remote page cannot frame the local origin, so no local frame ever asks.
                  ("frame", LOCAL), ("permission", NOTIFICATIONS, LOCAL),
                  ("navigate", ELSEWHERE), ("permission", NOTIFICATIONS), ("permission", MICROPHONE),
                  ("user-close",)]
        cls.run_ = run(extra_env={"WINEDEBUG": "warn+seh"}, steps=steps)

    def test_each_request_gets_the_policys_answer(self):
        chat = "https://chat.orvel.com/"
        # Persistent storage keeps the chat's keys from eviction.
        expected = [permission(NOTIFICATIONS, chat, "allow", 0), permission(AUTOPLAY, chat, "allow", 0),
                    permission(PERSISTENT_STORAGE, chat, "allow", 0)]
        expected += [permission(kind, chat, "deny", 0) for kind in ALWAYS_REFUSED]
        expected += [permission(NOTIFICATIONS, chat, "allow", 0),         # a frame of the chat origin
                     permission(NOTIFICATIONS, ELSEWHERE, "deny", 0),     # a frame of another origin
                     permission(PERSISTENT_STORAGE, ELSEWHERE, "deny", 0),
                     permission(MICROPHONE, ELSEWHERE, "deny", 0),
                     permission(AUTOPLAY, ELSEWHERE, "allow", 0),
                     permission(NOTIFICATIONS, ELSEWHERE, "deny", 0),     # another site in the top frame
                     permission(MICROPHONE, ELSEWHERE, "deny", 0)]
        self.assertEqual(self.run_.values("permission"), expected)
        self.assertEqual(self.run_.values("permission-from-no-frame"), [LOCAL])
        self.assertEqual(self.run_.exit_code, 0, self.run_.stderr)

    def test_a_kind_the_shell_does_not_know_is_traced_once(self):
        lines = [line for line in debug_lines(self.run_) if "does not know" in line]
        self.assertEqual(len(lines), 1, debug_lines(self.run_))

    def test_the_handler_goes_with_the_web_view(self):
        self.assertIn("permission-requested", self.run_.values("handler"))
        self.assertIn("permission-requested", self.run_.values("handler-removed"))
        for key in ("unexpected-call", "permission-state-after-decision", "permission-decided-again"):
            self.assertNotIn(key, self.run_.keys())


class ProfilePermissions(unittest.TestCase):
    """A request's ALLOW, not saved in the profile, is not what a later check
    (Notification.permission) reads: the chat origin's notifications and
    persistent storage are set in the profile before the first navigation."""

    def test_the_chat_origin_holds_its_grants_in_the_profile_from_the_start(self):
        chat = "https://chat.orvel.com"
        done = run(steps=[("permission", NOTIFICATIONS), ("permission-check", NOTIFICATIONS),
                          ("permission-check", PERSISTENT_STORAGE), ("user-close",)])
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("profile-permission"), [f"kind=4 origin={chat} state=allow",
                                                             f"kind=13 origin={chat} state=allow"])
        keys = done.keys()
        self.assertLess(max(i for i, k in enumerate(keys) if k == "profile-permission"), keys.index("navigate"))
        self.assertEqual(done.values("permission-check"), [f"kind=4 origin={chat} state=allow",
                                                           f"kind=13 origin={chat} state=allow"])

    def test_states_an_earlier_run_left_in_the_profile_are_erased_but_the_grants(self):
        chat, elsewhere = "https://chat.orvel.com", ELSEWHERE.rstrip("/")
        # Saved by an older build or by the runtime's own prompt: another
        # site's notifications, the chat's camera (asked once a run, never
        # kept), autoplay, and a DENY of the chat's notifications.
        saved = f"{NOTIFICATIONS} {ELSEWHERE} 1;{CAMERA} {chat} 1;{AUTOPLAY} {ELSEWHERE} 1;{NOTIFICATIONS} {chat}/ 2"
        done = run(steps=[("permission-check", CAMERA), ("permission-check", NOTIFICATIONS), ("user-close",)],
                   extra_env={"ORVEL_RUNTIME_DOUBLE_SAVED_PERMISSIONS": saved})
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("profile-permissions-listed"), ["4"])
        self.assertEqual(sorted(done.values("profile-permission")),
                         sorted([f"kind={CAMERA} origin={chat} state=default",
                                 f"kind={NOTIFICATIONS} origin={elsewhere} state=default",
                                 f"kind={AUTOPLAY} origin={elsewhere} state=default",
                                 f"kind=4 origin={chat} state=allow", f"kind=13 origin={chat} state=allow"]))
        keys = done.keys()
        self.assertLess(max(i for i, k in enumerate(keys) if k == "profile-permission"), keys.index("navigate"))
        self.assertEqual(done.values("permission-check"), [f"kind={CAMERA} origin={chat} state=default",
                                                           f"kind=4 origin={chat} state=allow"])


class DevicePrompt(unittest.TestCase):
    """The chat page asking for a device: one task dialog at a time on the
    window, Deny by default; the answer holds for the rest of the run, and
    the request stays open (deferred) until it is given."""

    def answer(self, process, log, key, decided):
        """Answers the one open dialog with `key`, then waits for the
        runtime to have read `decided` requests."""
        dialog = WINE.find_window("Permission request")
        self.assertEqual(len(WINE.xdotool("search", "--name", "^Permission request$").split()), 1)
        WINE.xdotool("key", "--window", dialog, key)
        wait_until(lambda: len(values(read_log(log), "permission")) >= decided or process.poll() is not None,
                   "the answer")

    def run_answering(self, steps, keys):
        """Runs the client on `steps`, answering the dialogs in turn with
        `keys`; returns the requests as the runtime read them."""
        with tempfile.TemporaryDirectory(prefix="orvel-prompt-") as scratch:
            process, log = start_with_double(WINE, BUILD, ORVEL, Path(scratch), steps=steps)
            try:
                for decided, key in enumerate(keys, start=1):
                    self.answer(process, log, key, decided)
                _, stderr = process.communicate(timeout=60)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.communicate()
            events = read_log(log)
        self.assertEqual(process.returncode, 0, stderr)
        return values(events, "permission")

    def test_allow_and_deny_through_the_dialog_are_kept_for_the_run(self):
        chat = "https://chat.orvel.com/"
        # Both devices asked at once: the camera's dialog waits for the microphone's.
        # Allow, then the default button: Deny.
        decided = self.run_answering([
            ("permission", MICROPHONE), ("permission", CAMERA), ("await-permissions",),
            ("permission", MICROPHONE), ("permission", CAMERA), ("user-close",)], ["alt+a", "Return"])
        self.assertEqual(decided, [
            permission(MICROPHONE, chat, "allow", 1), permission(CAMERA, chat, "deny", 1),
            # Asked again: the run's answers, with no dialog.
            permission(MICROPHONE, chat, "allow", 0), permission(CAMERA, chat, "deny", 0)])

    def test_closing_the_dialog_denies(self):
        chat = "https://chat.orvel.com/"
        decided = self.run_answering(
            [("permission", MICROPHONE), ("await-permissions",), ("permission", MICROPHONE), ("user-close",)],
            ["alt+F4"])
        self.assertEqual(decided,
                         [permission(MICROPHONE, chat, "deny", 1), permission(MICROPHONE, chat, "deny", 0)])

    def test_the_window_stays_closable_while_the_dialog_is_open(self):
        done = run(steps=[("permission", MICROPHONE), ("window-enabled",), ("user-close",)])
        # The steps after the request run in the dialog's own message loop.
        self.assertEqual(done.values("window-enabled"), ["enabled=1 prompt-open=1"])
        self.assertEqual(done.exit_code, 0, done.stderr)


class Downloads(unittest.TestCase):
    """Nothing a page does writes a file without the user choosing where:
    each download holds its DownloadStarting open with the deferral and asks
    in a Save As dialog, one at a time, three waiting, the rest cancelled at
    once; closing the window cancels what is left and exits 0."""

    def answer(self, process, log, key, decided):
        """Presses `key` in the one open Save As dialog until the runtime has
        read `decided` downloads: a dialog that has just opened may not take
        keys yet, and the same window is pressed again only while it is open."""
        dialog = WINE.find_window("Save As")
        self.assertEqual(len(WINE.xdotool("search", "--name", "^Save As$").split()), 1)
        answered = lambda: len(values(read_log(log), "download")) >= decided or process.poll() is not None
        for _ in range(20):
            if answered() or dialog not in WINE.xdotool("search", "--name", "^Save As$").split():
                break
            WINE.xdotool("key", "--window", dialog, key)
            deadline = time.monotonic() + 3
            while not answered() and time.monotonic() < deadline:
                time.sleep(0.1)
        wait_until(answered, "the download's answer")

    def test_a_burst_asks_one_at_a_time_escape_writes_nothing_and_a_close_cancels_the_rest(self):
        names = ["report.pdf", "two.txt", "three.txt", "four.txt", "five.txt", "six.txt"]
        steps = [("download", name) for name in names] + [("await-downloads", "4"), ("user-close",)]
        with tempfile.TemporaryDirectory(prefix="orvel-downloads-") as scratch:
            process, log = start_with_double(WINE, BUILD, ORVEL, Path(scratch), steps=steps)
            try:
                for decided, key in [(3, "Return"), (4, "Escape")]:
                    self.answer(process, log, key, decided)
                _, stderr = process.communicate(timeout=60)
            finally:
                if process.poll() is None:
                    process.kill()
                    # Wine's own processes may still hold the pipes.
                    subprocess.run(["wineserver", "-k"], env=WINE.env, check=False, timeout=60)
                    process.communicate(timeout=30)
            events = read_log(log)
        self.assertEqual(process.returncode, 0, stderr)
        decided = values(events, "download")
        self.assertEqual(decided[:2], ["five.txt cancel=1 deferred=1", "six.txt cancel=1 deferred=1"])
        self.assertRegex(decided[2], r"^report\.pdf cancel=0 deferred=1 path=C:\\users\\[^\\]+\\Downloads\\report\.pdf$")
        self.assertEqual(decided[3:], ["two.txt cancel=1 deferred=1", "three.txt cancel=1 deferred=1",
                                       "four.txt cancel=1 deferred=1"])
        self.assertIn("download-starting", values(events, "handler-removed"))
        for key in ("unexpected-call", "download-changed-after-decision", "download-decided-again"):
            self.assertNotIn(key, [k for k, _ in events])


class ControllerAbort(unittest.TestCase):
    def test_a_close_while_the_controller_is_made_ends_with_zero_and_no_retry(self):
        # E_ABORT comes while the parent is being destroyed: a window that is
        # gone is no reason to try again from a new environment.
        done = run(extra_env={"ORVEL_RUNTIME_DOUBLE_CLOSE_DURING_CONTROLLER": "1"})
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertEqual(done.values("controller-completed"), ["E_ABORT inside DestroyWindow"])
        self.assertEqual(len(done.values("create-environment")), 1)
        self.assertEqual(done.values("navigate"), [])
        self.assertNotIn("unexpected-call", done.keys())


class UserDataFolderOverride(unittest.TestCase):
    def test_the_loader_honours_webview2_user_data_folder(self):
        overridden = run(extra_env={"WEBVIEW2_USER_DATA_FOLDER": "C:\\elsewhere"}, steps=[("user-close",)])
        self.assertEqual(overridden.value("user-data-folder"), "C:\\elsewhere")


class CreationFailure(unittest.TestCase):
    def test_controller_creation_is_retried_once_from_a_new_environment(self):
        # (how the double fails the controller, exit status, environments created)
        cases = [("80004005", 0, 2), ("8007139F", 101, 1), ("80004005,2", 101, 2)]
        for failure, status, environments in cases:
            with self.subTest(failure=failure):
                done = run(extra_env={"ORVEL_RUNTIME_DOUBLE_FAIL_CONTROLLER": failure}, steps=[("user-close",)])
                self.assertEqual(done.exit_code, status, done.stderr)
                self.assertEqual(len(done.values("create-environment")), environments)
                self.assertEqual(len(done.values("navigate")), 1 if status == 0 else 0)
                if status:
                    self.assertIn("Creating the webview controller failed (0x" + failure[:8], done.stderr)

    def test_closing_the_window_during_creation_ends_with_zero(self):
        done = run(extra_env={"ORVEL_RUNTIME_DOUBLE_CLOSE_DURING_CREATION": "1"})
        self.assertEqual(done.exit_code, 0, done.stderr)
        self.assertNotIn("navigate", done.keys())
        self.assertNotIn("Failed to setup app", done.stderr)

    def test_first_run_trace_reaches_the_debug_output_without_the_key(self):
        done = run(extra_env={"WINEDEBUG": "warn+seh"}, steps=[("user-close",)])
        lines = debug_lines(done)
        self.assertTrue(lines and all('"orvel web view: ' in line for line in lines), lines)
        for step in ("OleInitialize: 0x00000000", "CreateWebViewEnvironmentWithOptionsInternal: 0x00000000",
                     "controller created: 0x00000000", "AddWebResourceRequestedFilterWithRequestSourceKinds: 0x00000000",
                     "Navigate: 0x00000000"):
            self.assertTrue(any(step in line for line in lines), (step, lines))
        key = json.loads(done.values("init-script")[0].split('"key":', 1)[1].split(",", 1)[0])
        self.assertNotIn(key, done.stderr)

    def test_failed_environment_is_a_fatal_report_with_its_description(self):
        failed = run(extra_env={"ORVEL_RUNTIME_DOUBLE_FAIL_ENVIRONMENT": "80070005"})
        self.assertEqual(failed.exit_code, 101)
        self.assertIn("Failed to setup app: runtime error: Creating the webview environment failed (0x80070005",
                      failed.stderr)
        self.assertNotIn("navigate", failed.keys())


class UnloadableClientLibrary(unittest.TestCase):
    def test_a_client_library_that_cannot_be_loaded_is_a_missing_runtime(self):
        folder = BUILD / "tests" / "windows" / "unloadable_runtime"
        with tempfile.TemporaryDirectory(prefix="orvel-unloadable-") as scratch:
            process, _ = start_with_double(WINE, BUILD, ORVEL, Path(scratch), extra_env={
                "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER": windows_path(folder)})
            try:
                dialog = WINE.find_window("Error")
                WINE.xdotool("key", "--window", dialog, "Return")
                _, stderr = process.communicate(timeout=60)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.communicate()
        self.assertEqual(process.returncode, 101, stderr)
        self.assertIn("Could not find the webview runtime, make sure it is installed", stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
