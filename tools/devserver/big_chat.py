"""The real-size chat page of the dev server, generated at start so it costs
no download: about 4 MB of script in several ES modules (hashed names, cached
for a year as a bundler's output would be), a message list that renders the
newest 500 stored messages (5 % with an image) from IndexedDB, and a
websocket (/big/socket) that pushes new messages when the server is asked
(BigChat.push, or POST /test/push with a count).

The page reports "dcl" and "load", then "rendered" once the stored messages
are in the list ({count, source: "server" on a first start, "storage" when
IndexedDB had them, notification: its permission}); it stores every pushed message, keeps the newest 500 in
the list, notifies while hidden (at most every 2 s), and answers each pushed
message with its sequence number on the socket (and " hidden", " notified");
it says "hidden" or "visible" on the socket when that changes; "gc" on the socket asks it for a full garbage
collection where the browser gives pages one."""

import base64
import hashlib
import json
import random
import select
import ssl
import struct
import threading
import time
import zlib

HISTORY = 500
IMAGE_EVERY = 20  # 5 % of the messages carry an image
IMAGES = 25
MODULES = 8
FUNCTIONS_PER_MODULE = 1650  # about 0.5 MB each
SOCKET_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
YEAR = "public, max-age=31536000, immutable"

WORDS = ("build release review merge deploy staging token session thread channel reply mention draft "
         "upload preview avatar status typing presence search index cursor offset render layout theme "
         "locale format parse encode decode retry backoff socket frame queue batch flush commit").split()

PAGE = """<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Orvel chat (real size)</title>
<style>
  * { box-sizing: border-box; }
  html, body { height: 100%; margin: 0; }
  body { font: 15px/1.4 system-ui, sans-serif; color: #1d2330; background: #f3f5fa; display: flex; }
  aside { width: 240px; background: linear-gradient(200deg, #5fb4ff, #7a4cf0); color: #fff; padding: 20px; }
  aside li { padding: 8px 10px; border-radius: 8px; list-style: none; }
  main { flex: 1; display: flex; flex-direction: column; min-width: 0; }
  header { padding: 16px 24px; background: #fff; border-bottom: 1px solid #dde2ee; font-weight: 600; }
  #messages { flex: 1; overflow-y: auto; padding: 20px 24px; margin: 0; list-style: none; }
  #messages li { max-width: 60%; background: #fff; border-radius: 12px; padding: 8px 12px; margin-bottom: 10px;
                 box-shadow: 0 1px 2px rgba(0,0,0,.08); }
  #messages .author { font-size: 12px; opacity: .7; }
  #messages img { display: block; margin-top: 6px; border-radius: 8px; }
</style>
<script>
"use strict";
function report(kind, details) {
  const body = JSON.stringify(Object.assign({ kind: kind }, details || {}));
  return fetch("/report", { method: "POST", headers: { "Content-Type": "application/json" }, body: body, keepalive: true })
    .catch(() => {});
}
document.addEventListener("DOMContentLoaded", () => report("dcl"));
window.addEventListener("load", () => report("load"));
</script>
<script type="module" src="/big/js/{app}"></script>
</head>
<body>
<aside><h1>Orvel</h1><ul>{channels}</ul></aside>
<main><header># general</header><ul id="messages"></ul></main>
</body>
</html>
"""

