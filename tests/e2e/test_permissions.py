"""What the chat page may ask of the real Linux client: it notifies through
the desktop's notification service (dunst here, on the test's own session
bus) and a click brings the window back; the microphone and the camera are
the user's to give through a prompt; a frame of another origin gets nothing.

Needs the dev/test build (preset linux-dev), which has WebKit's stand-in
capture devices."""

import unittest

from e2e_session import CERTS, PORT, ClientTest, DevServer, Session
from notification_service import NotificationService
from x11_session import wait_until

SESSION = Session()
setUpModule, tearDownModule = SESSION.start, SESSION.stop
PROMPT = "Permission request"


class PermissionsTest(ClientTest):
    session = SESSION
    data_prefix = "orvel-permissions-e2e-"

    def start(self, with_service=True):
        if with_service:
            self.service = NotificationService(self.display)
            self.addCleanup(self.service.stop)
            bus = self.service.env["DBUS_SESSION_BUS_ADDRESS"]
        else:
            bus = "unix:path=/nonexistent/orvel-no-bus"
        self.client = self.start_client(wait_for_load=True, extra_env={"DBUS_SESSION_BUS_ADDRESS": bus})
        self.connected = self.wait_report("connect")

    def notify_while_hidden(self):
        """Hides the window and has a message come in until the page, seeing
        itself hidden, notifies (as a chat does)."""
        self.display.run("xdotool", "windowminimize", "--sync", str(self.client.window))
        records = self.server.recorder.records

        def notified():
            before = len(records("notifying")), len(records("incoming-seen"))
            self.server.recorder.queue_action("incoming-message")
            wait_until(lambda: (len(records("notifying")), len(records("incoming-seen"))) != before, 30,
                       "the page to take the message")
            return len(records("notifying")) > before[0]
        wait_until(notified, 60, "the page to see itself hidden and notify")

    def new_windows(self):
        return [w for w in self.display.visible_windows(self.client.process.pid) if w != self.client.window]

    def answer_prompt(self, keys):
        dialog = wait_until(lambda: (self.new_windows() or [None])[0], 60, "the permission prompt")
        self.assertEqual(self.display.title(dialog), PROMPT)
        self.assertEqual(len(self.new_windows()), 1, "one prompt at a time")
        self.display.run("xdotool", "windowactivate", "--sync", str(dialog))
        self.display.run("xdotool", "key", keys)  # to the focused window: GTK ignores sent key events
        wait_until(lambda: not self.new_windows(), 30, "the prompt to close")

    def test_the_chat_page_may_notify_and_keep_its_keys_and_a_click_brings_the_window_back(self):
        self.start()
        c = self.connected
        self.assertEqual((c["notificationBefore"], c["notification"]), ("granted", "granted"))
        # The keys are kept, and the storage manager is there to ask that
        # they stay (WebKitGTK gives the embedder no say in its answer).
        self.assertEqual((c["key"], c["estimate"], c["media"]), ("made", "number", "function"))
        self.assertIsInstance(c["persisted"], bool)
        self.assertEqual(c["permissions"], {"notifications": "granted", "microphone": "prompt", "camera": "prompt"})
        # Asked again on a click, as a settings button does: no prompt.
        self.act("ask-notification", "armed")
        self.display.click(self.client.window, 600, 400)
        asked = self.wait_report("notification-asked")
        self.assertEqual((asked["answer"], asked["after"]), ("granted", "granted"))
        self.assertEqual(self.new_windows(), [], "no prompt for notifications")

        self.notify_while_hidden()
        self.assertEqual(wait_until(lambda: self.service.notified, 30, "the Notify call")[0],
                         ("Ana in # general", "are you there? the build is green"))

        self.service.click_newest()
        self.assertTrue(self.wait_report("notification-click"))
        wait_until(lambda: "_NET_WM_STATE_HIDDEN" not in self.display.property(self.client.window, "_NET_WM_STATE"),
                   30, "the window to come back")
        wait_until(lambda: self.display.run("xdotool", "getactivewindow").strip() == str(self.client.window),
                   30, "the window to be active")

        # Asked with no click, as a chat asks on connect: the same answer.
        asked = self.act("ask-notification-now", "notification-asked-now")
        self.assertEqual((asked["answer"], asked["called"], asked["after"]), ("granted", "granted", "granted"))

    def test_a_flood_of_notifications_shows_a_few_and_the_client_still_answers(self):
        self.start()
        self.act("notification-burst", "notification-burst")
        wait_until(lambda: self.service.notified, 30, "the first notifications")
        refusal = {"cmd": "plugin:app|name", "ok": False, "value": "Command plugin:app|name not allowed by ACL"}
        # An ordinary call right after: the chat page may call nothing.
        self.server.recorder.bridge_calls = [{"cmd": "plugin:app|name", "args": None}]
        self.assertEqual(self.act("bridge-probe", "bridge-results")["results"], [refusal])
        self.assertLessEqual(len(self.service.notified), 30, "a few, not five thousand")
        said = [line for line in self.client.output().splitlines() if "notification" in line]
        self.assertLessEqual(len(said), 12, said[:20])
        self.assertNotIn("CRITICAL", self.client.output())

        # Nor anything bigger: a call 1 MiB + 1 byte big gets the same refusal.
        self.server.recorder.bridge_calls = [{"cmd": "plugin:app|name", "args": "x" * (1024 * 1024 + 1)}]
        self.assertEqual(self.act("bridge-probe", "bridge-results")["results"], [refusal])

    def test_devices_are_asked_for_once_a_run_and_a_frame_of_another_origin_gets_nothing(self):
        self.start()
        # Before anything is granted: a frame of another origin gets no
        # prompt and no permission.
        other = DevServer(PORT + 1, CERTS).start()
        self.addCleanup(other.stop)
        self.server.recorder.queue_action("frame-asks")
        asked = wait_until(lambda: other.recorder.records("frame-asked"), 60, "the frame's report")[0]
        self.assertEqual((asked["media"], asked["notification"]), ("NotAllowedError", "denied"))
        self.assertEqual(self.new_windows(), [])

        self.server.recorder.queue_action("ask-microphone")
        self.answer_prompt("alt+a")
        microphone = self.wait_report("microphone")
        self.assertEqual((microphone["ok"], microphone.get("tracks")), (True, ["audio"]))
        # The answer holds: no second prompt.
        self.assertEqual(self.act("ask-microphone", "microphone")["ok"], True)
        self.assertEqual(self.new_windows(), [])

        # Deny is the default answer.
        self.server.recorder.queue_action("ask-camera")
        self.answer_prompt("Return")
        camera = self.wait_report("camera")
        self.assertEqual((camera["ok"], camera["error"]), (False, "NotAllowedError"))
        # What the page reads back is what it got.
        states = self.act("query-permissions", "permissions")
        self.assertEqual((states["microphone"], states["camera"]), ("granted", "denied"))

    def test_without_a_notification_service_only_the_notification_is_lost(self):
        self.start(with_service=False)
        self.notify_while_hidden()
        self.assertTrue(self.act("ping", "pong"))
        self.assertIsNone(self.client.process.poll())
        # A bus address whose folder is gone would end WebKit's sandbox
        # set-up, and the client with it: the page runs unsandboxed instead.
        self.assertEqual(self.client.output().count("the renderer runs without its sandbox: the session bus's folder "
                                                    "/nonexistent does not exist"), 1, self.client.output())


if __name__ == "__main__":
    unittest.main()
