"""The page bridge in the real Linux client: the remote chat page is refused
every command, a local page of `main` gets answers, a wrong key gets nothing,
and a local page framed by the remote page reaches nothing.

Needs the dev/test build (preset linux-dev), which embeds tests/e2e/pages."""

import glob
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "devserver"))

from devserver import DevServer  # noqa: E402
from x11_session import Client, VirtualDisplay, wait_until  # noqa: E402

CLIENT = os.environ.get("ORVEL_CLIENT", os.path.join(ROOT, "build/linux-dev/platform/linux/orvel"))
CERTS = os.environ.get("ORVEL_DEV_CERTS", os.path.join(ROOT, "build/linux-dev/dev-certs"))
PORT = 47443  # compiled into the dev build's ORVEL_CHAT_ORIGIN

display = None
server = None


def setUpModule():
    global display, server
    server = DevServer(PORT, CERTS).start()
    try:
        display = VirtualDisplay()
    except Exception:
        server.stop()
        raise


def tearDownModule():
    if display:
        display.stop()
    if server:
        server.stop()


def manifest_commands():
    """Every command of every group, from the access data itself."""
    commands = []
    for path in sorted(glob.glob(os.path.join(ROOT, "access", "manifests", "*.manifest"))):
        section, key = None, None
        with open(path, encoding="utf-8") as lines:
            text = lines.read().splitlines()
        for line in text:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                section = line[1:-1]
            elif section is None and line.startswith("key ="):
                key = line.split("=", 1)[1].strip()
            elif section == "commands":
                commands.append(f"plugin:{key[len('core:'):]}|{line}")
    return commands


def not_allowed(cmd):
    return {"cmd": cmd, "ok": False, "value": f"Command {cmd} not allowed by ACL"}


class BridgeTest(unittest.TestCase):
    def setUp(self):
        server.recorder.clear()
        self.data_root = tempfile.mkdtemp(prefix="orvel-bridge-e2e-")
        self.client = Client(CLIENT, display, self.data_root)
        self.wait_report("load")

    def tearDown(self):
        self.client.stop()
        shutil.rmtree(self.data_root, ignore_errors=True)

    def wait_report(self, kind, count=1):
        return wait_until(lambda: (lambda found: found[-1] if len(found) >= count else None)(
            server.recorder.records(kind)), 60, f"the page's '{kind}' report")

    def act(self, action, answer):
        before = len(server.recorder.records(answer))
        server.recorder.queue_action(action)
        return self.wait_report(answer, before + 1)

    def test_remote_chat_page_is_refused_every_command_but_the_channel_fetch(self):
        commands = manifest_commands()
        self.assertEqual(len(commands), 165)
        odd_names = ["plugin:nosuch|thing", "plugin:window|inner_size|extra", "plugin:app|version|x",
                     "plugin:window", "greet", "window|inner_size", "plugin:__orvel_channel__|fetch|x"]
        server.recorder.bridge_calls = [{"cmd": c, "args": None} for c in commands + odd_names] + [
            {"cmd": "plugin:__orvel_channel__|fetch", "args": {"id": 1}}]

        report = self.act("bridge-probe", "bridge-results")
        results = report["results"]
        self.assertEqual(results[:-1], [not_allowed(c) for c in commands + odd_names])
        self.assertEqual(results[-1], {"cmd": "plugin:__orvel_channel__|fetch", "ok": False,
                                       "value": "channel 1 has no data"})

        globals_ = report["globals"]
        self.assertEqual(globals_, {
            "shell": True, "shellWritable": False, "shellConfigurable": False,
            "ipcFrozen": True, "ipcPost": "function", "bridgeFrozen": True, "bridgeConfigurable": False,
            "pattern": {"pattern": "brownfield"}, "patternFrozen": True,
            "metadata": {"currentWindow": {"label": "main"}, "currentWebview": {"windowLabel": "main", "label": "main"}},
            "prototypeFrozen": False})

    def test_wrong_key_gets_no_answer_and_a_diagnostic_without_the_key(self):
        report = self.act("bridge-wrong-key", "bridge-wrong-key")
        self.assertEqual(report["returned"], "undefined")
        self.assertEqual(report["raw"], {"value": None})  # the transport's reply carries nothing
        output = wait_until(lambda: (lambda out: out if "dropped page call 4242" in out else None)(self.client.output()),
                            30, "the diagnostic line")
        lines = [line for line in output.splitlines() if "4242" in line]
        self.assertEqual(lines, ["orvel bridge: dropped page call 4242: the bridge key does not match"] * 2)
        self.assertNotIn("made-up-key", output)

    def test_local_page_of_main_gets_answers(self):
        expected = [
            ("plugin:app|version", None, True, "1.0.0"),
            ("plugin:app|name", None, True, "Orvel"),
            ("plugin:app|identifier", None, True, "com.orvel.chat"),
            ("plugin:app|supports_multiple_windows", None, True, True),
            ("plugin:window|title", None, True, "Orvel"),
            ("plugin:window|inner_size", None, True, {"width": 1200, "height": 800}),
            ("plugin:window|scale_factor", None, True, 1),
            ("plugin:window|is_decorated", None, True, True),
            ("plugin:window|is_maximized", None, True, False),
            ("plugin:window|get_all_windows", None, True, ["main"]),
            ("plugin:webview|get_all_webviews", None, True, [{"label": "main", "windowLabel": "main"}]),
            ("plugin:webview|webview_size", None, True, {"width": 1200, "height": 800}),
            ("plugin:path|join", {"paths": ["a", "b", "c.txt"]}, True, "a/b/c.txt"),
            ("plugin:path|basename", {"path": "/x/y.txt"}, True, "y.txt"),
            ("plugin:tray|new", None, False, "plugin tray not found"),
            ("plugin:image|new", None, False, "new needs integers `width` and `height`"),
            ("plugin:menu|new", None, False, "new needs `kind`: menu, submenu, item, check, icon or predefined"),
            ("plugin:window|set_size", None, False, "Command plugin:window|set_size not allowed by ACL"),
            ("plugin:window|start_dragging", None, False, "Command plugin:window|start_dragging not allowed by ACL"),
            ("greet", None, False, "Command greet not found"),
        ]
        server.recorder.bridge_calls = [{"cmd": cmd, "args": args} for cmd, args, _, _ in expected]
        server.recorder.queue_action("open-local-page")
        report = self.wait_report("local-bridge-results")

        self.assertFalse(report["framed"])
        self.assertTrue(report["hasBridge"])
        self.assertEqual(report["results"], [{"cmd": cmd, "ok": ok, "value": value} for cmd, _, ok, value in expected])
        self.assertEqual(report["guessed"], {"ok": True, "value": None})
        self.assertEqual([(e["event"], e["payload"]) for e in report["events"]], [("probe", {"n": 1})])
        self.assertEqual(report["metadata"]["currentWindow"], {"label": "main"})

    def test_local_page_framed_by_the_remote_page_reaches_nothing(self):
        self.act("frame-local-page", "framed")
        report = self.wait_report("local-bridge-results")
        self.assertTrue(report["framed"])
        self.assertFalse(report["hasBridge"])
        self.assertEqual(report["guessed"], {"ok": True, "value": None})
        wait_until(lambda: "dropped page call 77: the bridge key does not match" in self.client.output(), 30,
                   "the diagnostic line")


if __name__ == "__main__":
    unittest.main()
