"""The client heals itself: a killed web content process is replaced and the
chat page loads again; a chat service that is down at start shows the
shell's offline page and is reached once it is up, without user action; a
data folder that cannot be written still gives a working session. Under the
sanitizers, closing after the recovery limit is clean.

Needs the dev/test build (preset linux-dev). Run it in a private network
namespace, as every e2e module: each test starts and stops its own server."""

import os
import signal
import subprocess
import sys
import time
import unittest

from e2e_session import ASAN_CLIENT, ClientTest, Session
from x11_session import Client, wait_until

SESSION = Session(with_server=False)  # each test starts its own server, or none
setUpModule, tearDownModule = SESSION.start, SESSION.stop


def private_network_namespace():
    """Only the loopback interface: the test may change routes without touching the host."""
    with open("/proc/net/dev") as devices:
        names = [line.split(":")[0].strip() for line in devices.readlines()[2:]]
    return names == ["lo"] and os.geteuid() == 0


def gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def kill_until_gone(pid, signal_number):
    """Sends the signal until the process has ended. WebKit's web process takes
    the first SIGSEGV sent from outside in its own handler, which puts the
    default action back and returns, as for a fault that will happen again."""
    for _ in range(20):
        try:
            os.kill(pid, signal_number)
        except ProcessLookupError:
            return
        try:
            wait_until(lambda: gone(pid), 2, "the web process to end")
            return
        except AssertionError:
            continue
    raise AssertionError(f"web process {pid} survived {signal_number.name}")


class ReliabilityTest(ClientTest):
    session = SESSION
    data_prefix = "orvel-reliability-e2e-"

    def chat_requests(self):
        return [r for r in self.server.recorder.records("request") if r["path"] == "/chat"]

    def wait_chat_loads(self, count):
        """Waits for the count-th request for /chat and the page's DOMContentLoaded report after it."""
        wait_until(lambda: len(self.chat_requests()) >= count, 60, f"request {count} for /chat")
        return wait_until(lambda: (lambda found: found[-1] if len(found) >= count else None)(
            self.server.recorder.records("dcl")), 60, f"DOMContentLoaded {count} of the chat page")

    def bridge_answers(self):
        """A refused command and the channel fetch, which answers only a caller holding the bridge key."""
        self.server.recorder.bridge_calls = [{"cmd": "plugin:app|version", "args": None},
                                             {"cmd": "plugin:__orvel_channel__|fetch", "args": {"id": 1}}]
        before = len(self.server.recorder.records("bridge-results"))
        self.server.recorder.queue_action("bridge-probe")
        return wait_until(lambda: (lambda found: found[-1] if len(found) > before else None)(
            self.server.recorder.records("bridge-results")), 60, "the bridge probe")["results"]

    def web_processes(self):
        return [pid for pid, name in self.client.descendants() if name == "WebKitWebProces"]


class RendererCrashTest(ReliabilityTest):
    def test_killed_web_process_is_replaced_and_the_chat_page_loads_again(self):
        self.start_server()
        self.client = self.start_client()
        first = self.wait_chat_loads(1)
        answers = self.bridge_answers()
        self.assertEqual(answers, [
            {"cmd": "plugin:app|version", "ok": False, "value": "Command plugin:app|version not allowed by ACL"},
            {"cmd": "plugin:__orvel_channel__|fetch", "ok": False, "value": "channel 1 has no data"}])
        loads = 1
        for signal_number in (signal.SIGKILL, signal.SIGSEGV):
            with self.subTest(signal=signal_number.name):
                victims = wait_until(self.web_processes, 60, "a web content process")
                for pid in victims:
                    kill_until_gone(pid, signal_number)
                loads += 1
                again = self.wait_chat_loads(loads)
                self.assertEqual(again["href"], first["href"])
                # The same session: the login cookie set by the first load is sent again.
                self.assertEqual(self.chat_requests()[-1]["cookie"], first["cookie"])
                # The same key and the same access rules: identical answers.
                self.assertEqual(self.bridge_answers(), answers)
        self.assertIsNone(self.client.process.poll())
        self.assertEqual(self.client.output().count("reloading the page"), 2, self.client.output())
        print(f"\n  renderer recoveries seen: {self.client.output().count('reloading the page')}", file=sys.stderr)


@unittest.skipUnless(os.path.exists(ASAN_CLIENT), "needs the sanitizer build of the client (preset linux-dev-asan)")
class SanitizedCloseTest(ReliabilityTest):
    def test_closing_after_the_recovery_limit_is_clean_under_the_sanitizers(self):
        self.start_server()
        # Leaks are the unit tiers' business: GTK and WebKit keep much until exit.
        self.client = Client(ASAN_CLIENT, self.display, self.data_root,
                             extra_env={"ASAN_OPTIONS": "detect_leaks=0", "UBSAN_OPTIONS": "print_stacktrace=1"})
        self.addCleanup(self.client.stop)
        self.wait_chat_loads(1)
        for crash in (1, 2, 3):  # the recovery limit
            victims = wait_until(self.web_processes, 60, "a web content process")
            for pid in victims:
                kill_until_gone(pid, signal.SIGKILL)
            self.wait_chat_loads(crash + 1)
        # Bridge calls put values into WebKit's script context for page
        # messages in this process; WebKit lets that context go once no
        # message has come for a while (10 s or so). A value the client held
        # past then made its release at close the context's end.
        self.bridge_answers()
        time.sleep(15)
        self.display.close(self.client.window)
        self.assertEqual(self.client.wait_exit(), 0, self.client.output())
        for finding in ("runtime error", "AddressSanitizer", "UndefinedBehaviorSanitizer"):
            self.assertNotIn(finding, self.client.output())