APP = """// The app's entry module: warms a tenth of every feature module's code, as
// an app's start-up runs part of its bundle, then shows the stored messages.
{imports}
const registries = [{registries}];
let warmed = 0;
for (const registry of registries)
  for (let i = 0; i < registry.length; i += 10) warmed ^= registry[i](i, 7).value;

const KEEP = {history};
const list = document.getElementById("messages");

function openStore() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open("orvel-big-chat", 1);
    open.onupgradeneeded = () => open.result.createObjectStore("messages", { keyPath: "seq" });
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
}
const done = (request) => new Promise((resolve, reject) => {
  request.onsuccess = () => resolve(request.result);
  request.onerror = () => reject(request.error);
});
function newest(db, count) {
  return new Promise((resolve, reject) => {
    const found = [];
    const cursor = db.transaction("messages").objectStore("messages").openCursor(null, "prev");
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at || found.length === count) return resolve(found.reverse());
      found.push(at.value);
      at.continue();
    };
    cursor.onerror = () => reject(cursor.error);
  });
}
function store(db, messages) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction("messages", "readwrite");
    for (const m of messages) tx.objectStore("messages").put(m);
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  });
}
function item(m) {
  const li = document.createElement("li");
  const author = document.createElement("div");
  author.className = "author";
  author.textContent = m.author;
  li.append(author, document.createTextNode(m.text));
  if (m.image) {
    const img = document.createElement("img");
    img.src = m.image;
    img.width = 240;
    img.height = 160;
    img.alt = "";
    li.append(img);
  }
  return li;
}
function append(messages) {
  const fragment = document.createDocumentFragment();
  for (const m of messages) fragment.append(item(m));
  list.append(fragment);
  while (list.childElementCount > KEEP) list.firstElementChild.remove();
  if (!document.hidden) list.scrollTop = list.scrollHeight;
}

const NOTIFY_MS = 2000;
let notifiedAt = 0, unseen = 0;
function listen(db) {
  const socket = new WebSocket("wss://" + location.host + "/big/socket");
  socket.onmessage = (event) => {
    if (event.data === "gc") {  // the bench asks for a full collection where the build gives one
      (window.orvelTestCollectGarbage || window.gc || (() => {}))();
      return socket.send("gc-done");
    }
    const m = JSON.parse(event.data);
    store(db, [m]).catch(() => {});
    append([m]);
    // While hidden, one notification at most every NOTIFY_MS for what came
    // meanwhile, as chat apps gather them.
    unseen = document.hidden ? unseen + 1 : 0;
    const notify = document.hidden && window.Notification && Notification.permission === "granted" &&
      Date.now() - notifiedAt >= NOTIFY_MS;
    if (notify) {
      new Notification(m.author + " in # general", { body: unseen > 1 ? unseen + " new messages" : m.text, tag: "orvel-big" });
      notifiedAt = Date.now();
      unseen = 0;
    }
    socket.send(m.seq + (document.hidden ? " hidden" : "") + (notify ? " notified" : ""));
  };
  const tell = () => socket.send(document.hidden ? "hidden" : "visible");
  socket.onopen = tell;
  document.addEventListener("visibilitychange", tell);
  socket.onclose = () => report("socket-closed");
}

(async () => {
  const db = await openStore();
  let source = "storage";
  if (await done(db.transaction("messages").objectStore("messages").count()) === 0) {
    source = "server";
    await store(db, await fetch("/big/history").then((r) => r.json()));
  }
  const messages = await newest(db, KEEP);
  append(messages);
  requestAnimationFrame(() => setTimeout(() => {
    report("rendered", { count: list.childElementCount, source, warmed: warmed !== undefined,
                        notification: window.Notification ? Notification.permission : "none" });
    listen(db);
  }, 0));
})().catch((error) => report("render-failed", { error: String(error) }));
"""


def _digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def _feature_module(index, rng):
    parts = [f"// Feature module {index} (generated).\n"]
    names = []
    for f in range(FUNCTIONS_PER_MODULE):
        name = f"m{index}_f{f}"
        names.append(name)
        label = " ".join(rng.choice(WORDS) for _ in range(6))
        tags = ", ".join(f'"{rng.choice(WORDS)}"' for _ in range(3))
        parts.append(
            f"function {name}(a, b) {{\n"
            f'  const label = "{label}";\n'
            f"  let r = a | 0;\n"
            f"  for (let i = 0; i < (b & 15); i++) r = (r * 31 + label.charCodeAt(i % label.length)) | 0;\n"
            f'  return {{ id: "{name}", value: r, tags: [{tags}], size: label.length + {f % 97} }};\n'
            f"}}\n")
    parts.append("export const registry = [" + ", ".join(names) + "];\n")
    return "".join(parts).encode()


