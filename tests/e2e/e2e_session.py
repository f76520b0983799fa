"""The set-up every end-to-end module shares: one virtual display (Xvfb with
openbox) per module, the dev chat server on its fixed port unless the
module's tests start their own, and a test case that starts the real client
with fresh browsing-data folders and stops whatever it started, also when
its own set-up fails.

    SESSION = Session()
    setUpModule, tearDownModule = SESSION.start, SESSION.stop

    class SomeTest(ClientTest):
        session = SESSION

Needs the dev/test build (preset linux-dev): ORVEL_CLIENT names the binary,
ORVEL_DEV_CERTS the folder of the server's CA (the one that build trusts);
ORVEL_ASAN_CLIENT the sanitizer build (preset linux-dev-asan), where used."""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "devserver"))

import dev_certs  # noqa: E402
from devserver import DevServer  # noqa: E402
from x11_session import Client, VirtualDisplay, wait_until  # noqa: E402

CLIENT = os.environ.get("ORVEL_CLIENT", os.path.join(ROOT, "build/linux-dev/platform/linux/orvel"))
# The same client under ASan + UBSan (preset linux-dev-asan), for the tests that need it.
ASAN_CLIENT = os.environ.get("ORVEL_ASAN_CLIENT", os.path.join(ROOT, "build/linux-dev-asan/platform/linux/orvel"))
CERTS = os.environ.get("ORVEL_DEV_CERTS", os.path.join(ROOT, "build/linux-dev/dev-certs"))
PORT = 47443  # compiled into the dev build's ORVEL_CHAT_ORIGIN
CHAT = f"https://127.0.0.1:{PORT}"


class Session:
    """A module's display, and its dev chat server when `with_server`."""

    def __init__(self, with_server=True):
        self.with_server = with_server
        self.display = None
        self.server = None

    def start(self):
        try:
            if self.with_server:
                self.server = DevServer(PORT, CERTS).start()
            else:
                dev_certs.ensure_certs(CERTS)  # the dev build trusts this CA even while no server runs
            self.display = VirtualDisplay()
        except BaseException:
            self.stop()
            raise

    def stop(self):
        display, server, self.display, self.server = self.display, self.server, None, None
        try:
            if display:
                display.stop()
        finally:
            if server:
                server.stop()


class ClientTest(unittest.TestCase):
    """Each test gets its own data folders; every client it starts is stopped."""

    session = None  # the module's Session
    data_prefix = "orvel-e2e-"

    def setUp(self):
        self.display = self.session.display
        self.server = self.session.server
        if self.server:
            self.server.recorder.clear()
        self.data_root = tempfile.mkdtemp(prefix=self.data_prefix)
        self.addCleanup(shutil.rmtree, self.data_root, True)

    def make_downloads_folder(self):
        """The user's download folder, as the desktop session names it."""
        downloads = os.path.join(self.data_root, "Downloads")
        os.makedirs(downloads)
        os.makedirs(os.path.join(self.data_root, "config"), exist_ok=True)
        with open(os.path.join(self.data_root, "config", "user-dirs.dirs"), "w") as dirs:
            dirs.write('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
        return downloads

    def start_client(self, locale=None, wait_for_load=False, extra_env=None):
        client = Client(CLIENT, self.display, self.data_root, locale, extra_env)
        self.addCleanup(client.stop)
        if wait_for_load:
            self.wait_report("load")
        return client

    def start_server(self, certs=CERTS):
        """A dev chat server of this test's own (for modules without one);
        with `certs` other than the dev build's, one it does not trust."""
        self.server = DevServer(PORT, certs).start()
        self.addCleanup(self.server.stop)
        return self.server

    def wait_report(self, kind, count=1):
        return wait_until(lambda: (lambda found: found[-1] if len(found) >= count else None)(
            self.server.recorder.records(kind)), 60, f"the page's '{kind}' report")

    def act(self, action, answer):
        """Queues a page action and waits for the page's answer to it."""
        before = len(self.server.recorder.records(answer))
        self.server.recorder.queue_action(action)
        return self.wait_report(answer, before + 1)