class HungRendererTest(ReliabilityTest):
    def test_a_web_process_that_stops_answering_is_replaced_after_30_s(self):
        self.start_server()
        self.client = self.start_client()
        first = self.wait_chat_loads(1)
        victims = wait_until(self.web_processes, 60, "a web content process")
        for pid in victims:
            os.kill(pid, signal.SIGSTOP)
        try:
            # WebKit finds a web process unresponsive when input for it goes
            # unanswered for a few seconds, or else when its own periodic ping
            # does (about 110 s here). The user types: real key presses to the
            # focused window, since GTK ignores events sent to a window.
            stopped = time.monotonic()
            self.display.run("xdotool", "windowactivate", "--sync", str(self.client.window))

            def typed(line):
                self.display.run("xdotool", "key", "a")
                return line in self.client.output() or None
            wait_until(lambda: typed("does not answer"), 300, "the hang to be noticed")
            noticed = time.monotonic()
            wait_until(lambda: typed("stopped responding"), 120, "the hung page to be reloaded")
            print(f"\n  hang noticed after {noticed - stopped:.0f} s, reloaded {time.monotonic() - noticed:.0f} s later",
                  file=sys.stderr)
            # A new web process shows the page again while the old one is still stopped.
            again = self.wait_chat_loads(2)
            self.assertEqual(again["href"], first["href"])
            self.assertEqual(len(self.bridge_answers()), 2)
        finally:
            for pid in victims:
                if not gone(pid):
                    os.kill(pid, signal.SIGCONT)
        self.assertIsNone(self.client.process.poll())
        self.assertEqual(self.client.output().count("stopped responding"), 1, self.client.output())


class UnreachableServiceTest(ReliabilityTest):
    def test_offline_page_says_so_its_button_loads_and_the_chat_returns_by_itself(self):
        self.client = self.start_client()  # nothing listens on the chat port yet
        wait_until(lambda: "could not be reached" in self.client.output(), 60, "the first failed load")
        # The shell's own page, not the engine's bare error line.
        text = wait_until(lambda: (lambda t: t if "Try again" in t else None)(
            self.display.copied_text(self.client.window)), 30, "the offline page's words and button")
        self.assertIn("Orvel cannot reach the chat service", text)
        self.assertIn("Orvel cannot connect to 127.0.0.1.", text)
        self.assertRegex(text, r"Orvel checks again in \d+ s and opens the chat as soon as 127\.0\.0\.1 answers\.")
        # "Try again" (focused) loads the chat page at once: checks alone load nothing.
        failed = self.client.output().count("could not be reached")
        self.display.run("xdotool", "key", "--clearmodifiers", "Return")
        wait_until(lambda: self.client.output().count("could not be reached") > failed, 30, "the button's load")
        self.assertNotIn("answers again", self.client.output())

        self.start_server()  # the service comes up later, as after a VPN or a wake-up
        loaded = self.wait_chat_loads(1)
        self.assertEqual(loaded["href"], f"{self.server.origin}/chat")
        self.assertIn("the chat service answers again; loading the page", self.client.output())
        self.assertIsNone(self.client.process.poll())

    def test_a_server_whose_certificate_is_not_trusted_never_gets_the_chat_page_shown(self):
        # A CA of its own, which the dev build does not trust.
        self.start_server(certs=os.path.join(self.data_root, "untrusted-certs"))
        self.client = self.start_client()
        wait_until(lambda: self.server.recorder.records("connection"), 60, "the client to try the server")
        time.sleep(5)  # longer than the first retry's wait: a retry would have come by now
        self.assertEqual(self.chat_requests(), [])
        self.assertEqual(self.server.recorder.records("dcl"), [])
        self.assertNotIn("checking again", self.client.output())
        self.assertIsNone(self.client.process.poll())

    @unittest.skipUnless(private_network_namespace(), "changes the routing table: only in a private network namespace")
    def test_network_coming_back_checks_at_once_and_keeps_checking(self):
        self.client = self.start_client()
        wait_until(lambda: "checking again in 3 s" in self.client.output(), 60, "the first failed load")
        # The network is back before the service is: the check at once fails,
        # and the checks go on rather than falling back to a long wait.
        subprocess.run(["ip", "route", "add", "default", "dev", "lo"], check=True)
        try:
            wait_until(lambda: "the network is available again; checking the chat service now" in self.client.output(),
                       30, "the network to come back")
            self.start_server()
            self.wait_chat_loads(1)
        finally:
            subprocess.run(["ip", "route", "del", "default", "dev", "lo"], check=True)
        self.assertIn("the chat service answers again", self.client.output())


class DataFolderTest(ReliabilityTest):
    def test_uncreatable_data_folder_gives_a_session_only_login(self):
        self.start_server()
        # XDG_DATA_HOME is a file, so no folder can be made inside it.
        with open(os.path.join(self.data_root, "data"), "w") as blocker:
            blocker.write("not a folder\n")
        folder = os.path.join(self.data_root, "data", "com.orvel.chat")

        self.client = self.start_client()
        loaded = self.wait_chat_loads(1)
        self.assertRegex(loaded["cookie"], r"^orvel_login=guest-[0-9a-f]{8}$")  # cookies work in memory
        lines = [line for line in self.client.output().splitlines() if line.startswith("orvel:") and folder in line]
        self.assertEqual(len(lines), 1, self.client.output())
        self.assertIn("session only", lines[0])
        self.display.close(self.client.window)
        self.assertEqual(self.client.wait_exit(), 0, self.client.output())
        self.client.stop()

        # The next run starts signed out: nothing was kept.
        self.client = self.start_client()
        self.wait_chat_loads(2)
        self.assertEqual(self.chat_requests()[1]["cookie"], "")


if __name__ == "__main__":
    unittest.main()