def _png(width, height, seed):
    """A gradient image, different for each seed."""
    rng = random.Random(seed)
    base = [rng.randrange(256) for _ in range(3)]
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(((base[0] + x) & 255, (base[1] + y) & 255, (base[2] + (x ^ y)) & 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def message(seq, rng):
    text = " ".join(rng.choice(WORDS) for _ in range(rng.randrange(6, 30)))
    entry = {"seq": seq, "author": rng.choice(("linh", "minh", "ana", "sam", "noor", "kai")), "text": text}
    if seq % IMAGE_EVERY == 0:
        entry["image"] = f"/big/img/{seq // IMAGE_EVERY % IMAGES}.png"
    return entry


class _Socket:
    """One page's websocket: messages queued for it, and the last sequence
    number it answered."""

    def __init__(self, user_agent):
        self.user_agent = user_agent
        self.queue = []
        self.acked = 0
        self.collections = 0
        self.hidden = 0  # messages that arrived while the page was hidden
        self.notified = 0  # notifications the page made
        self.visible = None  # what the page last said of itself
        self.lock = threading.Lock()


class BigChat:
    def __init__(self, recorder):
        self.recorder = recorder
        rng = random.Random(32)
        self.assets = {}  # path -> (body, content type)
        imports, registries = [], []
        for index in range(MODULES):
            body = _feature_module(index, rng)
            name = f"m{index}.{_digest(body)}.js"
            self.assets[f"/big/js/{name}"] = (body, "text/javascript; charset=utf-8")
            imports.append(f'import {{ registry as r{index} }} from "./{name}";')
            registries.append(f"r{index}")
        app = APP.replace("{imports}", "\n".join(imports)).replace("{registries}", ", ".join(registries))
        app = app.replace("{history}", str(HISTORY)).encode()
        app_name = f"app.{_digest(app)}.js"
        self.assets[f"/big/js/{app_name}"] = (app, "text/javascript; charset=utf-8")
        for index in range(IMAGES):
            self.assets[f"/big/img/{index}.png"] = (_png(240, 160, index), "image/png")
        channels = "".join(f"<li># {word}</li>" for word in WORDS[:12])
        self.page = PAGE.replace("{app}", app_name).replace("{channels}", channels).encode()
        self.page_etag = '"' + _digest(self.page) + '"'
        self.history = json.dumps([message(seq, rng) for seq in range(1, HISTORY + 1)]).encode()
        self._rng = rng
        self._next_seq = HISTORY + 1
        self._sockets = []
        self._lock = threading.Lock()
        self.closed = False

    def script_bytes(self):
        return sum(len(body) for path, (body, _) in self.assets.items() if path.endswith(".js"))

    # The HTTP side, called by the dev server's handler.
    def handle_get(self, handler, path):
        if path == "/chat":
            self.recorder.add({"kind": "request", "path": path})
            if handler.headers.get("If-None-Match") == self.page_etag:
                self._send(handler, 304, b"", None, [("ETag", self.page_etag), ("Cache-Control", "no-cache")])
            else:
                self._send(handler, 200, self.page, "text/html; charset=utf-8",
                           [("ETag", self.page_etag), ("Cache-Control", "no-cache")])
        elif path == "/big/history":
            self.recorder.add({"kind": "request", "path": path})
            self._send(handler, 200, self.history, "application/json", [("Cache-Control", "no-store")])
        elif path in self.assets:
            self.recorder.add({"kind": "request", "path": path})
            body, kind = self.assets[path]
            self._send(handler, 200, body, kind, [("Cache-Control", YEAR)])
        elif path == "/big/socket":
            self._serve_socket(handler)
        else:
            return False
        return True

    @staticmethod
    def _send(handler, status, body, content_type, headers):
        handler.send_response(status)
        if content_type:
            handler.send_header("Content-Type", content_type)
        handler.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            handler.send_header(name, value)
        handler.end_headers()
        handler.wfile.write(body)

    # The websocket (RFC 6455): one thread per page reads its answers and
    # writes what is queued for it, so the TLS socket has one user.
    def _serve_socket(self, handler):
        key = handler.headers.get("Sec-WebSocket-Key")
        if not key or handler.headers.get("Upgrade", "").lower() != "websocket":
            self._send(handler, 400, b"websocket only", "text/plain", [])
            return
        accept = base64.b64encode(hashlib.sha1((key + SOCKET_GUID).encode()).digest()).decode()
        handler.send_response(101)
        handler.send_header("Upgrade", "websocket")
        handler.send_header("Connection", "Upgrade")
        handler.send_header("Sec-WebSocket-Accept", accept)
        handler.end_headers()
        handler.wfile.flush()
        handler.close_connection = True
        socket = _Socket(handler.headers.get("User-Agent", ""))
        with self._lock:
            self._sockets.append(socket)
        self.recorder.add({"kind": "socket-open", "user_agent": socket.user_agent})
        connection = handler.connection
        pending = b""
        try:
            while not self.closed:
                with socket.lock:
                    out, socket.queue = socket.queue, []
                for text in out:
                    connection.sendall(_frame(text.encode()))
                if not (isinstance(connection, ssl.SSLSocket) and connection.pending()):
                    if not select.select([connection], [], [], 0.01)[0]:
                        continue
                data = connection.recv(65536)
                if not data:
                    break
                pending += data
                pending, texts, closing = _read_frames(pending)
                for text in texts:
                    seq, *flags = text.split(" ")
                    if seq.isdigit():
                        socket.acked = max(socket.acked, int(seq))
                        socket.hidden += "hidden" in flags
                        socket.notified += "notified" in flags
                    elif text in ("hidden", "visible"):
                        socket.visible = text == "visible"
                    elif text == "gc-done":
                        socket.collections += 1
                if closing:
                    break
        except (OSError, ValueError):
            pass
        finally:
            with self._lock:
                self._sockets.remove(socket)

    def sockets(self):
        with self._lock:
            return list(self._sockets)

    def ask_collection(self):
        """Asks every page for a full garbage collection (answered "gc-done")."""
        for socket in self.sockets():
            with socket.lock:
                socket.queue.append("gc")

    def push(self, count):
        """Queues `count` new messages for every open socket; returns the last
        sequence number."""
        with self._lock:
            batch = []
            for _ in range(count):
                batch.append(json.dumps(message(self._next_seq, self._rng)))
                self._next_seq += 1
            for socket in self._sockets:
                with socket.lock:
                    socket.queue.extend(batch)
            return self._next_seq - 1


def _frame(payload, opcode=1):
    head = bytes((0x80 | opcode,))
    if len(payload) < 126:
        head += bytes((len(payload),))
    elif len(payload) < 65536:
        head += bytes((126,)) + struct.pack(">H", len(payload))
    else:
        head += bytes((127,)) + struct.pack(">Q", len(payload))
    return head + payload


def _read_frames(data):
    """Complete masked client frames in data: (rest, texts, close seen)."""
    texts, closing = [], False
    while len(data) >= 2:
        opcode, length, at = data[0] & 0x0F, data[1] & 0x7F, 2
        if length == 126:
            if len(data) < 4:
                break
            length, at = struct.unpack(">H", data[2:4])[0], 4
        elif length == 127:
            if len(data) < 10:
                break
            length, at = struct.unpack(">Q", data[2:10])[0], 10
        if not data[1] & 0x80:
            raise ValueError("unmasked client frame")
        if len(data) < at + 4 + length:
            break
        mask, body = data[at:at + 4], data[at + 4:at + 4 + length]
        payload = bytes(b ^ mask[i % 4] for i, b in enumerate(body))
        data = data[at + 4 + length:]
        if opcode == 1:
            texts.append(payload.decode("utf-8", "replace"))
        elif opcode == 8:
            closing = True
    return data, texts, closing


def wait_acked(big, count, last, timeout):
    """Waits until `count` sockets answered up to `last`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if sum(1 for s in big.sockets() if s.acked >= last) >= count:
            return True
        time.sleep(0.02)
    return False
