"""A small GTK window at the top-left of the screen that offers one file as
text/uri-list when dragged. Prints "data-requested" when a drop target asks
for the data and "drag-end ok" or "drag-end failed" when the drag ends.
Run with the system Python (PyGObject): /usr/bin/python3 drag_source.py PATH"""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

path = sys.argv[1]
window = Gtk.Window(title="drag source")
window.set_default_size(200, 120)
window.move(0, 0)
box = Gtk.EventBox()
box.add(Gtk.Label(label="drag me"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [Gtk.TargetEntry.new("text/uri-list", 0, 0)], Gdk.DragAction.COPY)
failed = []


def say(text):
    print(text, flush=True)


def on_data_get(widget, context, data, info, time):
    say("data-requested")
    data.set_uris([GLib.filename_to_uri(path, None)])


box.connect("drag-data-get", on_data_get)
box.connect("drag-failed", lambda *args: failed.append(True) or False)
box.connect("drag-end", lambda *args: say("drag-end failed" if failed else "drag-end ok"))
window.connect("destroy", Gtk.main_quit)
window.connect("map-event", lambda *args: say("ready"))
window.show_all()
Gtk.main()
