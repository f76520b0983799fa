#!/usr/bin/env python3
"""The dev chat server: serves /chat over HTTPS on 127.0.0.1 only.

A demo chat page that signs the visitor in with a persistent cookie, and the
fixture of the end-to-end tests and the benchmark: it records what the page
reports (DOMContentLoaded, load, title changes, window.open results) and each
request for /chat with its Cookie header, and hands the page queued test
actions. Use it as a program (python3 devserver.py --port N --certs DIR) or
import DevServer."""

import argparse
import http.server
import json
import os
import secrets
import ssl
import threading
import time
from urllib.parse import urlsplit

import big_chat
import dev_certs

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_BODY = 64 * 1024
ACTIONS = {"set-title", "window-open", "blank-link", "ping", "close", "fetch-local",
           "bridge-probe", "bridge-wrong-key", "open-local-page", "frame-local-page", "frame-local-page-plain", "enter-local-page",
           "enter-local-page-other-form", "fetch-local-other-forms", "open-local-drop-listener", "arm-callbacks",
           "download", "download-burst", "open-menu-page", "open-soak-page", "incoming-message", "ask-microphone",
           "ask-camera", "frame-asks", "ask-notification", "ask-notification-now", "query-permissions",
           "notification-burst", "print", "file-input", "open-about-page"}

# A frame of another origin that asks for the devices and to notify, and
# reports what it got.
FRAME_ASKER = b"""<!doctype html><title>frame</title><script>
const report = (details) => fetch("/report", { method: "POST", body: JSON.stringify(Object.assign({ kind: "frame-asked" }, details)) });
(async () => {
  const notification = await Notification.requestPermission().catch((e) => "error " + e);
  await fetch("/report", { method: "POST", body: JSON.stringify({ kind: "frame-notification", notification }) });
  let media;
  try { const s = await navigator.mediaDevices.getUserMedia({ audio: true }); s.getTracks().forEach((t) => t.stop()); media = "granted"; }
  catch (e) { media = e.name; }
  report({ media, notification, origin: location.origin });
})();
</script>"""


class Recorder:
    """What the page and its requests reported, with arrival times (time.monotonic)."""

    def __init__(self):
        self._lock = threading.Lock()
        self._records = []
        self._actions = []
        self._messages = [
            {"author": "linh", "text": "Morning! The build from last night is green."},
            {"author": "minh", "text": "Great, I'll tag the release after lunch."},
        ]
        self.bridge_calls = []  # [{"cmd": ..., "args": ...}] the page makes through the bridge
        self.fetch_urls = []  # addresses the page fetches for the fetch-local-other-forms action

    def add(self, record):
        record["at"] = time.monotonic()
        with self._lock:
            self._records.append(record)

    def records(self, kind=None):
        with self._lock:
            return [dict(r) for r in self._records if kind is None or r.get("kind") == kind]

    def clear(self):
        with self._lock:
            self._records.clear()
            self._actions.clear()

    def queue_action(self, action):
        with self._lock:
            self._actions.append(action)

    def next_action(self):
        with self._lock:
            return self._actions.pop(0) if self._actions else None

    def messages(self, new=None):
        with self._lock:
            if new:
                self._messages.append(new)
            return list(self._messages)


