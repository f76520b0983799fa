"""The page bridge in the real Linux client: the remote chat page is refused
every command, a local page of `main` gets answers, a wrong key gets nothing,
and a local page framed by the remote page reaches nothing.

Needs the dev/test build (preset linux-dev), which embeds tests/e2e/pages."""

import glob
import os
import unittest

from e2e_session import ROOT, ClientTest, Session
from x11_session import wait_until

SESSION = Session()
setUpModule, tearDownModule = SESSION.start, SESSION.stop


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


class BridgeTest(ClientTest):
    session = SESSION
    data_prefix = "orvel-bridge-e2e-"

    def setUp(self):
        super().setUp()
        self.client = self.start_client(wait_for_load=True)

    def test_remote_chat_page_is_refused_every_command_but_the_channel_fetch(self):
        commands = manifest_commands()
        self.assertEqual(len(commands), 165)
        odd_names = ["plugin:nosuch|thing", "plugin:window|inner_size|extra", "plugin:app|version|x",
                     "plugin:window", "greet", "window|inner_size", "plugin:__orvel_channel__|fetch|x"]
        self.server.recorder.bridge_calls = [{"cmd": c, "args": None} for c in commands + odd_names] + [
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
        self.server.recorder.bridge_calls = [{"cmd": cmd, "args": args} for cmd, args, _, _ in expected]
        self.server.recorder.queue_action("open-local-page")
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