def _login_from(cookie_header):
    for part in (cookie_header or "").split(";"):
        name, _, value = part.strip().partition("=")
        if name == "orvel_login":
            return value
    return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "OrvelDevChat/1"
    recorder = None  # set per server
    big = None  # the real-size page (big_chat.BigChat) when the server serves it at /chat

    def log_message(self, fmt, *args):  # quiet: the recorder keeps what matters
        pass

    def _send(self, status, body, content_type="application/json", headers=()):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def _json(self, value, status=200):
        self._send(status, json.dumps(value))

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > MAX_BODY:
            raise ValueError("body too large")
        return self.rfile.read(length)

    def do_GET(self):
        path = urlsplit(self.path).path
        if self.big and self.big.handle_get(self, path):
            return
        if path == "/chat":
            cookie = self.headers.get("Cookie")
            self.recorder.add({"kind": "request", "path": path, "cookie": cookie or "",
                               "accept_language": self.headers.get("Accept-Language") or ""})
            headers = []
            if not _login_from(cookie):
                token = "guest-" + secrets.token_hex(4)
                headers.append(("Set-Cookie", f"orvel_login={token}; Max-Age=31536000; Path=/; Secure; SameSite=Lax"))
            with open(os.path.join(HERE, "chat.html"), "rb") as page:
                self._send(200, page.read(), "text/html; charset=utf-8", headers)
        elif path == "/runtime-defaults.js":
            with open(os.path.join(HERE, "runtime_defaults.js"), "rb") as script:
                self._send(200, script.read(), "text/javascript; charset=utf-8")
        elif path == "/messages":
            self._json(self.recorder.messages())
        elif path == "/next-action":
            self._json({"action": self.recorder.next_action()})
        elif path == "/test/bridge-calls":
            # Local test pages ask for it from the local origin.
            self._send(200, json.dumps(self.recorder.bridge_calls), "application/json",
                       [("Access-Control-Allow-Origin", "*")])
        elif path == "/test/fetch-urls":
            self._json(self.recorder.fetch_urls)
        elif path == "/test/reports":
            self._json(self.recorder.records())
        elif path == "/download":
            # An attachment whose suggested name tries to leave the folder.
            self.recorder.add({"kind": "request", "path": path})
            self._send(200, "downloaded text\n", "application/octet-stream",
                       [("Content-Disposition", 'attachment; filename="../orvel-report.txt"')])
        elif path == "/frame-asker":
            self._send(200, FRAME_ASKER, "text/html; charset=utf-8")
        elif path == "/popup":
            self.recorder.add({"kind": "request", "path": path})
            self._send(200, "<!doctype html><title>popup</title>popup", "text/html; charset=utf-8")
        else:
            self._send(404, "not found", "text/plain")

    def do_POST(self):
        path = urlsplit(self.path).path
        try:
            body = self._body()
        except ValueError:
            self._send(413, "too large", "text/plain")
            return
        if path == "/report":
            try:
                record = json.loads(body)
            except ValueError:
                self._send(400, "bad json", "text/plain")
                return
            if isinstance(record, dict):
                self.recorder.add(record)
            self._send(204, b"", "text/plain")
        elif path == "/messages":
            author = _login_from(self.headers.get("Cookie")) or "guest"
            text = body.decode("utf-8", "replace")[:2000]
            self._json(self.recorder.messages({"author": author, "text": text}))
        elif path == "/test/action":
            action = body.decode("utf-8", "replace").strip()
            if action not in ACTIONS:
                self._send(400, "unknown action", "text/plain")
                return
            self.recorder.queue_action(action)
            self._send(204, b"", "text/plain")
        elif path == "/test/push" and self.big:
            try:
                count = int(body or b"1")
            except ValueError:
                count = 0
            if not 0 < count <= 10_000:
                self._send(400, "count 1 to 10000", "text/plain")
                return
            self._json({"last": self.big.push(count)})
        elif path == "/test/clear":
            self.recorder.clear()
            self._send(204, b"", "text/plain")
        else:
            self._send(404, "not found", "text/plain")


class _TlsServer(http.server.ThreadingHTTPServer):
    """HTTPS with the handshake in each connection's own thread, so a client
    that stalls it holds up no other. Records every connection and how its
    handshake ended: the tests can tell that a client tried, also one that
    never sent a request."""

    recorder = None
    tls = None  # the server's ssl.SSLContext

    def get_request(self):
        request, address = super().get_request()
        self.recorder.add({"kind": "connection"})
        return request, address

    def finish_request(self, request, client_address):
        request.settimeout(30)
        try:
            secured = self.tls.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            self.recorder.add({"kind": "handshake-failed", "reason": getattr(error, "reason", None) or str(error)})
            return
        secured.settimeout(None)
        try:
            super().finish_request(secured, client_address)
        finally:
            secured.close()


class DevServer:
    """The server on 127.0.0.1:port in a background thread; with big_page,
    /chat is the real-size page of big_chat.py (self.big)."""

    def __init__(self, port, cert_dir, big_page=False):
        self.ca_cert, cert, key = dev_certs.ensure_certs(cert_dir)
        self.recorder = Recorder()
        self.big = big_chat.BigChat(self.recorder) if big_page else None
        handler = type("BoundHandler", (Handler,), {"recorder": self.recorder, "big": self.big})
        self._httpd = _TlsServer(("127.0.0.1", port), handler)
        self._httpd.recorder = self.recorder
        self._httpd.daemon_threads = True
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        self._httpd.tls = context
        self.port = self._httpd.server_address[1]
        self.origin = f"https://127.0.0.1:{self.port}"
        self._thread = None

    def start(self):
        self._thread = threading.Thread(target=self._httpd.serve_forever, name="devserver", daemon=True)
        self._thread.start()
        return self

    def stop(self):
        if self.big:
            self.big.closed = True
        self._httpd.shutdown()
        self._httpd.server_close()
        if self._thread:
            self._thread.join()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=47443)
    parser.add_argument("--certs", required=True, help="folder for the generated CA and server certificate")
    parser.add_argument("--big", action="store_true", help="serve the real-size page (big_chat.py) at /chat")
    args = parser.parse_args()
    server = DevServer(args.port, args.certs, args.big)
    print(f"dev chat server: {server.origin}/chat (CA {server.ca_cert})", flush=True)
    try:
        server._httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server._httpd.server_close()


if __name__ == "__main__":
    main()
